/*
 * Checks how printing behaves when no print server answers. A direct print reports that nothing
 * was sent and gives a reason. A background print answers later on the application's main thread,
 * and says nothing once its context object is destroyed. A text over the length limit is refused
 * with a reason that names the field, before any printer is sought. Every test points CUPS at a
 * socket path that does not exist, so no default printer can be found.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <memory>
#include <optional>

#include "output/report_painter.h"
#include "output/ui/report_printer.h"

using namespace Qt::StringLiterals;

namespace {

// No print server answers here, so there is no default printer: the
// sonographer must hear that nothing was printed rather than believe it was.
class NoPrinter : public ::testing::Test {
protected:
    // The variable is set per test and removed in TearDown, so the unreachable server does not
    // leak into other suites run in the same process.
    void SetUp() override { qputenv("CUPS_SERVER", "/nonexistent/cups.sock"); }
    void TearDown() override { qunsetenv("CUPS_SERVER"); }
};

TEST_F(NoPrinter, PrintingSaysNothingWasPrinted)
{
    const output::PrintOutcome outcome = output::printReport({}, output::Paper::A4);
    EXPECT_FALSE(outcome.sent);
    EXPECT_TRUE(outcome.reason.contains(u"未能打印"_s)) << outcome.reason.toStdString();
}

TEST_F(NoPrinter, BackgroundJobAnswersOnTheWindowThreadOnlyWhileTheAskerLives)
{
    QObject page;
    bool answered = false;
    output::printReportInBackground({}, output::Paper::Sixteenmo, &page, [&](const output::PrintOutcome& o) {
        EXPECT_FALSE(o.sent);
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        answered = true;
    });
    QElapsedTimer timer;
    timer.start();
    // The answer comes through the event loop, so the loop is pumped in 50 ms slices until the
    // callback fires or 10 seconds pass.
    while (!answered && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(answered);

    auto gone = std::make_unique<QObject>();
    bool late = false;
    output::printReportInBackground({}, output::Paper::Sixteenmo, gone.get(),
                                    [&](const output::PrintOutcome&) { late = true; });
    // The context object is destroyed before any event is processed, so the pending answer has to
    // be dropped: a full second of event processing must still leave late false.
    gone.reset();
    timer.restart();
    while (timer.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(late);
}

// A text longer than pages can hold is refused before the printer is looked
// for, as the PDF and the picture refuse it: the reason names the text.
TEST_F(NoPrinter, ATextTooLongForThePagesIsRefusedBeforePrinting)
{
    output::ReportValues values;
    values.impression = QString(output::kLongestReportText, u'字');
    // Exactly kLongestReportText characters is still accepted, so this print fails only for want
    // of a printer and carries the usual no-print reason.
    EXPECT_TRUE(output::printReport(values, output::Paper::A4).reason.contains(u"未能打印"_s)) << "at the limit it goes on";

    values.impression += u'字';
    const output::PrintOutcome outcome = output::printReport(values, output::Paper::A4);
    EXPECT_FALSE(outcome.sent);
    // One character over the limit: the reason starts by naming the field with its count of 20001,
    // which puts the limit at 20000.
    EXPECT_TRUE(outcome.reason.startsWith(u"“超声提示”有20001个字"_s)) << outcome.reason.toStdString();

    QObject page;
    std::optional<output::PrintOutcome> answer;
    output::printReportInBackground(values, output::Paper::Sixteenmo, &page,
                                    [&](const output::PrintOutcome& o) { answer = o; });
    // Even an immediate refusal is not delivered during the call itself: answer is still empty
    // when printReportInBackground returns.
    EXPECT_FALSE(answer) << "answered later, as a finished job is";
    QElapsedTimer timer;
    timer.start();
    while (!answer && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->sent);
    // The refusal from the background job carries the same reason text as the direct call.
    EXPECT_EQ(answer->reason, outcome.reason);
}

} // namespace
