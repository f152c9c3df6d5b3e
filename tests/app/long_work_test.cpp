// Long work off the window's thread: the result comes back on the owner's
// thread while the event loop keeps running, the wait cursor appears only
// for work that lasts, and goes with it.
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/long_work.h"

namespace {

bool waitCursorShown()
{
    // True only while an override cursor is set and it has the wait shape; with no override cursor
    // it is false.
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Runs the event loop until done() holds or the time is up.
template <typename F>
bool spinUntil(F done, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    // Each turn handles events for up to 10 ms, so queued results and timers are delivered; done()
    // is checked once more on return, so a condition met at the deadline still counts.
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(LongWork, RunsOffTheWindowThreadWhileTheWindowKeepsHandlingEvents)
{
    QObject context;
    QThread* worker = nullptr;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &context, [&] { ++ticks; });
    // Ticks count turns of the event loop: 250 ms of work at one tick per 10 ms leaves room for
    // about 25, and at least 5 are required.
    ticker.start(10);

    bool delivered = false;
    QThread* deliveredOn = nullptr;
    // The second argument runs on another thread; the third receives its result on the thread of
    // the context object.
    app::runLongWork<int>(
        &context,
        [&] {
            worker = QThread::currentThread();
            QThread::msleep(250);
            return 42;
        },
        [&](int value) {
            EXPECT_EQ(value, 42);
            delivered = true;
            deliveredOn = QThread::currentThread();
        });
    EXPECT_FALSE(delivered) << "the call returns at once";
    ASSERT_TRUE(spinUntil([&] { return delivered; }));
    EXPECT_NE(worker, QThread::currentThread());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_GE(ticks, 5) << "the event loop ran while the work ran";
}

TEST(LongWork, ShowsTheWaitCursorOnlyForWorkThatLasts)
{
    const struct {
        const char* what;
        int workMs;
        int delayMs;
        bool cursorExpected;
    } cases[] = {
        {"work done within the delay", 0, 1000, false},
        {"work well past the delay", 400, app::LongWork::kWaitCursorDelay, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::LongWork work;
        work.setWaitCursorDelay(c.delayMs);
        bool sawCursor = false;
        // The cursor is sampled both when progress arrives and in the loop below, so a cursor
        // shown only briefly is still caught.
        QObject::connect(&work, &app::LongWork::progressed, &work, [&] { sawCursor = sawCursor || waitCursorShown(); });
        ASSERT_TRUE(work.start([&work, ms = c.workMs] {
            QThread::msleep(ms);
            work.reportProgress(1, 1);
        }));
        // A second start while the first work runs returns false, and that work is never run.
        EXPECT_FALSE(work.start([] {})) << "one piece of work at a time";
        bool ended = false;
        QObject::connect(&work, &app::LongWork::finished, &work, [&] { ended = true; });
        ASSERT_TRUE(spinUntil([&] {
            sawCursor = sawCursor || waitCursorShown();
            return ended;
        }));
        EXPECT_EQ(sawCursor, c.cursorExpected);
        EXPECT_FALSE(waitCursorShown()) << "the cursor goes with the work";
        EXPECT_FALSE(work.isRunning());
    }
}

TEST(LongWork, WaitingForTheEndAndStopping)
{
    app::LongWork work;
    int finished = 0;
    QObject::connect(&work, &app::LongWork::finished, &work, [&] { ++finished; });
    ASSERT_TRUE(work.start([&work] {
        while (!work.stopRequested())
            QThread::msleep(5);
    }));
    work.requestStop();
    // finished has already been seen by the time waitForFinished returns, without any event
    // processing.
    ASSERT_TRUE(work.waitForFinished());
    EXPECT_EQ(finished, 1);
    // Processing events here delivers anything queued by the thread's end; the count must still be
    // 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1) << "the thread's own end does not end it twice";
    EXPECT_TRUE(work.start([] {})) << "free for the next piece of work";
    EXPECT_TRUE(work.waitForFinished());
}

TEST(WaitCursor, AMessageIsAnsweredWithTheOrdinaryPointer)
{
    {
        app::WaitCursor outer;
        app::WaitCursor inner;
        // Nested wait cursors stack: the cursor stays until the last holder goes.
        EXPECT_TRUE(waitCursorShown());
        {
            // Lifted takes the wait cursor away for its scope and puts it back when it ends.
            app::WaitCursor::Lifted lifted;
            EXPECT_FALSE(waitCursorShown());
        }
        EXPECT_TRUE(waitCursorShown());
        // Releasing the inner cursor early drops only its own hold.
        inner.release();
        EXPECT_TRUE(waitCursorShown()) << "the outer one still holds";
    }
    EXPECT_FALSE(waitCursorShown());
    // Constructed with false, a WaitCursor shows no cursor at all.
    app::WaitCursor none(false);
    EXPECT_FALSE(waitCursorShown());
}

} // namespace
