/*
 * Turns media-library video frames into QImages in two ways: a full-size picture and a stretched,
 * nearest-pixel preview. The full conversion copies the mapped bytes straight when the pixel
 * layout already matches a QImage format on a little-endian host and the frame is plainly
 * oriented; otherwise it uses QVideoFrame::toImage. The preview samples only the pixels it shows,
 * for packed RGB formats and for NV12, NV21, YUYV, UYVY and YUV420P through a fixed-point Y'CbCr
 * converter, and otherwise scales the full conversion. VideoFrameHolder keeps the newest frame and
 * builds each conversion lazily in mutable caches; keep and forget invalidate those caches.
 */
#include "capture/media/video_frame.h"

#include <QPainter>
#include <QVideoFrameFormat>

#include <algorithm>
#include <vector>

namespace capture {

namespace {

QImage::Format directImageFormat(QVideoFrameFormat::PixelFormat f)
{
    // ARGB32 and RGB32 are word-ordered formats whose bytes lie as B,G,R,A only on little-endian
    // hosts. Big-endian hosts therefore get no direct format and take the library conversion.
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return QImage::Format_Invalid;
    switch (f) {
    case QVideoFrameFormat::Format_BGRA8888: return QImage::Format_ARGB32;
    case QVideoFrameFormat::Format_BGRX8888: return QImage::Format_RGB32;
    case QVideoFrameFormat::Format_RGBA8888: return QImage::Format_RGBA8888;
    case QVideoFrameFormat::Format_RGBX8888: return QImage::Format_RGBX8888;
    default: return QImage::Format_Invalid;
    }
}

bool plainOrientation(const QVideoFrame& frame)
{
    // The bytes are used as they lie, so any flip, mirror or rotation must go through the
    // library's conversion instead.
    return frame.surfaceFormat().scanLineDirection() == QVideoFrameFormat::TopToBottom && !frame.mirrored()
           && frame.rotationAngle() == QVideoFrame::Rotation0;
}

// Y'CbCr to RGB in 16.16 fixed point, for the frame's colour space and range.
struct YuvToRgb {
    int yScale, yOffset, rv, gu, gv, bu;
    explicit YuvToRgb(const QVideoFrameFormat& f)
    {
        const bool full = f.colorRange() == QVideoFrameFormat::ColorRange_Full;
        // When the colour space is undefined, it is guessed from the height: frames taller than
        // 576 lines use BT.709 coefficients, and the rest use BT.601.
        const bool bt709 = f.colorSpace() == QVideoFrameFormat::ColorSpace_BT709
                           || (f.colorSpace() == QVideoFrameFormat::ColorSpace_Undefined && f.frameHeight() > 576);
        // Limited range spreads luma 16..235 and chroma 16..240 over 0..255, hence the scales
        // 255/219 and 255/224.
        const double ys = full ? 1.0 : 255.0 / 219.0, cs = full ? 1.0 : 255.0 / 224.0;
        const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1.0 - kr - kb;
        yScale = int(ys * 65536);
        yOffset = full ? 0 : 16;
        // For BT.601 limited range, rv = 2*(1-0.299)*(255/224)*65536 ≈ 104597, which is about
        // 1.596 in 16.16 fixed point.
        rv = int(2 * (1 - kr) * cs * 65536);
        bu = int(2 * (1 - kb) * cs * 65536);
        // The green channel subtracts weighted chroma. For BT.601 full range, gu ≈
        // 2*0.886*0.114/0.587 ≈ 0.344, stored as about 22550.
        gu = int(2 * (1 - kb) * kb / kg * cs * 65536);
        gv = int(2 * (1 - kr) * kr / kg * cs * 65536);
    }
    QRgb operator()(int y, int u, int v) const
    {
        // Neutral chroma (u = v = 128) cancels every chroma term, so all three channels equal (y -
        // yOffset)*yScale; limited-range y = 16 gives black.
        const int c = (y - yOffset) * yScale;
        u -= 128;
        v -= 128;
        // The shift drops the 16 fraction bits, and the clamp folds out-of-gamut results back into
        // 0..255.
        const auto clamp = [](int x) { return std::clamp(x >> 16, 0, 255); };
        return qRgb(clamp(c + rv * v), clamp(c - gu * u - gv * v), clamp(c + bu * u));
    }
};

} // namespace

QImage videoFrameToImage(const QVideoFrame& source)
{
    // Mapping needs a non-const frame, so a local frame is taken from the const reference.
    QVideoFrame frame = source;
    if (!frame.isValid())
        return {};
    const QImage::Format direct = directImageFormat(frame.pixelFormat());
    if (direct != QImage::Format_Invalid && plainOrientation(frame) && frame.map(QVideoFrame::ReadOnly)) {
        // copy() detaches the image from the mapped bytes, which are no longer valid after unmap.
        const QImage image = QImage(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0), direct).copy();
        frame.unmap();
        // A null image, or a failed map, falls through to the library conversion.
        if (!image.isNull())
            return image;
    }
    return frame.toImage();
}

QImage videoFramePreview(const QVideoFrame& source, const QSize& size)
{
    QVideoFrame frame = source;
    if (!frame.isValid() || size.isEmpty())
        return {};
    const auto pf = frame.pixelFormat();
    const bool yuv = pf == QVideoFrameFormat::Format_NV12 || pf == QVideoFrameFormat::Format_NV21
                     || pf == QVideoFrameFormat::Format_YUYV || pf == QVideoFrameFormat::Format_UYVY
                     || pf == QVideoFrameFormat::Format_YUV420P;
    const QImage::Format direct = directImageFormat(pf);
    // Unhandled formats, non-plain orientation and a failed map all fall back to the full
    // conversion, stretched with scaled()'s defaults (aspect ignored, fast transform).
    if ((direct == QImage::Format_Invalid && !yuv) || !plainOrientation(frame) || !frame.map(QVideoFrame::ReadOnly))
        return videoFrameToImage(frame).scaled(size);
    const int w = size.width(), h = size.height(), fw = frame.width(), fh = frame.height();
    // The source column and row of each preview pixel, as a stretched
    // drawing picks them.
    std::vector<int> xs(size_t(w), 0), ys(size_t(h), 0);
    for (int x = 0; x < w; ++x)
        xs[size_t(x)] = std::min(fw - 1, int((x + 0.5) * fw / w));
    for (int y = 0; y < h; ++y)
        ys[size_t(y)] = std::min(fh - 1, int((y + 0.5) * fh / h));
    QImage out(size, QImage::Format_RGB32);
    if (direct != QImage::Format_Invalid) {
        const QImage whole(frame.bits(0), fw, fh, frame.bytesPerLine(0), direct);
        // ARGB32 and RGB32 lie in memory as B,G,R,X, so the bytes are swapped; RGBA8888 and
        // RGBX8888 lie as R,G,B. Alpha is dropped either way.
        const bool bgr = direct == QImage::Format_ARGB32 || direct == QImage::Format_RGB32;
        for (int y = 0; y < h; ++y) {
            const uchar* line = whole.constScanLine(ys[size_t(y)]);
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const uchar* p = line + 4 * xs[size_t(x)];
                o[x] = bgr ? qRgb(p[2], p[1], p[0]) : qRgb(p[0], p[1], p[2]);
            }
        }
        // The unmap must come after the loop because `whole` reads straight from the mapped bytes.
        frame.unmap();
        return out;
    }
    const YuvToRgb rgb(frame.surfaceFormat());
    const uchar* p0 = frame.bits(0);
    const int s0 = frame.bytesPerLine(0);
    for (int y = 0; y < h; ++y) {
        const int sy = ys[size_t(y)];
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        switch (pf) {
        case QVideoFrameFormat::Format_NV12:
        case QVideoFrameFormat::Format_NV21: {
            const uchar* yl = p0 + qsizetype(sy) * s0;
            // In 4:2:0 formats one chroma row serves two luma rows, hence sy / 2.
            const uchar* cl = frame.bits(1) + qsizetype(sy / 2) * frame.bytesPerLine(1);
            const bool nv12 = pf == QVideoFrameFormat::Format_NV12;
            for (int x = 0; x < w; ++x) {
                const int sx = xs[size_t(x)];
                // Each interleaved chroma pair serves two columns. NV12 stores Cb first and NV21
                // stores Cr first.
                const uchar* c = cl + (sx / 2) * 2;
                o[x] = rgb(yl[sx], nv12 ? c[0] : c[1], nv12 ? c[1] : c[0]);
            }
            break;
        }
        case QVideoFrameFormat::Format_YUV420P: {
            const uchar* yl = p0 + qsizetype(sy) * s0;
            const uchar* ul = frame.bits(1) + qsizetype(sy / 2) * frame.bytesPerLine(1);
            const uchar* vl = frame.bits(2) + qsizetype(sy / 2) * frame.bytesPerLine(2);
            for (int x = 0; x < w; ++x) {
                const int sx = xs[size_t(x)];
                // The planar chroma planes are half width, so both are indexed by sx / 2.
                o[x] = rgb(yl[sx], ul[sx / 2], vl[sx / 2]);
            }
            break;
        }
        default: { // YUYV, UYVY: two pixels in four bytes
            const uchar* l = p0 + qsizetype(sy) * s0;
            const bool yuyv = pf == QVideoFrameFormat::Format_YUYV;
            for (int x = 0; x < w; ++x) {
                const int sx = xs[size_t(x)];
                const uchar* q = l + (sx / 2) * 4;
                // A four-byte group is Y0 U Y1 V for YUYV and U Y0 V Y1 for UYVY; sx % 2 picks the
                // luma. For sx = 5, the group starts at byte 8, and YUYV luma is q[2].
                const int luma = yuyv ? q[(sx % 2) * 2] : q[1 + (sx % 2) * 2];
                o[x] = yuyv ? rgb(luma, q[1], q[3]) : rgb(luma, q[0], q[2]);
            }
            break;
        }
        }
    }
    frame.unmap();
    return out;
}

void VideoFrameHolder::keep(const QVideoFrame& frame)
{
    m_frame = frame;
    // A new frame only marks both caches stale; nothing is converted until asked for.
    m_convertedValid = false;
    m_previewValid = false;
}

void VideoFrameHolder::forget()
{
    m_frame = {};
    // The images are dropped as well as marked stale, so their memory goes with the frame.
    m_converted = m_preview = QImage();
    m_convertedValid = m_previewValid = false;
}

QImage VideoFrameHolder::latestFrame() const
{
    // The conversion runs at most once per kept frame. An empty holder caches a null image,
    // because an invalid frame converts to {}.
    if (!m_convertedValid) {
        m_converted = videoFrameToImage(m_frame);
        m_convertedValid = true;
    }
    return m_converted;
}

bool VideoFrameHolder::paintLatest(QPainter& painter, const QRect& target) const
{
    if (!m_frame.isValid())
        return false;
    // The preview is rebuilt after a new frame or when the target size changes; repaints at the
    // same size reuse it.
    if (!m_previewValid || m_preview.size() != target.size()) {
        m_preview = videoFramePreview(m_frame, target.size());
        m_previewValid = true;
    }
    // A null preview, for example for an empty target, paints nothing and reports false.
    if (m_preview.isNull())
        return false;
    // The preview is already the target's size, so it is drawn unscaled at the corner.
    painter.drawImage(target.topLeft(), m_preview);
    return true;
}

} // namespace capture
