#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <memory>

#include "output/ui/report_printer.h"

using namespace Qt::StringLiterals;

namespace {

// No print server answers here, so there is no default printer: the
// sonographer must hear that nothing was printed rather than believe it was.
class NoPrinter : public ::testing::Test {
protected:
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
    while (!answered && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(answered);

    auto gone = std::make_unique<QObject>();
    bool late = false;
    output::printReportInBackground({}, output::Paper::Sixteenmo, gone.get(),
                                    [&](const output::PrintOutcome&) { late = true; });
    gone.reset();
    timer.restart();
    while (timer.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(late);
}

} // namespace
