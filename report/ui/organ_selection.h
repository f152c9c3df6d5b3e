#pragma once
// The organ and disease selection of the diagnosis page: one check box per
// examination region and the disease panel. A left click ticks a region as
// examined and normal; a right click opens the region's disease list, whose
// marked entries turn into the region's codes once confirmed.

#include <QObject>

#include "app/layout_kind.h"
#include "report/findings_catalog.h"
#include "report/selection_state.h"
class QCheckBox;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QWidget;

namespace app {
class AppContext;
}

namespace report {

// The compact-layout control name of a region's check box ("小肝脏选择框");
// the wide layout writes 大 in place of 小. Empty outside 1..34.
QString organCheckBoxName(int regionNumber);
// The region a check box of either layout stands for; nullptr for none.
const report::OrganTemplate* organByCheckBox(const QString& controlName);

class OrganSelection : public QObject {
    Q_OBJECT
public:
    // `boxesParent` receives the 34 region boxes: compact, the two pages of
    // `templateTabs`; wide, the group "快捷" on its page "快捷模板". The disease
    // panel is a child of `page`, above everything else. After turning a
    // page the keyboard focus goes to `focusPark`, an invisible control.
    OrganSelection(app::AppContext& context, QWidget* page, QWidget* quickGroup, QTabWidget* templateTabs,
                   QWidget* focusPark);

    const report::SelectionState& state() const { return m_state; }

    // Clears every region and the spare slot, unticks every box and hides
    // the disease panel.
    void clearSelection();

    QCheckBox* regionBox(int number) const;
    bool panelVisible() const;
    int currentRegion() const { return m_currentRegion; }

private:
    void buildBoxes(QWidget* quickGroup, QTabWidget* templateTabs);
    void buildPanel(QWidget* page);
    void declareHints(QTabWidget* templateTabs);

    void boxClicked(int number, bool checked);
    void openDiseaseList(int number);
    void entryChanged(QListWidgetItem* item);
    void clearAllEntries();
    void confirmAndClose();
    void turnPage(int index);

    void clearRegion(int number);
    void clearRegions(const QList<int>& numbers);
    void showCaptionColour(int number);
    void setAllEntries(bool marked);

    app::AppContext& m_context;
    app::Layout m_layout;
    report::SelectionState m_state;
    QCheckBox* m_boxes[35] = {};
    QTabWidget* m_templateTabs = nullptr;
    QWidget* m_quickGroup = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_focusPark = nullptr;

    QFrame* m_panel = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_clearAllButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    int m_currentRegion = 0;
    bool m_fillingList = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace report
