/*
 * Runs work on a QThread created for each start, with a single-shot timer that shows the wait
 * cursor only if the thread is still set when it fires. ended() is the one place that clears the
 * thread, stops the timer, drops the cursor and emits finished. It is reached either from the
 * thread's finished signal on the owner's thread or from waitForFinished. WaitCursor pushes and
 * pops Qt's override cursor, and Lifted pops the wait cursors on top of that stack and pushes the
 * same number back.
 */
#include "app/long_work.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace app {

namespace {

// Tools and core tests run without a GUI application: no cursor to show.
bool hasCursor()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

WaitCursor::WaitCursor(bool shown)
    : m_shown(shown && hasCursor())
{
    if (m_shown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    release();
}

void WaitCursor::release()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
    m_shown = false;
}

WaitCursor::Lifted::Lifted()
{
    if (!hasCursor())
        return;
    // Stops at the first override cursor that is not a wait cursor, so a cursor pushed below it
    // stays.
    while (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor) {
        QGuiApplication::restoreOverrideCursor();
        ++m_count;
    }
}

WaitCursor::Lifted::~Lifted()
{
    for (int i = 0; i < m_count; ++i)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

LongWork::LongWork(QObject* parent)
    : QObject(parent)
{
}

LongWork::~LongWork()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool LongWork::start(std::function<void()> work)
{
    if (m_thread)
        return false;
    m_stop = false;
    QThread* thread = QThread::create(std::move(work));
    m_thread = thread;
    // Emitted on the worker; handled here on the owner's thread. A thread
    // already collected by waitForFinished is not ended twice.
    connect(thread, &QThread::finished, this, [this, thread] {
        // Once waitForFinished has already called ended(), m_thread is null or a newer thread, so
        // this late signal is ignored.
        if (m_thread == thread)
            ended();
    });
    if (!m_cursorTimer) {
        m_cursorTimer = new QTimer(this);
        m_cursorTimer->setSingleShot(true);
        connect(m_cursorTimer, &QTimer::timeout, this, [this] {
            if (m_thread && !m_cursor)
                m_cursor = std::make_unique<WaitCursor>();
        });
    }
    m_cursorTimer->start(m_delay);
    thread->start();
    return true;
}

bool LongWork::waitForFinished(int milliseconds)
{
    if (!m_thread)
        return true;
    if (!m_thread->wait(QDeadlineTimer(milliseconds)))
        return false;
    ended();
    return true;
}

void LongWork::reportProgress(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    // exchange returns the old flag, so only the first call since the last delivery posts; later
    // calls just update the figures the posted call reads.
    if (m_progressPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_progressPosted = false;
            Q_EMIT progressed(m_done, m_total);
        },
        Qt::QueuedConnection);
}

void LongWork::ended()
{
    QThread* thread = m_thread;
    m_thread = nullptr;
    // Ensures the thread's run has fully returned before the thread object is scheduled for
    // deletion.
    thread->wait();
    // Deleted once its own finished() has been delivered everywhere.
    thread->deleteLater();
    m_cursorTimer->stop();
    m_cursor.reset();
    Q_EMIT finished();
}

} // namespace app
