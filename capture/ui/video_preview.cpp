#include "capture/ui/video_preview.h"

#include <QPainter>

#include "capture/frame_source.h"

namespace capture {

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
    // The frame as it came, scaled to the label; the full picture is made
    // only for a grab.
    if (!m_source.paintLatest(p, rect())) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    ++m_shown;
}

} // namespace capture
