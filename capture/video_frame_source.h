#pragma once
// A frame source fed with the media library's video frames (a camera or
// capture card, or a test source of a given pixel format). The newest frame
// is kept as it came: the preview paints it scaled to the video label
// straight from the frame's mapped bytes, and only a grab converts it into a
// full picture.

#include <QVideoFrame>

#include "capture/frame_source.h"

// A device frame as a picture. Frames whose bytes already are a picture
// format (BGRA, BGRX, RGBA, RGBX) are copied straight; the others go through
// the media library's conversion.
QImage videoFrameToImage(const QVideoFrame& frame);

// The frame scaled to size (stretched, nearest pixel) for the preview:
// picture formats are scaled from their bytes, NV12, NV21, YUYV, UYVY and
// YUV420P converted only at the pixels the preview shows; other formats go
// through the full conversion. Null for an invalid frame.
QImage videoFramePreview(const QVideoFrame& frame, const QSize& size);

class VideoFrameSource : public FrameSource {
    Q_OBJECT
public:
    using FrameSource::FrameSource;

    QImage latestFrame() const override;
    bool paintLatest(QPainter& painter, const QRect& target) const override;

protected:
    // A new frame from the device.
    void receiveFrame(const QVideoFrame& frame);
    void forgetFrame();

private:
    QVideoFrame m_lastFrame;
    mutable QImage m_converted;
    mutable bool m_convertedValid = false;
    mutable QImage m_preview;
    mutable bool m_previewValid = false;
};
