#pragma once
// Device frames of the media library as pictures. The newest frame is kept
// as it came: the preview paints it scaled to the video label straight from
// the frame's mapped bytes, and only a grab converts it into a full picture.

#include <QImage>
#include <QVideoFrame>

class QPainter;
class QRect;

namespace capture {

// A device frame as a picture. Frames whose bytes already are a picture
// format (BGRA, BGRX, RGBA, RGBX) are copied straight; the others go through
// the media library's conversion.
QImage videoFrameToImage(const QVideoFrame& frame);

// The frame scaled to size (stretched, nearest pixel) for the preview:
// picture formats are scaled from their bytes, NV12, NV21, YUYV, UYVY and
// YUV420P converted only at the pixels the preview shows; other formats go
// through the full conversion. Null for an invalid frame.
QImage videoFramePreview(const QVideoFrame& frame, const QSize& size);

// The newest frame of a device, with its conversions made once each.
class VideoFrameHolder {
public:
    void keep(const QVideoFrame& frame);
    void forget();
    bool isEmpty() const { return !m_frame.isValid(); }
    QImage latestFrame() const;
    // Paints the frame stretched over target; false before the first.
    bool paintLatest(QPainter& painter, const QRect& target) const;

private:
    QVideoFrame m_frame;
    mutable QImage m_converted;
    mutable bool m_convertedValid = false;
    mutable QImage m_preview;
    mutable bool m_previewValid = false;
};

} // namespace capture
