// Ticking regions, picking diseases and composing the report from them.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "report/findings_catalog.h"
#include "report/ui/exam_form.h"
#include "report/ui/organ_selection.h"
#include "workbench.h"

namespace {

using namespace report::region;
using namespace Qt::StringLiterals;

// Colours the tests read from a region box's WindowText palette role. Black means no diseases are
// held, and red means diseases are picked. Blue is what a ticked pleural-effusion box shows, while
// a ticked ovulation box stays black.
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Fixture for one layout: a Workbench plus a reference to its diagnosis page's OrganSelection.
// Helpers reach widgets by object name through bench.find and read the stored state by region
// number.
struct Selection {
    Workbench bench;
    report::OrganSelection& selection;

    // Members are initialised in declaration order, so bench is fully built before selection is
    // bound to bench.diagnosis->selection(). Swapping the two fields would bind the reference
    // through an unbuilt bench.
    explicit Selection(app::Layout l)
        : bench(l)
        , selection(bench.diagnosis->selection())
    {
    }

    QCheckBox* box(int n) const { return selection.regionBox(n); }
    void click(int n) { box(n)->click(); }
    // Sends only a right-button press to the box at local point (5,5) with its global equivalent,
    // and no release. The tests rely on the press alone opening the disease list.
    void rightClick(int n)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box(n)->mapToGlobal(QPointF(5, 5)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(box(n), &press);
    }
    QFrame* panel() const { return bench.find<QFrame>("疾病选择外形框"); }
    QListWidget* list() const { return bench.find<QListWidget>("疾病选择列表框"); }
    // Sets the item's check state directly instead of clicking. The tests expect that change alone
    // to update the region's codes and colour at once.
    void mark(int row, bool on) { list()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    void confirm() { bench.find<QPushButton>("确认并退出按钮")->click(); }
    void clearAll() { bench.find<QPushButton>("清空所有项按钮")->click(); }
    // isVisibleTo the diagnosis page answers whether the panel would show there, whatever the
    // page's own on-screen state.
    bool panelShown() const { return panel()->isVisibleTo(bench.diagnosis); }

    bool ticked(int n) const { return selection.state()[n].ticked; }
    QString codes(int n) const { return selection.state()[n].codes; }
    QColor colour(int n) const { return box(n)->palette().color(QPalette::WindowText); }
    // Returns the ticked regions in ascending region number. For every region it also checks that
    // the check box and the stored state agree, so any test using it catches the two drifting
    // apart.
    QList<int> tickedRegions() const
    {
        QList<int> out;
        for (int n = 1; n <= Count; ++n) {
            EXPECT_EQ(box(n)->isChecked(), ticked(n)) << "box and state of region " << n;
            if (ticked(n))
                out << n;
        }
        return out;
    }
    QList<int> markedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < list()->count(); ++i) {
            if (list()->item(i)->checkState() == Qt::Checked)
                rows << i;
        }
        return rows;
    }
    // Row i of the disease list is expected to be diseases[i] of the region's template, so a row's
    // code comes straight from the template.
    QString code(int region, int row) const { return report::organTemplate(region)->diseases.at(row).code; }
};

class OrganSelectionTest : public ::testing::TestWithParam<app::Layout> {};

TEST_P(OrganSelectionTest, BoxesCarryTheRegionNamesOfTheLayout)
{
    Selection s(GetParam());
    for (int n = 1; n <= Count; ++n) {
        const report::OrganTemplate* organ = report::organTemplate(n);
        ASSERT_NE(s.box(n), nullptr) << n;
        EXPECT_EQ(s.box(n)->text(), organ->name);
        // mid(1) drops the first character of the full object name. Looking up the remaining stem
        // through the bench must land on the same box.
        EXPECT_EQ(s.bench.find<QCheckBox>(report::organCheckBoxName(n).mid(1).toUtf8().constData()), s.box(n));
    }
    EXPECT_FALSE(s.panelShown());
    // The panel and its list keep these exact sizes in both layouts.
    EXPECT_EQ(s.panel()->size(), QSize(216, 240));
    EXPECT_EQ(s.list()->size(), QSize(214, 206));
}

TEST(OrganCheckBoxes, FindTheirRegionInBothLayouts)
{
    // Both prefixed names of a region resolve to it. The bare stem without a prefix resolves to
    // nothing, and region 0 has no box name.
    EXPECT_EQ(report::organByCheckBox(u"小排卵选择框"_s)->number, Ovulation);
    EXPECT_EQ(report::organByCheckBox(u"大排卵选择框"_s)->number, Ovulation);
    EXPECT_EQ(report::organByCheckBox(u"大腹水选择框"_s)->number, Ascites);
    EXPECT_EQ(report::organByCheckBox(u"排卵选择框"_s), nullptr);
    EXPECT_EQ(report::organCheckBoxName(0), QString());
}

TEST_P(OrganSelectionTest, TickingFollowsTheGroupRules)
{
    struct Case {
        const char* what;
        QList<int> clicks;
        QList<int> ticked;
    };
    const Case cases[] = {
        {"uterus then a stage", {Uterus, EarlyPregnancy}, {EarlyPregnancy}},
        {"one stage replaces another", {EarlyPregnancy, MidLatePregnancy}, {MidLatePregnancy}},
        {"uterus replaces the stages", {VeryEarlyPregnancy, EarlyMidPregnancy, Uterus}, {Uterus}},
        {"ovulation replaces the adnexa", {RightAdnexa, LeftAdnexa, Ovulation}, {Ovulation}},
        {"an adnexa replaces ovulation", {Ovulation, RightAdnexa}, {RightAdnexa}},
        {"groups leave the others alone", {Liver, Uterus, Ovulation, PleuralEffusion}, {Liver, Uterus, Ovulation, PleuralEffusion}},
        {"a second click unticks", {Liver, Liver}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh Selection, so ticks from one case never carry into the
        // next.
        Selection s(GetParam());
        for (int n : c.clicks)
            s.click(n);
        EXPECT_EQ(s.tickedRegions(), c.ticked) << c.what;
    }
}

TEST_P(OrganSelectionTest, PickingDiseasesColoursTheRegionAtOnce)
{
    Selection s(GetParam());
    s.rightClick(Liver);
    ASSERT_TRUE(s.panelShown());
    EXPECT_EQ(s.list()->count(), report::organTemplate(Liver)->diseases.size());
    EXPECT_EQ(s.list()->item(1)->text(), u"脂肪肝"_s);
    // Right-clicking only opens the list. The region is ticked later, on confirm.
    EXPECT_FALSE(s.ticked(Liver)); // opening the list ticks nothing

    s.mark(1, true);
    EXPECT_EQ(s.colour(Liver), kRed);
    s.mark(0, true);
    EXPECT_EQ(s.codes(Liver), s.code(Liver, 1) + s.code(Liver, 0)); // in the order marked
    // Unmarking removes a row's code and re-marking appends it at the end. The codes go from row 1
    // then row 0 to row 0 then row 1, and further toggles keep that order.
    for (int i = 0; i < 3; ++i) {
        s.mark(1, false);
        s.mark(1, true);
    }
    EXPECT_EQ(s.codes(Liver), s.code(Liver, 0) + s.code(Liver, 1));
    s.mark(0, false);
    s.mark(1, false);
    // Unmarking every row empties the codes and returns the box to black. The region stays
    // unticked because marking never ticked it.
    EXPECT_EQ(s.codes(Liver), QString());
    EXPECT_EQ(s.colour(Liver), kBlack);
    EXPECT_FALSE(s.ticked(Liver));

    // While the list is open, another region's right click does nothing.
    s.rightClick(Gallbladder);
    EXPECT_EQ(s.selection.currentRegion(), int(Liver));
    EXPECT_EQ(s.list()->item(1)->text(), u"脂肪肝"_s);
}

TEST_P(OrganSelectionTest, ConfirmingTicksTheRegionAndAppliesTheGroupRule)
{
    Selection s(GetParam());
    s.rightClick(Uterus);
    s.mark(3, true);
    // Confirming with a row marked closes the panel and ticks the region.
    s.confirm();
    EXPECT_FALSE(s.panelShown());
    EXPECT_TRUE(s.ticked(Uterus));
    EXPECT_EQ(s.colour(Uterus), kRed);

    s.rightClick(EarlyPregnancy);
    s.mark(0, true);
    s.mark(2, true);
    s.confirm();
    // Confirming a pregnancy stage applies the group rule. The uterus is unticked and also loses
    // its codes and red colour, not just its tick.
    EXPECT_EQ(s.tickedRegions(), QList<int>{EarlyPregnancy});
    EXPECT_EQ(s.codes(Uterus), QString());
    EXPECT_EQ(s.colour(Uterus), kBlack);
    EXPECT_EQ(s.codes(EarlyPregnancy), s.code(EarlyPregnancy, 0) + s.code(EarlyPregnancy, 2));

    // Reopening shows exactly the diseases held.
    s.rightClick(EarlyPregnancy);
    EXPECT_EQ(s.markedRows(), (QList<int>{0, 2}));
    s.confirm();

    // The group rule also runs on confirm. Ovulation, ticked by a click, is unticked once the
    // right adnexa is confirmed.
    s.click(Ovulation);
    s.rightClick(RightAdnexa);
    s.mark(0, true);
    s.confirm();
    EXPECT_TRUE(s.ticked(RightAdnexa));
    EXPECT_FALSE(s.ticked(Ovulation));
}

TEST_P(OrganSelectionTest, ConfirmingNothingLeavesTheRegionAsItWas)
{
    Selection s(GetParam());
    s.rightClick(Spleen);
    // Confirming with no rows marked closes the panel but ticks nothing.
    s.confirm();
    EXPECT_FALSE(s.panelShown());
    EXPECT_FALSE(s.ticked(Spleen));

    s.click(Spleen);
    s.rightClick(Spleen);
    s.mark(0, true);
    // Clearing all rows keeps the panel open and drops the codes. The tick from the earlier left
    // click stays.
    s.clearAll();
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(s.markedRows(), QList<int>{});
    EXPECT_EQ(s.codes(Spleen), QString());
    EXPECT_EQ(s.colour(Spleen), kBlack);
    EXPECT_TRUE(s.ticked(Spleen));
}

TEST_P(OrganSelectionTest, UntickingARegionWithItsListOpenUnmarksTheList)
{
    Selection s(GetParam());
    s.click(Pancreas);
    s.rightClick(Pancreas);
    s.mark(2, true);
    // A left click that unticks the region clears its marks and codes while its list stays open.
    s.click(Pancreas);
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(s.markedRows(), QList<int>{});
    EXPECT_EQ(s.codes(Pancreas), QString());
    EXPECT_EQ(s.colour(Pancreas), kBlack);
}

TEST_P(OrganSelectionTest, TickingAGroupMemberClosesTheListOfTheRegionItClears)
{
    Selection s(GetParam());
    s.rightClick(MidLatePregnancy);
    s.mark(0, true);
    // MidLatePregnancy was never ticked, only marked, yet ticking the uterus still clears its
    // picks and closes its open list.
    s.click(Uterus);
    EXPECT_FALSE(s.panelShown());
    EXPECT_EQ(s.codes(MidLatePregnancy), QString());
    EXPECT_EQ(s.colour(MidLatePregnancy), kBlack);
    EXPECT_EQ(s.tickedRegions(), QList<int>{Uterus});
}

TEST_P(OrganSelectionTest, RegionsWithoutAListOnlyTick)
{
    Selection s(GetParam());
    // These three regions have no disease list, so a right click opens no panel.
    for (int n : {int(Ovulation), int(PleuralEffusion), int(Ascites)}) {
        s.rightClick(n);
        EXPECT_FALSE(s.panelShown()) << n;
    }
    s.click(PleuralEffusion);
    EXPECT_EQ(s.colour(PleuralEffusion), kBlue);
    s.click(PleuralEffusion);
    EXPECT_EQ(s.colour(PleuralEffusion), kBlack);
    s.click(Ovulation);
    EXPECT_EQ(s.colour(Ovulation), kBlack);
}

TEST_P(OrganSelectionTest, ClearSelectionEmptiesEverything)
{
    Selection s(GetParam());
    s.click(Ascites);
    s.click(Heart);
    s.rightClick(Liver);
    s.mark(0, true);
    s.confirm();
    s.rightClick(RightKidney);
    s.mark(0, true);
    // Clearing the selection closes an open panel, unticks every region and empties every region's
    // codes.
    s.bench.find<QPushButton>("清空选择按钮")->click();
    EXPECT_FALSE(s.panelShown());
    EXPECT_EQ(s.tickedRegions(), QList<int>{});
    for (int n = 1; n <= Count; ++n) {
        EXPECT_EQ(s.codes(n), QString()) << n;
        EXPECT_EQ(s.colour(n), kBlack) << n;
    }
    // Clearing also empties the entry at SlotCount, not only the region entries 1..Count.
    EXPECT_EQ(s.selection.state()[report::SelectionState::SlotCount].codes, QString());
}

TEST_P(OrganSelectionTest, PanelOpensJustAboveItsRegionInsideThePage)
{
    Selection s(GetParam());
    // The page is sized per layout, 984x651 compact and 1260x785 wide, so placement is checked at
    // each layout's own page size.
    s.bench.diagnosis->resize(s.bench.layout == app::Layout::Compact ? QSize(984, 651) : QSize(1260, 785));
    for (int n : {int(Liver), int(LeftKidney), int(MidLatePregnancy)}) {
        s.rightClick(n);
        const QRect panel = s.panel()->geometry();
        const QRect box(s.box(n)->mapTo(s.bench.diagnosis, QPoint(0, 0)), s.box(n)->size());
        EXPECT_LE(panel.bottom(), box.top()) << n;
        EXPECT_GE(panel.top(), 0) << n;
        EXPECT_LE(panel.right(), s.bench.diagnosis->width()) << n;
        // The panel's left edge stays within 10 pixels of the box's left edge, yet the panel must
        // still fit inside the page and end above the box.
        EXPECT_LE(qAbs(panel.left() - box.left()), 10) << n;
        // Confirming closes the panel before the next region is right-clicked. While a list is
        // open, other regions' right clicks are ignored.
        s.confirm();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, OrganSelectionTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

TEST(CompactTemplatePages, PageButtonsTurnThePagesUnlessAListIsOpen)
{
    Selection s(app::Layout::Compact);
    auto* pages = s.bench.find<QTabWidget>("模板高级选择夹");
    // The compact layout splits the regions over two pages: the eye is on page 1 and the liver on
    // page 0.
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(s.box(RightEye)->parentWidget(), pages->widget(1));
    EXPECT_EQ(s.box(Liver)->parentWidget(), pages->widget(0));

    s.bench.find<QPushButton>("图形按钮1")->click();
    EXPECT_EQ(pages->currentIndex(), 1);
    s.bench.find<QPushButton>("图形按钮2")->click();
    EXPECT_EQ(pages->currentIndex(), 0);

    s.rightClick(Liver);
    // With the liver list open, the page button does not turn the page.
    s.bench.find<QPushButton>("图形按钮1")->click();
    EXPECT_EQ(pages->currentIndex(), 0);

    // No page button covers a region's box on its page.
    for (const char* name : {"图形按钮1", "图形按钮2"}) {
        auto* button = s.bench.find<QPushButton>(name);
        // Each page button is compared with every check box found under its parent widget.
        for (QCheckBox* box : button->parentWidget()->findChildren<QCheckBox*>())
            EXPECT_FALSE(button->geometry().intersects(box->geometry())) << name << " covers " << box->text().toStdString();
    }
}

TEST(WideTemplatePages, AllRegionsOnThePageOfQuickTemplates)
{
    Selection s(app::Layout::Wide);
    auto* pages = s.bench.find<QTabWidget>("模板高级选择夹");
    ASSERT_GE(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), u"快捷模板"_s);
    // In the wide layout every region's box sits somewhere under the first page.
    for (int n = 1; n <= Count; ++n)
        EXPECT_TRUE(pages->widget(0)->isAncestorOf(s.box(n))) << n;
    EXPECT_EQ(s.bench.host->findChild<QPushButton*>(u"图形按钮1"_s), nullptr);
}

// --- the quick buttons -------------------------------------------------------

class QuickButtonsTest : public ::testing::TestWithParam<app::Layout> {};

TEST_P(QuickButtonsTest, ComposedTextsAreAppendedAndTheRemarkReplaced)
{
    Selection s(GetParam());
    report::ExamForm& form = s.bench.diagnosis->form();
    const auto press = [&s](const char* stem) {
        QPushButton* b = s.bench.find<QPushButton>(stem);
        b->click();
        // A quick button must not keep keyboard focus after being clicked.
        EXPECT_FALSE(b->hasFocus()) << stem;
    };
    for (int n : {int(Liver), int(Gallbladder), int(Pancreas), int(Spleen)})
        s.click(n);

    form.appendFindings(u"前文"_s);
    press("快速描述按钮");
    // mid(2) drops the two characters appended beforehand, leaving only the composed text.
    const QString once = form.examination().findings.mid(2);
    EXPECT_TRUE(once.startsWith(u"肝脏形态大小正常"_s)) << once.toStdString();
    EXPECT_TRUE(once.endsWith(u"CDFI：上述脏器未探及异常血流信号。"_s)) << once.toStdString();
    press("快速描述按钮");
    // A second press appends the same text again instead of replacing it.
    EXPECT_EQ(form.examination().findings, u"前文"_s + once + once);

    press("快速结论按钮");
    EXPECT_EQ(form.examination().impression, u"肝胆胰脾未见明显异常声像。"_s);

    form.replaceRemark(u"旧备注"_s);
    // The remark is replaced by the general caveat, not appended to.
    press("快速备注按钮");
    EXPECT_EQ(form.examination().remark, report::generalCaveat());

    // The report type set on the settings page holds for what is composed next.
    QComboBox* type = s.bench.find<QComboBox>("报告类型组合框");
    type->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
    // would. Report type 1 then composes without the CDFI sentence.
    Q_EMIT type->activated(1);
    form.findingsEdit()->clear();
    press("快速描述按钮");
    EXPECT_FALSE(form.examination().findings.contains(u"CDFI"_s));

    press("清空选择按钮");
    EXPECT_EQ(s.tickedRegions(), QList<int>{});
    form.findingsEdit()->clear();
    press("快速描述按钮");
    // With nothing ticked, composing adds nothing to an empty findings edit.
    EXPECT_EQ(form.examination().findings, QString());
}

TEST_P(QuickButtonsTest, PregnancyGetsItsOwnCaveat)
{
    Selection s(GetParam());
    s.click(MidLatePregnancy);
    s.bench.find<QPushButton>("快速备注按钮")->click();
    // A ticked pregnancy stage gets the pregnancy caveat instead of the general one.
    EXPECT_EQ(s.bench.diagnosis->form().examination().remark, report::pregnancyCaveat());
}

INSTANTIATE_TEST_SUITE_P(Layouts, QuickButtonsTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
