/*
 * Runs the life cycle shared by every frame source. start() and stop() call the subclass's
 * startSource() and stopSource(), and the subclass reports back through frameDelivered() and
 * reportFailure(). A single-shot timer bounds the Starting state: when no frame arrives in time,
 * the source is stopped and marked Failed. stateChanged() fires only on a real change.
 */
#include "capture/frame_source.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace capture {

FrameSource::FrameSource(QObject* parent)
    : QObject(parent)
{
    m_firstFrameTimer.setSingleShot(true);
    connect(&m_firstFrameTimer, &QTimer::timeout, this, [this] {
        // The timeout may arrive after the first frame or a failure has already left Starting; it
        // is ignored then.
        if (m_state == State::Starting) {
            stopSource();
            reportFailure(u"视频设备没有送来画面"_s);
        }
    });
}

FrameSource::~FrameSource() = default;

void FrameSource::start()
{
    // A restart disconnects the old device first, so it stops delivering into the new session.
    if (m_state == State::Starting || m_state == State::Running)
        stopSource();
    m_reason.clear();
    m_frameSize = QSize();
    setState(State::Starting);
    // The timer is armed before startSource(), because a failure reported during that call stops
    // the timer; arming it afterwards would leave it running.
    m_firstFrameTimer.start(m_firstFrameTimeoutMs);
    startSource(); // may report a failure at once
}

void FrameSource::stop()
{
    m_firstFrameTimer.stop();
    if (m_state == State::Starting || m_state == State::Running) {
        stopSource();
        setState(State::Stopped);
    }
}

bool FrameSource::paintLatest(QPainter& painter, const QRect& target) const
{
    const QImage frame = latestFrame();
    if (frame.isNull())
        return false;
    painter.drawImage(target, frame);
    return true;
}

void FrameSource::frameDelivered(QSize size)
{
    // Only the first frame after a start sets the frame size and switches to Running. Frames that
    // arrive while Failed or Stopped emit nothing.
    if (m_state == State::Starting) {
        m_firstFrameTimer.stop();
        m_frameSize = size;
        setState(State::Running);
    }
    if (m_state == State::Running)
        Q_EMIT frameArrived();
}

void FrameSource::reportFailure(const QString& reason)
{
    if (m_state == State::Failed || m_state == State::Stopped)
        return; // a late error of a source already given up or stopped
    m_firstFrameTimer.stop();
    m_reason = reason;
    setState(State::Failed);
}

void FrameSource::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

} // namespace capture
