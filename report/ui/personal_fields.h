#pragma once
// The controls of the personal template and note views: name and text fields
// that empty on a double-click, the trees, and the font size the six fields
// of one view share.

#include <QIcon>
#include <QLineEdit>
#include <QObject>
#include <QTreeWidget>

#include "app/settings_keys.h"
#include "app/ui/plain_text_box.h"

class QMenu;

namespace app {
class SettingsFile;
}

namespace report {

// A name field: a double-click empties it.
class TemplateNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TemplateNameEdit(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A text field: a double-click empties it; the right button asks for the
// view's field menu in place of the editor's own.
class TemplateTextEdit : public app::PlainTextBox {
    Q_OBJECT
public:
    explicit TemplateTextEdit(QWidget* parent = nullptr);

Q_SIGNALS:
    void menuRequested(const QPoint& globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The tree of a view: says when the right button wants its menu and when it
// lost the focus to something other than that menu or a message.
class PersonalTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit PersonalTree(QWidget* parent = nullptr);

    // The item pictures: closed organ, open organ, entry; each with its
    // selected variant.
    enum Picture { ClosedOrgan = 0, OpenOrgan = 2, Entry = 4 };
    static QIcon icon(Picture picture);
    static void setPicture(QTreeWidgetItem* item, Picture picture);
    static int picture(const QTreeWidgetItem* item);

Q_SIGNALS:
    void menuRequested(const QPoint& pos); // in the tree's coordinates
    void focusLost();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The font size shared by the six fields of one view, stored at once under
// its own key ("mbcztdx" for the window, "mbjztdx" for the wide pages).
class TemplateFieldFont : public QObject {
    Q_OBJECT
public:
    TemplateFieldFont(app::SettingsFile& settings, app::SettingKey key, QObject* parent = nullptr);

    int size() const { return m_size; }
    void addField(QWidget* field);
    void setSize(int size);

    // "模板窗输入右键" for `field`: the sizes and "清空".
    void popUpMenu(QWidget* field, const QPoint& globalPos);

    static QList<int> sizes(); // 9, 10, 11, 12, 14

private:
    app::SettingsFile& m_settings;
    app::SettingKey m_key;
    int m_size = 10;
    QList<QWidget*> m_fields;
    QMenu* m_menu = nullptr;
    QWidget* m_menuField = nullptr;
};

} // namespace report
