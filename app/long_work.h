#pragma once
// Long work and the wait cursor. Anything the user waits for longer than a
// moment shows the wait cursor; work that can run without the window (a
// picture to encode, a file to write) runs on a worker thread, so the
// window keeps painting and answering meanwhile.
//
//   LongWork: runs one piece of work on a worker thread of its own, shows the
//   wait cursor once the work has taken longer than a short delay, and says
//   on the owner's thread what happened through its signals (progressed,
//   finished). The work must not touch widgets; it hands its result over
//   through what it captured, read in the finished() slot.
//
//   WaitCursor: the wait cursor for the lifetime of a scope, for short work
//   that has to stay on the window's thread (a grab that lists its picture
//   at once, a database commit).

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QTimer;

namespace app {

class WaitCursor {
public:
    // shown false: nothing (for work that is known to be quick).
    explicit WaitCursor(bool shown = true);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Ends the wait cursor before the scope ends (before a message, say).
    void release();

    // Every wait cursor lifted for the lifetime of a scope: a message box
    // or file dialog shown in the middle of long work is answered with the
    // ordinary pointer.
    class Lifted {
    public:
        Lifted();
        ~Lifted();
        Lifted(const Lifted&) = delete;
        Lifted& operator=(const Lifted&) = delete;

    private:
        int m_count = 0;
    };

private:
    bool m_shown = false;
};

class LongWork : public QObject {
    Q_OBJECT
public:
    // After this many milliseconds of work the wait cursor appears, so that
    // it is there well before the user would wonder (quick work shows none).
    static constexpr int kWaitCursorDelay = 120;

    explicit LongWork(QObject* parent = nullptr);
    // Waits for work still running (the work must not need the window's
    // thread to end).
    ~LongWork() override;

    void setWaitCursorDelay(int milliseconds) { m_delay = milliseconds; }

    // Starts work on a worker thread. False, and nothing started, while
    // earlier work still runs.
    bool start(std::function<void()> work);
    bool isRunning() const { return m_thread != nullptr; }
    // Blocks the calling thread until the work has ended and finished() was
    // emitted (for shutting down and for tests); false on timeout.
    bool waitForFinished(int milliseconds = 30000);

    // From inside the work, on the worker thread, as often as it likes:
    // progressed() follows on the owner's thread with the latest figures
    // (calls in between are folded into one).
    void reportProgress(qint64 done, qint64 total);
    // Asked by the owner; the work looks at stopRequested() now and then.
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    // The progress callback of a copy, export or deletion running as this
    // work: reports each step, and answers false once a stop was asked.
    auto progressSteps()
    {
        return [this](auto done, auto total) {
            reportProgress(done, total);
            return !stopRequested();
        };
    }

    // The wait cursor is up now.
    bool showsWaitCursor() const { return m_cursor != nullptr; }

Q_SIGNALS:
    void progressed(qint64 done, qint64 total);
    // The work has ended; the wait cursor is gone.
    void finished();

private:
    void ended();

    QThread* m_thread = nullptr;
    QTimer* m_cursorTimer = nullptr;
    std::unique_ptr<WaitCursor> m_cursor;
    std::atomic_bool m_stop{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic_bool m_progressPosted{false};
    int m_delay = kWaitCursorDelay;
};

// The common case: compute a value off the window's thread and use it on
// context's thread. The LongWork belongs to context (one per call); done is
// dropped when context is gone first.
template <typename T>
LongWork* runLongWork(QObject* context, std::function<T()> work, std::function<void(T)> done)
{
    auto* job = new LongWork(context);
    auto result = std::make_shared<T>();
    QObject::connect(job, &LongWork::finished, context, [job, result, done = std::move(done)] {
        job->deleteLater();
        done(std::move(*result));
    });
    job->start([result, work = std::move(work)] { *result = work(); });
    return job;
}

} // namespace app
