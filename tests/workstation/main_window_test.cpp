/*
 * Checks the workstation's main window in both layouts against fixed values: its title, size, tab
 * pages and control names, how logging in, locking and unlocking enable the pages, the hint line,
 * placement on a work area, the capture region setting corrected at start, Qt's Chinese texts and
 * the double-click switch of the compact setting. Each test builds its own window through the
 * TestWindow fixture. The only state shared between cases is the global default locale and
 * translator, and the Qt texts test puts both back when it ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <QCalendarWidget>
#include <QLocale>

#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "records/ui/login_page.h"
#include "workstation/main_window.h"
#include "workstation/workstation.h"
#include "tests/app/test_folders.h"
#include "tests/workstation/window_fixture.h"

using namespace Qt::StringLiterals;

namespace {


// Adds a lookup of a tab widget by object name; the names differ by layout, with a 小 or 大 prefix.
struct Window : TestWindow {
    using TestWindow::TestWindow;
    QTabWidget* pages(const char* name) { return window.findChild<QTabWidget*>(QString::fromUtf8(name)); }
};

// Parameterised over app::Layout, so every TEST_P below runs once with Compact and once with Wide.
class MainWindowTest : public ::testing::TestWithParam<app::Layout> {};

TEST_P(MainWindowTest, TitlePagesAndNames)
{
    Window w(GetParam());
    const bool compact = GetParam() == app::Layout::Compact;
    EXPECT_EQ(w.window.windowTitle(), u"澄衡超声工作站 V4.2"_s);
    EXPECT_EQ(w.window.size().height(), compact ? 687 : 822);
    QTabWidget* pages = w.pages(compact ? "小主高级选择夹" : "大主高级选择夹");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->geometry(), compact ? QRect(4, 4, 988, 679) : QRect(5, 4, 1264, 813));
    ASSERT_NE(w.window.findChild<QLabel*>(compact ? u"小提示透明标签"_s : u"大提示透明标签"_s), nullptr);

    const QStringList captions{u"登录"_s, u"诊断"_s, u"记录"_s, u"统计"_s, u"设置"_s, u"知识"_s, u"帮助"_s};
    ASSERT_EQ(pages->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pages->tabText(i), captions.at(i));
        // Before any login, only the login page (index 0) and the help page (index 6) can be
        // chosen; the five working pages between them stay disabled.
        EXPECT_EQ(pages->isTabEnabled(i), i == 0 || i == 6) << i;
    }
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_P(MainWindowTest, ReturningToLoginLocksTheWorkingPages)
{
    Window w(GetParam());
    QTabWidget* pages = w.window.pages();
    // Emitting the login page's loggedIn signal is enough to enable all seven pages and switch to
    // diagnosis.
    Q_EMIT w.window.loginPage()->loggedIn();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(pages->isTabEnabled(i)) << i;
    EXPECT_EQ(pages->currentIndex(), int(workstation::MainWindow::DiagnosisIndex)) << "a login shows the diagnosis page";
    pages->setCurrentIndex(workstation::MainWindow::SettingsIndex);
    w.window.hintLine()->setHint(u"状态"_s);
    // Going back to the login page disables pages 1 to 5 again, while help (6) stays open.
    pages->setCurrentIndex(workstation::MainWindow::LoginIndex);
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(pages->isTabEnabled(i)) << i;
    EXPECT_TRUE(pages->isTabEnabled(6));
    // After unlocked, every page is enabled again, just as after loggedIn.
    Q_EMIT w.window.loginPage()->unlocked();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(pages->isTabEnabled(i)) << "locked, not logged out: the database stays open";
    // The hint written while the settings page was current is gone once the page changed to login.
    EXPECT_EQ(w.window.hintLine()->text(), QString()) << "page change empties the hint line";
}

TEST_P(MainWindowTest, PrintButtonsAndLogoCheckBoxesSitOnTheirPages)
{
    Window w(GetParam());
    const bool compact = GetParam() == app::Layout::Compact;
    const QString p = compact ? u"小"_s : u"大"_s;
    QTabWidget* pages = w.window.pages();
    // Expected geometry is listed for the compact layout only; in the wide layout the loop checks
    // just that each control sits on its page.
    const struct {
        QString name;
        int page;
        QRect compactPlace;
    } controls[] = {
        {p + u"打印诊断报告按钮"_s, workstation::MainWindow::DiagnosisIndex, {576, 617, 84, 28}},
        {p + u"显示标志选择框"_s, workstation::MainWindow::DiagnosisIndex, {719, 618, 95, 24}},
        {p + u"打印记录报告按钮"_s, workstation::MainWindow::RecordIndex, {649, 619, 84, 24}},
        {p + u"设置显示标志选择框"_s, workstation::MainWindow::SettingsIndex, {834, 320, 140, 24}},
    };
    for (const auto& c : controls) {
        // Searching from the page widget rather than the whole window is what proves the control
        // lies on that page.
        QWidget* control = pages->widget(c.page)->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr) << c.name.toStdString();
        if (compact) {
            EXPECT_EQ(control->geometry(), c.compactPlace) << c.name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MainWindowTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

// Two controls share one hint text, so entering the second must not rewrite the label and writes()
// stays at 1. The third control's hint is a function called on each enter, so changing caption
// changes the next text shown.
TEST(HintLine, RewritesOnlyOnChangeAndFollowsThePointer)
{
    QWidget host;
    auto* label = new QLabel(&host);
    auto* liver = new QWidget(&host);
    auto* gall = new QWidget(&host);
    auto* address = new QWidget(&host);
    app::HintLine hints(label);
    QString caption = u"地址"_s;
    hints.declare(liver, u"器官正常单击勾选"_s);
    hints.declare(gall, u"器官正常单击勾选"_s);
    hints.declare(address, [&caption] { return u"右击<"_s + caption + u">标签"_s; });

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(liver, &enter);
    QApplication::sendEvent(gall, &enter);
    EXPECT_EQ(label->text(), u"器官正常单击勾选"_s);
    EXPECT_EQ(hints.writes(), 1) << "moving between controls with the same hint keeps the label";

    QApplication::sendEvent(address, &enter);
    EXPECT_EQ(label->text(), u"右击<地址>标签"_s);
    caption = u"住院号"_s;
    QApplication::sendEvent(address, &enter);
    EXPECT_EQ(label->text(), u"右击<住院号>标签"_s) << "dynamic hints are read at the moment";
}

TEST(MainWindowPlacement, CentredOnTheWorkArea)
{
    Window w(app::Layout::Wide);
    w.window.placeOnWorkArea(QRect(0, 0, 1280, 984)); // 1280 x 1024 with a 40-pixel taskbar
    // Work area 1280 x 984: centre y is 492, so the expected y is 492 - 425 = 67 and x is 0. At
    // 1600 x 1160 the centre y of 580 gives 155, and x is 50.
    EXPECT_EQ(w.window.pos(), QPoint(0, 492 - 425)) << "1280 wide: at 50 it would run off the screen";
    w.window.placeOnWorkArea(QRect(0, 0, 1600, 1160));
    EXPECT_EQ(w.window.pos(), QPoint(50, 580 - 425));

    // On a 1024-pixel-wide screen the compact window moves left to be seen whole.
    Window c(app::Layout::Compact);
    c.window.placeOnWorkArea(QRect(0, 0, 1024, 728));
    // On 1024 x 728: x = 1024 - 1002 = 22 and y = 364 - 360 = 4. On a 1280-wide area the same
    // window keeps x at 50.
    EXPECT_EQ(c.window.pos(), QPoint(1024 - 1002, 364 - 360));
    c.window.placeOnWorkArea(QRect(0, 0, 1280, 984));
    EXPECT_EQ(c.window.pos().x(), 50);
}

TEST(MainWindowStart, CaptureRegionIsCorrectedAsTheShellStarts)
{
    TestFolders folders;
    const QString settingsPath = folders.workingFolders().settingsPath();
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    // Writes 600 under section set, key jtqkd before the window exists. Constructing MainWindow
    // must then both use 458 and write 458 back to the file.
    EXPECT_TRUE(app::SettingsFile(settingsPath).writeValue(u"set"_s, u"jtqkd"_s, u"600"_s));
    app::AppContext context(folders.workingFolders(), app::Layout::Wide);
    workstation::MainWindow window(context);
    EXPECT_EQ(window.captureRegion().width, 458);
    EXPECT_EQ(app::SettingsFile(settingsPath).readValue(u"set"_s, u"jtqkd"_s), u"458"_s);
}

TEST(QtTexts, StandardButtonsMenusAndCalendarsSpeakChineseWhateverTheSystemLocale)
{
    // Keeps the current default locale so it can be restored at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // as under LANG=C
    QTranslator translator;
    // A false result means Qt's Chinese translation could not be loaded; the test stops there
    // instead of comparing texts.
    ASSERT_TRUE(workstation::installQtChinese(translator)) << "Qt's Chinese texts (qt6-translations-l10n) are missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"取消"_s);
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), u"复制(&C)"_s);
    // The date box's calendar takes its month and day names from the locale.
    QCalendarWidget calendar;
    // The default locale was set to English before this calendar was built, yet its locale must
    // still give Chinese month and day names.
    EXPECT_EQ(calendar.locale().monthName(12), u"十二月"_s);
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), u"周一"_s);
    // Removing the translator and restoring the default locale keep later tests in the same
    // process from seeing either change.
    QCoreApplication::removeTranslator(&translator);
    QLocale::setDefault(before);
}

TEST(MainWindowToggle, ThirdDoubleClickFlipsTheCompactSetting)
{
    Window w(app::Layout::Wide);
    QLabel* label = w.window.findChild<QLabel*>(u"大提示透明标签"_s);
    ASSERT_NE(label, nullptr);
    // Reads the CompactOnly setting afresh on each call, so every check sees the value written by
    // the latest double-click.
    const auto value = [&] { return w.context.settings().read(app::SettingKey::CompactOnly); };
    for (int i = 0; i < 2; ++i)
        QTest::mouseDClick(label, Qt::LeftButton);
    // Two double-clicks change nothing. The third writes 只显示小界面, and three more empty it again, so
    // the count restarts after each flip.
    EXPECT_EQ(value(), QString());
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(value(), u"只显示小界面"_s);
    for (int i = 0; i < 3; ++i)
        QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(value(), QString());
}

} // namespace
