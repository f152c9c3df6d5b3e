/*
 * Draws pictures letterboxed onto white canvases and keeps the diagnosis state: the current and
 * previous picture, which side each is on, the full-size composed canvas and what the visible
 * canvas shows. Each change first updates the pictures and the arrangement, then redraws
 * m_compose, using m_merge as the canvas of one half that is filled and copied for each side in
 * turn, and finally sets m_displayed.
 */
#include "capture/diagnosis_picture.h"

#include <QPainter>

namespace capture {

namespace {

QImage whiteCanvas(QSize size)
{
    // An empty size still gives a 1 x 1 canvas, so the canvases are never null and painting on
    // them always has a target.
    QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

void fitPicture(QImage& canvas, const QImage& picture)
{
    canvas.fill(Qt::white);
    if (picture.isNull() || canvas.isNull())
        return;
    // 64-bit values keep the cross products below from overflowing for large pictures.
    const qint64 iw = picture.width(), ih = picture.height();
    const qint64 cw = canvas.width(), ch = canvas.height();
    QRect target;
    // Compares the aspect ratios by cross-multiplying. Example: a 1920 x 1080 frame on a 472 x 184
    // canvas gives 353280 < 509760, so the height fills: w = 1920*184/1080 = 327 and x =
    // (472-327)/2 = 72.
    if (iw * ch >= cw * ih) {
        const int h = int(ih * cw / iw);
        target = QRect(0, int((ch - h) / 2), int(cw), h);
    } else {
        const int w = int(iw * ch / ih);
        target = QRect(int((cw - w) / 2), 0, w, int(ch));
    }
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
}

ComposeCanvas::ComposeCanvas(QSize compose, QSize merge)
{
    setCanvasSizes(compose, merge);
}

void ComposeCanvas::setCanvasSizes(QSize compose, QSize merge)
{
    // Unchanged sizes keep the canvases and what is drawn on them.
    if (!m_compose.isNull() && m_compose.size() == compose && m_merge.size() == merge)
        return;
    m_compose = whiteCanvas(compose);
    m_merge = whiteCanvas(merge);
    // The pictures shown stay: they are composed again at the new size, so
    // what filing takes matches what the diagnosis canvas shows.
    if (m_current.isNull())
        return;
    if (m_previous.isNull()) {
        fitPicture(m_compose, m_current);
        return;
    }
    const bool currentLeft = m_arrangement == Arrangement::CurrentLeft;
    // The stored arrangement decides which picture goes on the left, so a resize keeps each
    // picture on its side.
    composePair(currentLeft ? m_current : m_previous, currentLeft ? m_previous : m_current);
    m_displayed = m_compose;
}

void ComposeCanvas::composePair(const QImage& left, const QImage& right)
{
    m_compose.fill(Qt::white);
    QPainter p(&m_compose);
    fitPicture(m_merge, left);
    p.drawImage(0, 0, m_merge);
    fitPicture(m_merge, right);
    // The right picture is placed flush against the composed canvas's right edge.
    p.drawImage(m_compose.width() - m_merge.width(), 0, m_merge);
}

bool ComposeCanvas::dropOnDiagnosis(const QByteArray& pictureBytes, int canvasX, int canvasWidth)
{
    return dropOnDiagnosis(QImage::fromData(pictureBytes), canvasX, canvasWidth);
}

bool ComposeCanvas::dropOnDiagnosis(const QImage& picture, int canvasX, int canvasWidth)
{
    if (picture.isNull())
        return false;
    // Each drop pushes the shown picture to previous, so a third drop discards the oldest.
    m_previous = m_current;
    m_current = picture;
    if (m_previous.isNull()) {
        m_arrangement = Arrangement::Single;
        fitPicture(m_compose, m_current);
        m_displayed = m_current;
        return true;
    }
    // Example: on a canvas 472 wide, x = 236 is not > 236, so a drop there counts as the left
    // half.
    const bool rightHalf = canvasX > canvasWidth / 2;
    m_arrangement = rightHalf ? Arrangement::PreviousLeft : Arrangement::CurrentLeft;
    composePair(rightHalf ? m_previous : m_current, rightHalf ? m_current : m_previous);
    m_displayed = m_compose;
    return true;
}

void ComposeCanvas::setSingleDiagnosisPicture(const QImage& picture)
{
    m_previous = QImage();
    m_current = picture;
    m_displayed = picture;
    fitPicture(m_compose, picture);
}

void ComposeCanvas::blank()
{
    m_compose.fill(Qt::white);
    // The pictures stay; only the composed canvas is whitened and the display emptied.
    m_displayed = QImage();
}

void ComposeCanvas::clearDiagnosisPicture()
{
    m_previous = QImage();
    m_current = QImage();
    blank();
}

void ComposeCanvas::removeDiagnosisHalf(int canvasX, int canvasWidth)
{
    blank();
    if (m_previous.isNull()) {
        // A single picture is removed wherever it is clicked.
        m_current = QImage();
        return;
    }
    // The middle column belongs to the left half, so that a click there
    // removes one picture instead of blanking the display alone.
    const bool leftHalf = canvasX <= canvasWidth / 2;
    const bool leftIsPrevious = m_arrangement == Arrangement::PreviousLeft;
    // The previous picture goes when the clicked half is the side it sits on. Example: with
    // PreviousLeft, a right-half click removes the current picture, and the previous one becomes
    // current.
    const bool removesPrevious = leftHalf == leftIsPrevious;
    if (!removesPrevious)
        m_current = m_previous;
    m_previous = QImage();
    fitPicture(m_compose, m_current);
    m_displayed = m_current;
}

} // namespace capture
