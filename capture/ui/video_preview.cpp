#include "capture/ui/video_preview.h"

#include <QPainter>

#include "capture/frame_source.h"

VideoPreview::VideoPreview(FrameSource& source, QWidget* parent)
    : QLabel(parent)
    , m_source(source)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A repaint is only asked for; several frames arriving before the next
    // paint are shown as one, so a slow paint never queues up frames.
    connect(&source, &FrameSource::frameArrived, this, [this] { update(); });
}

void VideoPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage frame = m_source.latestFrame();
    if (frame.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(rect(), frame);
    ++m_shown;
}
