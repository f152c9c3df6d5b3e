/*
 * Computes the grab canvases with integer arithmetic and cuts the capture region out of a frame.
 * probeFrameSize picks the frame canvas, recomputeCanvasSizes scales the region to it and derives
 * the diagnosis canvases, and grabPicture chains grabSource with cutRegion.
 */
#include "capture/canvas_sizes.h"

namespace capture {

namespace {

// a * b / c truncated toward zero, without the rounding of a double ratio.
int mulDiv(qint64 a, qint64 b, qint64 c)
{
    // The 64-bit product avoids overflow, and a zero divisor gives 0 instead of a division fault.
    return c == 0 ? 0 : int(a * b / c);
}

} // namespace

QSize probeFrameSize(CaptureMode mode, bool videoRunning, QSize probedFrame, QSize label)
{
    if (mode == CaptureMode::Card && videoRunning && !probedFrame.isEmpty())
        return probedFrame;
    return label;
}

CanvasSizes recomputeCanvasSizes(QSize frameCanvas, const QRect& region, QSize diagnosisCanvas, QSize label)
{
    CanvasSizes s;
    s.frame = frameCanvas;
    // Example: a 1920 x 1080 frame and a 380 x 300 region on the 458 x 343 label give a crop of
    // 1920*380/458 = 1593 by 1080*300/343 = 944.
    const int cw = mulDiv(frameCanvas.width(), region.width(), label.width());
    const int chCrop = mulDiv(frameCanvas.height(), region.height(), label.height());
    s.crop = QSize(cw, chCrop);

    const int dw = diagnosisCanvas.width();
    const int dh = diagnosisCanvas.height();
    // With a 472 x 184 diagnosis canvas, f = (472-2)/2 = 235.
    const int f = (dw - 2) / 2;
    int ch = chCrop;
    // A cut-out relatively wider than one half of the diagnosis canvas is
    // given a taller half, so that it fits whole.
    if (qint64(ch) * f < qint64(cw) * dh)
        ch = mulDiv(cw, dh, f);
    // Continuing: 944*235 < 1593*184, so ch = 1593*184/235 = 1247, merge is 1247*235/184 = 1592
    // wide, and compose is 472*1247/184 = 3198 wide.
    const int m = mulDiv(ch, f, dh);
    s.compose = QSize(mulDiv(dw, ch, dh), ch);
    s.merge = QSize(m, ch);
    return s;
}

QImage grabSource(CaptureMode mode, const QImage& deviceFrame, QSize label)
{
    // Card frames and null frames pass through unchanged; video-box frames are stretched to the
    // label, ignoring the aspect ratio.
    if (mode == CaptureMode::Card || deviceFrame.isNull())
        return deviceFrame;
    return deviceFrame.scaled(label, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage cutRegion(const QImage& source, const CanvasSizes& sizes, const QRect& region, QSize label)
{
    if (source.isNull() || sizes.crop.isEmpty())
        return {};
    const QImage frame = source.size() == sizes.frame
        ? source
        : source.scaled(sizes.frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int x = mulDiv(sizes.frame.width(), region.left(), label.width());
    const int y = mulDiv(sizes.frame.height(), region.top(), label.height());
    return frame.copy(QRect(QPoint(x, y), sizes.crop));
}

QImage grabPicture(CaptureMode mode, const QImage& deviceFrame, const CanvasSizes& sizes, const QRect& region, QSize label)
{
    return cutRegion(grabSource(mode, deviceFrame, label), sizes, region, label);
}

} // namespace capture
