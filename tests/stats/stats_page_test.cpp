// The page 统计 offscreen in both layouts: its controls, a month counted on
// the worker thread, and the page drawn with its chart and tables.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "admin/staff_lists.h"
#include "app/clock.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "records/record_session.h"
#include "stats/ui/stats_chart_widget.h"
#include "stats/ui/stats_page.h"
#include "tests/app/test_folders.h"
#include "tests/stats/stats_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Each TEST_P runs once per layout, Compact and Wide, through the instantiation at the end of the
// file.
class StatsPageTest : public ::testing::TestWithParam<app::Layout> {};

TEST_P(StatsPageTest, AMonthPerSonographerIsCountedAndDrawn)
{
    const app::Layout layout = GetParam();
    TestFolders folders;
    // With the clock fixed at 2024-01-20, the default period 本月 is January 2024, which holds the
    // fixture's five January examinations.
    app::FixedClock clock{QDateTime(QDate(2024, 1, 20), QTime(9, 0))};
    app::Clock::setCurrent(&clock);
    app::AppContext context(folders.workingFolders(), layout);
    QLabel hintLabel;
    app::HintLine hints(&hintLabel);
    context.setHints(&hints);
    admin::StaffLists staff(context.settings());

    // The fixture's pair, opened by the session as at login.
    QString path;
    {
        // The fixture lives only in this scope. Resetting file closes the RecordFile before both
        // files of the pair, found through dataPathFor, are copied. The fixture's temporary folder
        // is then removed, so the session opens the copy.
        stats_fixture::Database fixture;
        fixture.file.reset();
        path = folders.root.filePath(u"统计.edb"_s);
        QFile::copy(fixture.path, path);
        QFile::copy(records::RecordFile::dataPathFor(fixture.path), records::RecordFile::dataPathFor(path));
    }
    records::RecordSession session;
    ASSERT_EQ(session.openRecordDatabase(path, {}), records::RecordSession::OpenResult::Ready);

    QWidget window;
    // The window size depends on the layout, and the page is resized to fill it.
    window.resize(layout == app::Layout::Compact ? QSize(988, 650) : QSize(1264, 785));
    auto* page = new stats::StatsPage(context, session, staff, &window);
    page->resize(window.size());
    // Widget object names carry a layout prefix, so every lookup below builds the name from it.
    const QString p = layout == app::Layout::Compact ? u"小"_s : u"大"_s;
    auto* grouping = page->findChild<QComboBox*>(p + u"统计分组组合框"_s);
    ASSERT_NE(grouping, nullptr);
    EXPECT_EQ(grouping->currentText(), u"检查医师"_s);
    auto* kind = page->findChild<QComboBox*>(p + u"统计期组合框"_s);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->currentText(), u"本月"_s);
    ASSERT_NE(page->findChild<QPushButton*>(p + u"打印统计按钮"_s), nullptr);
    // Before any run there is no sheet, so printing starts disabled.
    EXPECT_FALSE(page->findChild<QPushButton*>(p + u"打印统计按钮"_s)->isEnabled()) << "nothing to print yet";

    // The spy is set up before runStatistics because finished comes from the worker thread.
    // done.wait runs the event loop for up to 20 s.
    QSignalSpy done(page, &stats::StatsPage::finished);
    page->runStatistics();
    EXPECT_TRUE(page->running());
    ASSERT_TRUE(done.wait(20000));
    // The first argument of finished is checked as the success flag.
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_FALSE(page->running());
    EXPECT_TRUE(page->findChild<QPushButton*>(p + u"打印统计按钮"_s)->isEnabled());

    // January 2024 by sonographer: 王 3, 张 1, 李 1, and the total row.
    QTableWidget* table = page->groupTable();
    // Three sonographers in January (王, 张, 李) plus the total row give four rows.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(0, 0)->text(), u"王医生"_s);
    EXPECT_EQ(table->item(0, 4)->text(), u"33.3%"_s);
    EXPECT_EQ(table->item(3, 0)->text(), u"合计"_s);
    EXPECT_EQ(page->phraseTable()->rowCount(), 2);
    // The hint counts all five January examinations.
    EXPECT_TRUE(hints.text().contains(u"共5例检查"_s)) << hints.text().toStdString();
    // The chart's labels follow the table's row order, with 王 first.
    EXPECT_EQ(page->chart()->chart().labels, (QStringList{u"王医生"_s, u"张医生"_s, u"李医生"_s}));

    // The sheet as a PDF, written on a worker thread.
    const QString pdf = QDir(folders.root.path()).filePath(u"统计.pdf"_s);
    // The name is queued without an extension, and the test expects the file at 统计.pdf.
    app::dialogs::setNextFileName(QDir(folders.root.path()).filePath(u"统计"_s));
    page->exportPdf();
    // The export runs on a worker, so the test polls with events delivered until the hint reports
    // the saved file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hints.text().startsWith(u"统计表已保存到"_s); }, 20000))
        << hints.text().toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);

    // The page drawn offscreen: the chart's bars are in its colour.
    window.show();
    const QImage shot = window.grab().toImage();
    shot.save(QDir(folders.root.path()).filePath(u"stats_page.png"_s));
    const QImage chart = page->chart()->grab().toImage();
    int barPixels = 0;
    // Only pixels exactly equal to the bar colour count, so antialiased edges add nothing.
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            if (chart.pixelColor(x, y) == QColor(0x2e, 0x6d, 0xb4))
                ++barPixels;
        }
    }
    EXPECT_GT(barPixels, 500) << "the bars of this month";
    // Setting STATS_SHOT keeps a screenshot per layout outside the temporary folder.
    if (const QByteArray keep = qgetenv("STATS_SHOT"); !keep.isEmpty())
        shot.save(QString::fromLocal8Bit(keep) + (layout == app::Layout::Compact ? u"-compact.png"_s : u"-wide.png"_s));

    // hints is destroyed before context because locals are destroyed in reverse order, so the
    // context is detached first. The global clock is reset so later tests see the real time.
    context.setHints(nullptr);
    app::Clock::setCurrent(nullptr);
}

// With a session that never opened a database, runStatistics shows exactly one message and starts
// no count.
TEST_P(StatsPageTest, WithoutADatabaseItSaysSo)
{
    TestFolders folders;
    app::AppContext context(folders.workingFolders(), GetParam());
    admin::StaffLists staff(context.settings());
    records::RecordSession session;
    QWidget window;
    auto* page = new stats::StatsPage(context, session, staff, &window);
    // Earlier recordings are cleared so that the size check counts only this run's message.
    app::dialogs::clearShown();
    page->runStatistics();
    ASSERT_EQ(app::dialogs::shown().size(), 1);
    EXPECT_EQ(app::dialogs::shown().first().text, u"还没有打开数据库，不能统计。"_s);
    app::dialogs::clearShown();
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, StatsPageTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
