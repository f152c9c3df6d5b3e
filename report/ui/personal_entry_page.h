#pragma once
// One page of a personal template view: the tree of the personal templates
// (organs and their diseases) or of the personal notes, the fields of the
// selected entry, the edit-mode check box and the buttons "调用"/"保存" and
// "还原". The window "个人模板" holds both pages (names begin with 窗); the
// wide layout's template tab control holds them too (names begin with 大).
//
// Every change goes through the stores; every view reloads its tree when a
// store says it changed, so the two views always show the file.

#include <QString>
#include <QWidget>

#include "report/personal_stores.h"
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

namespace app {
class HintLine;
}

namespace report {

class ExamForm;
class PersonalTree;
class TemplateFieldFont;
class TemplateNameEdit;
class TemplateTextEdit;

class PersonalEntryPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Templates, Notes };

    // `prefix` is "窗" for the window, "大" for the wide pages.
    PersonalEntryPage(Kind kind, const QString& prefix, report::PersonalTemplates& stores, ExamForm& form,
                      TemplateFieldFont& font, app::HintLine* hints, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    PersonalTree* tree() const { return m_tree; }
    QMenu* treeMenu() const { return m_treeMenu; }
    bool editMode() const;
    void setEditMode(bool on);

    // Rebuilds the tree from the file, keeping the open organs and the
    // selected item where they still exist.
    void reload();
    // Closing the window: the current entry and the pending move are forgotten.
    void forget();
    // Every open organ closes and shows its closed picture again.
    void collapseTree();

    // The button: "调用" outside edit mode, "保存" in it.
    void applyOrSave();
    // "还原": the current entry read again from the file.
    void restore();

    // The tree menu's entries, on the selected item.
    void renameSelected();
    void pickSelected();
    void moveToSelected(report::MoveSide side);
    void deleteSelected();
    bool hasPendingMove() const { return m_pending.has_value(); }

private:
    struct Entry {
        QString organ; // templates: the organ; notes: empty
        QString name;  // templates: the disease (empty for an organ); notes: the note
    };
    static Entry entryOf(const QTreeWidgetItem* item);
    bool showsEntry(const Entry& e) const;

    void build(const QString& prefix, TemplateFieldFont& font, app::HintLine* hints);
    void selectionChanged();
    void showEntry(const Entry& e);
    void fillTexts(const Entry& e);
    void clearFields();
    void callIntoForm();
    void save();
    void renameEdited(QTreeWidgetItem* item);
    void finishRename(Entry old, const QString& newName);
    void select(const Entry& e);
    bool handle(const report::StoreOutcome& outcome);
    void popUpTreeMenu(const QPoint& pos);
    void entrySaved(const QString& organ, const QString& name);

    Kind m_kind;
    report::PersonalTemplates& m_stores;
    ExamForm& m_form;

    PersonalTree* m_tree = nullptr;
    QMenu* m_treeMenu = nullptr;
    QCheckBox* m_editBox = nullptr;
    QList<QLabel*> m_captions;
    TemplateNameEdit* m_organEdit = nullptr;   // templates only
    TemplateNameEdit* m_nameEdit = nullptr;    // the disease, or the note's name
    TemplateTextEdit* m_description = nullptr; // the description, or the note's text
    TemplateTextEdit* m_conclusion = nullptr;  // templates only
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_restoreButton = nullptr;

    std::optional<Entry> m_current;
    std::optional<Entry> m_pending;
    QTreeWidgetItem* m_renaming = nullptr;
    bool m_loading = false;
};

} // namespace report
