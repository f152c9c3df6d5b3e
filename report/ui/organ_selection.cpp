/*
 * Builds the 34 region check boxes of the diagnosis page and the disease panel, and keeps each
 * region's tick and disease codes in a report::SelectionState. The compact layout puts the rows on
 * two tab pages turned by flat buttons, while the wide layout puts all rows in one group. A left
 * click reaches boxClicked, which ticks or unticks the region and clears the regions the ticked
 * one excludes. A right click is caught by eventFilter, which opens the panel filled from the
 * region's disease list. Marking entries edits the codes at once through entryChanged,
 * confirmAndClose ticks the region with the same exclusions, and caption colours follow the state
 * after each change.
 */
#include "report/ui/organ_selection.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <iterator>

#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "report/findings_catalog.h"

namespace report {

namespace {

using Row = std::initializer_list<const char*>;

// The boxes row by row. The compact layout spreads them over two pages, the
// wide one shows all rows on one page.
const std::initializer_list<Row> kFirstPageRows{
    {"肝脏", "胆囊", "胰腺", "脾脏", "右肾", "左肾"},
    {"膀胱", "前列腺", "胃", "阑尾", "甲状腺", "心脏"},
    {"子宫", "右附件", "左附件", "测排卵", "右乳房", "左乳房"},
    {"早早孕", "早孕", "早中孕", "中晚孕"},
};
const std::initializer_list<Row> kSecondPageRows{
    {"肠", "精囊", "右睾丸", "左睾丸", "右眼", "左眼"},
    {"颈动脉", "右腿血管", "左腿血管", "体表检查", "胸腔积液", "腹腔积液"},
};

// Pixel grid of one page: the box in column c and row r sits at (left + c*columnStep, top +
// r*rowStep), boxWidth by boxHeight.
struct Grid {
    int left, top, columnStep, rowStep, boxWidth, boxHeight;
};
// Example: on the compact first page the fourth box of row 2 lands at (4 + 3*64, 2 + 2*24) = (196,
// 50), 62 by 22.
const Grid kCompactFirstPage{4, 2, 64, 24, 62, 22};
const Grid kCompactSecondPage{4, 2, 74, 24, 72, 22};
// In the wide layout the second page's rows continue below the first page's four, so 肠 starts at
// top 22 + 4*30 = 142.
const Grid kWideGrid{12, 22, 80, 30, 76, 24};

// Both page buttons sit at the same place, below the second page's two rows
// (the second page's last column reaches past 404, so a button higher up
// would cover 腹腔积液): a second click on the same spot turns back.
const QRect kCompactNextPageButton{404, 74, 36, 22};
// On the first page the short fourth row ends at 196 + 62 = 258, so the button covers nothing
// there either.
const QRect kCompactPreviousPageButton{404, 74, 36, 22};

// The disease panel: a frame holding the check list and its two buttons.
constexpr int kPanelWidth = 216;
// The list takes 214 by 206 at the top and the buttons a 29-pixel strip below; openDiseaseList
// uses these sizes to place and clamp the panel.
constexpr int kPanelHeight = 240;

using namespace report::region;
using namespace Qt::StringLiterals;

// Ticked effusion regions get their own caption colour; see showCaptionColour.
bool isEffusion(int number)
{
    return number == PleuralEffusion || number == Ascites;
}

// The regions that ticking or confirming a region clears: the pregnancy
// group (子宫 and the four stages exclude one another) and the ovulation
// group (测排卵 describes both ovaries, so the adnexa go, and back).
QList<int> excludedBy(int number)
{
    const QList<int> stages{VeryEarlyPregnancy, EarlyPregnancy, EarlyMidPregnancy, MidLatePregnancy};
    if (number == Uterus)
        return stages;
    // Example: ticking EarlyPregnancy returns Uterus, VeryEarlyPregnancy, EarlyMidPregnancy and
    // MidLatePregnancy; a region outside both groups clears nothing.
    if (stages.contains(number)) {
        QList<int> others{Uterus};
        for (int s : stages) {
            if (s != number)
                others << s;
        }
        return others;
    }
    if (number == RightAdnexa || number == LeftAdnexa)
        return {Ovulation};
    if (number == Ovulation)
        return {RightAdnexa, LeftAdnexa};
    return {};
}

// The compact-layout control names of the region boxes, in region order.
const QString kCheckBoxNames[] = {
    u"小右眼选择框"_s, u"小左眼选择框"_s, u"小颈动脉选择框"_s, u"小甲状腺选择框"_s, u"小右乳房选择框"_s, u"小左乳房选择框"_s,
    u"小心脏选择框"_s, u"小肝脏选择框"_s, u"小胆囊选择框"_s, u"小胰腺选择框"_s, u"小脾脏选择框"_s, u"小右肾选择框"_s,
    u"小左肾选择框"_s, u"小膀胱选择框"_s, u"小前列腺选择框"_s, u"小精囊选择框"_s, u"小右睾丸选择框"_s, u"小左睾丸选择框"_s,
    u"小胃选择框"_s, u"小肠选择框"_s, u"小阑尾选择框"_s, u"小子宫选择框"_s, u"小右附件选择框"_s, u"小左附件选择框"_s,
    u"小排卵选择框"_s, u"小早早孕选择框"_s, u"小早孕选择框"_s, u"小早中孕选择框"_s, u"小中晚孕选择框"_s, u"小右腿选择框"_s,
    u"小左腿选择框"_s, u"小体表选择框"_s, u"小胸水选择框"_s, u"小腹水选择框"_s,
};
// Region n finds its name at index n - 1, so the table must hold exactly region::Count names in
// region order.
static_assert(std::size(kCheckBoxNames) == report::region::Count);

QString organHint()
{
    return u"器官正常单击勾选；器官异常右击弹出疾病列表框，勾选疾病项后点击确定并退出。"_s;
}

} // namespace

QString organCheckBoxName(int regionNumber)
{
    // Region numbers are 1-based; 0 and anything past Count give an empty name instead of reading
    // outside the table.
    if (regionNumber < 1 || regionNumber > report::region::Count)
        return {};
    return kCheckBoxNames[regionNumber - 1];
}

const report::OrganTemplate* organByCheckBox(const QString& controlName)
{
    if (controlName.isEmpty())
        return nullptr;
    // Both layouts name their boxes alike, 小 for the compact and 大 for the
    // wide one.
    QString compact = controlName;
    // Only the first character is swapped, so 大肝脏选择框 matches 小肝脏选择框; a linear search over all
    // names then yields the region.
    if (compact.startsWith(u'大'))
        compact[0] = u'小';
    for (int n = 1; n <= report::region::Count; ++n) {
        if (kCheckBoxNames[n - 1] == compact)
            return report::organTemplate(n);
    }
    return nullptr;
}

OrganSelection::OrganSelection(app::AppContext& context, QWidget* page, QWidget* quickGroup, QTabWidget* templateTabs,
                               QWidget* focusPark)
    : QObject(page)
    , m_context(context)
    , m_layout(context.layout())
    , m_templateTabs(templateTabs)
    , m_quickGroup(quickGroup)
    , m_page(page)
    , m_focusPark(focusPark)
{
    // Hints come last because they attach to the boxes and page buttons built here; buildPanel
    // must run before anything calls panelVisible, which reads m_panel.
    buildBoxes(quickGroup, templateTabs);
    buildPanel(page);
    declareHints(templateTabs);
}

void OrganSelection::buildBoxes(QWidget* quickGroup, QTabWidget* templateTabs)
{
    // Places the boxes of rows on parent from grid row firstRow, records each in m_boxes under its
    // region number, routes its clicks to boxClicked and filters its events so a right click can
    // open the disease list.
    const auto place = [this](QWidget* parent, const std::initializer_list<Row>& rows, const Grid& g, int firstRow) {
        int r = firstRow;
        for (const Row& row : rows) {
            int c = 0;
            for (const char* name : row) {
                const report::OrganTemplate* organ = report::organByName(QString::fromUtf8(name));
                auto* box = new QCheckBox(organ->name, parent);
                // The object name is what app::controlName gives for this layout with an empty
                // stem, then the compact name minus its leading 小; organByCheckBox reads these
                // names back.
                box->setObjectName(app::controlName(m_layout, "") + organCheckBoxName(organ->number).mid(1));
                box->setGeometry(g.left + c * g.columnStep, g.top + r * g.rowStep, g.boxWidth, g.boxHeight);
                box->setAutoFillBackground(false);
                const int number = organ->number;
                m_boxes[number] = box;
                // clicked fires only on user interaction, not on setChecked from code, so
                // clearRegion and confirmAndClose do not loop back here.
                connect(box, &QCheckBox::clicked, this, [this, number](bool checked) { boxClicked(number, checked); });
                box->installEventFilter(this);
                ++c;
            }
            ++r;
        }
    };

    if (m_layout == app::Layout::Compact) {
        auto* first = new QWidget;
        auto* second = new QWidget;
        templateTabs->addTab(first, u"第一页"_s);
        templateTabs->addTab(second, u"第二页"_s);
        // The page buttons turn the pages; the tabs themselves are not shown.
        templateTabs->tabBar()->hide();
        place(first, kFirstPageRows, kCompactFirstPage, 0);
        place(second, kSecondPageRows, kCompactSecondPage, 0);

        auto* next = new QPushButton(u"▶"_s, first);
        next->setObjectName(u"图形按钮1"_s);
        next->setGeometry(kCompactNextPageButton);
        next->setFlat(true);
        connect(next, &QPushButton::clicked, this, [this] { turnPage(1); });
        auto* previous = new QPushButton(u"◀"_s, second);
        previous->setObjectName(u"图形按钮2"_s);
        previous->setGeometry(kCompactPreviousPageButton);
        previous->setFlat(true);
        connect(previous, &QPushButton::clicked, this, [this] { turnPage(0); });
    } else {
        place(quickGroup, kFirstPageRows, kWideGrid, 0);
        // The second page's rows go into the same group, starting at row 4 below the first page's
        // rows.
        place(quickGroup, kSecondPageRows, kWideGrid, int(kFirstPageRows.size()));
    }
}

void OrganSelection::buildPanel(QWidget* page)
{
    // The panel is a hidden child of the whole page, so it can be moved over the boxes of either
    // layout.
    m_panel = new QFrame(page);
    m_panel->setObjectName(app::controlName(m_layout, "疾病选择外形框"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->setAutoFillBackground(true);
    m_panel->resize(kPanelWidth, kPanelHeight);
    m_panel->hide();

    m_list = new QListWidget(m_panel);
    m_list->setObjectName(app::controlName(m_layout, "疾病选择列表框"));
    m_list->setGeometry(1, 1, 214, 206);
    // itemChanged also fires for check states set from code, which is why filling and
    // setAllEntries raise m_fillingList.
    connect(m_list, &QListWidget::itemChanged, this, &OrganSelection::entryChanged);

    m_clearAllButton = new QPushButton(u"清空所有项"_s, m_panel);
    m_clearAllButton->setObjectName(app::controlName(m_layout, "清空所有项按钮"));
    m_clearAllButton->setGeometry(2, 209, 104, 29);
    connect(m_clearAllButton, &QPushButton::clicked, this, &OrganSelection::clearAllEntries);

    m_confirmButton = new QPushButton(u"确认并退出"_s, m_panel);
    m_confirmButton->setObjectName(app::controlName(m_layout, "确认并退出按钮"));
    m_confirmButton->setGeometry(110, 209, 104, 29);
    connect(m_confirmButton, &QPushButton::clicked, this, &OrganSelection::confirmAndClose);
}

void OrganSelection::declareHints(QTabWidget* templateTabs)
{
    app::HintLine* hints = m_context.hints();
    if (!hints)
        return;
    hints->declare(templateTabs, organHint());
    // The quick group itself gets an empty hint.
    hints->declare(m_quickGroup, QString());
    for (int n = 1; n <= report::region::Count; ++n) {
        if (n == PleuralEffusion)
            hints->declare(m_boxes[n], u"有胸腔积液直接勾选。"_s);
        else if (n == Ascites)
            hints->declare(m_boxes[n], u"有腹腔积液直接勾选。"_s);
        else if (n == Ovulation)
            hints->declare(m_boxes[n],
                           u"勾选择测排卵选择框后描述双侧卵巢情况，故不用再勾选左右附件选择框。"_s);
        else
            hints->declare(m_boxes[n], organHint());
    }
    // These buttons exist only in the compact layout; in the wide one findChild returns null and
    // no hint is declared.
    if (auto* next = templateTabs->findChild<QPushButton*>(u"图形按钮1"_s))
        hints->declare(next, u"点击翻到下一页。"_s);
    if (auto* previous = templateTabs->findChild<QPushButton*>(u"图形按钮2"_s))
        hints->declare(previous, u"点击回到上一页。"_s);
}

QCheckBox* OrganSelection::regionBox(int number) const
{
    // Index 0 of m_boxes stays null; the bounds check keeps other numbers from reading past the
    // array.
    return number >= 1 && number <= report::region::Count ? m_boxes[number] : nullptr;
}

bool OrganSelection::panelVisible() const
{
    // isVisibleTo is relative to the page, so this holds while the panel is shown even when the
    // page itself is hidden.
    return m_panel->isVisibleTo(m_page);
}

// --- regions ------------------------------------------------------------

void OrganSelection::showCaptionColour(int number)
{
    // A ticked effusion region is blue, any other region with codes red, the rest black; an
    // effusion region with codes but no tick is red.
    const report::RegionState& r = m_state[number];
    QColor colour(Qt::black);
    if (isEffusion(number) && r.ticked)
        colour = QColor(0, 0, 255);
    else if (!r.codes.isEmpty())
        colour = QColor(255, 0, 0);
    QCheckBox* box = m_boxes[number];
    QPalette p = box->palette();
    if (p.color(QPalette::WindowText) == colour)
        return;
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    box->setPalette(p);
}

void OrganSelection::clearRegion(int number)
{
    // setChecked does not emit clicked, so this reset does not re-enter boxClicked.
    m_boxes[number]->setChecked(false);
    m_state[number] = report::RegionState{};
    showCaptionColour(number);
}

void OrganSelection::clearRegions(const QList<int>& numbers)
{
    for (int n : numbers)
        clearRegion(n);
}

void OrganSelection::clearSelection()
{
    // Emptying the whole state first also drops anything outside the region slots; the loop then
    // unticks each box and resets its colour.
    m_state.clear();
    m_panel->hide();
    for (int n = 1; n <= report::region::Count; ++n)
        clearRegion(n);
}

void OrganSelection::boxClicked(int number, bool checked)
{
    // Unticking drops the tick and all codes together; if the panel shows this region its marks
    // are cleared quietly, since setAllEntries keeps entryChanged from writing.
    if (!checked) {
        m_state[number].ticked = false;
        m_state[number].codes.clear();
        showCaptionColour(number);
        if (panelVisible() && m_currentRegion == number)
            setAllEntries(false);
        return;
    }
    m_state[number].ticked = true;
    showCaptionColour(number);
    const QList<int> cleared = excludedBy(number);
    clearRegions(cleared);
    // If the open panel belongs to a region just reset, it is closed.
    if (panelVisible() && cleared.contains(m_currentRegion))
        m_panel->hide();
}

// --- the disease panel --------------------------------------------------

void OrganSelection::openDiseaseList(int number)
{
    const report::OrganTemplate* organ = report::organTemplate(number);
    // A region without diseases has no panel, and while one panel is open a right click on another
    // box does nothing.
    if (!organ || organ->diseases.isEmpty() || panelVisible())
        return;

    m_fillingList = true;
    m_list->clear();
    const QString& codes = m_state[number].codes;
    for (const report::DiseaseOption& d : organ->diseases) {
        auto* item = new QListWidgetItem(d.name, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An entry starts marked when its code is already in the region's codes, so reopening
        // shows the earlier choice.
        item->setCheckState(codes.contains(d.code) ? Qt::Checked : Qt::Unchecked);
    }
    m_fillingList = false;
    m_currentRegion = number;

    // Just above the region's box; kept inside the page.
    QCheckBox* box = m_boxes[number];
    int left = 0;
    int top = 0;
    if (m_layout == app::Layout::Compact) {
        left = m_quickGroup->x() + m_templateTabs->x() + box->x() - 10;
        top = m_quickGroup->y() + box->y() - kPanelHeight + 5;
    } else {
        left = m_templateTabs->x() + box->x();
        top = m_templateTabs->y() + box->y() - kPanelHeight + 4;
    }
    // qBound keeps the panel on the page: with a page 800 wide a computed left of 700 becomes 800
    // - 216 = 584, and a top above the page becomes 0.
    left = qBound(0, left, qMax(0, m_page->width() - kPanelWidth));
    top = qBound(0, top, qMax(0, m_page->height() - kPanelHeight));
    m_panel->move(left, top);
    m_panel->show();
    m_panel->raise();
}

void OrganSelection::entryChanged(QListWidgetItem* item)
{
    // Ignores changes made while filling or clearing, and any before a first panel was opened.
    if (m_fillingList || m_currentRegion == 0)
        return;
    // Items were added in organ->diseases order; the code here comes from report::diseaseCode of
    // the row counted from 1.
    const QChar code = report::diseaseCode(m_list->row(item) + 1);
    QString& codes = m_state[m_currentRegion].codes;
    if (item->checkState() == Qt::Checked) {
        // A code is appended once only; unmarking removes every occurrence of it.
        if (!codes.contains(code))
            codes += code;
    } else {
        codes.remove(code);
    }
    showCaptionColour(m_currentRegion);
}

void OrganSelection::setAllEntries(bool marked)
{
    m_fillingList = true;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
    m_fillingList = false;
}

// setAllEntries alone writes nothing to the state, so the region's codes are emptied here as well.
void OrganSelection::clearAllEntries()
{
    setAllEntries(false);
    if (m_currentRegion == 0)
        return;
    m_state[m_currentRegion].codes.clear();
    showCaptionColour(m_currentRegion);
}

void OrganSelection::confirmAndClose()
{
    const int n = m_currentRegion;
    // Confirming with no codes only closes the panel and leaves the box as it was.
    if (n == 0 || m_state[n].codes.isEmpty()) {
        m_panel->hide();
        return;
    }
    // setChecked from code does not emit clicked, so the tick and the exclusions of boxClicked are
    // repeated here.
    m_boxes[n]->setChecked(true);
    m_state[n].ticked = true;
    clearRegions(excludedBy(n));
    m_panel->hide();
}

void OrganSelection::turnPage(int index)
{
    // Pages do not turn while the panel is open.
    if (panelVisible())
        return;
    m_templateTabs->setCurrentIndex(index);
    if (m_focusPark)
        m_focusPark->setFocus(Qt::OtherFocusReason);
}

bool OrganSelection::eventFilter(QObject* watched, QEvent* event)
{
    // A right press on a region box opens its list and is consumed, so the box never toggles; left
    // presses and other objects go on to the base filter.
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (int n = 1; n <= report::region::Count; ++n) {
            if (m_boxes[n] == watched) {
                openDiseaseList(n);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace report
