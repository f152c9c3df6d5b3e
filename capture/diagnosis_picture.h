#pragma once
// The diagnosis picture: one or two pictures side by side, composed at full
// resolution on the ComposeCanvas, which filing and printing take as the
// picture of the record. The visible diagnosis canvas shows displayed().

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace capture {

// Fills the canvas white and draws the picture into it, scaled up or down to
// touch two opposite sides, centred on the other axis.
void fitPicture(QImage& canvas, const QImage& picture);

class ComposeCanvas {
public:
    enum class Arrangement { Single = -1, PreviousLeft = 0, CurrentLeft = 1 };

    // The canvas sizes come from the canvas arithmetic of the grab; the
    // pictures shown are composed again at new sizes.
    ComposeCanvas(QSize compose, QSize merge);
    void setCanvasSizes(QSize compose, QSize merge);

    // A picture dropped at x on a diagnosis canvas `canvasWidth` wide: it lands
    // on the half it was dropped on and the picture shown before moves to the
    // other half. Bytes that are not a picture change nothing (false).
    bool dropOnDiagnosis(const QByteArray& pictureBytes, int canvasX, int canvasWidth);
    bool dropOnDiagnosis(const QImage& picture, int canvasX, int canvasWidth);

    // The grab for a new examination: this picture alone.
    void setSingleDiagnosisPicture(const QImage& picture);
    void clearDiagnosisPicture();

    // A double click at x on a diagnosis canvas `canvasWidth` wide removes the
    // picture of that half, or the single picture wherever it is clicked. The
    // middle column counts as the left half.
    void removeDiagnosisHalf(int canvasX, int canvasWidth);

    const QImage& composed() const { return m_compose; }
    // A copy of the composed picture for filing and printing; null when no
    // picture is shown.
    QImage image() const { return isEmpty() ? QImage() : m_compose.copy(); }
    // What the diagnosis canvas shows: the single picture as it is, the
    // composed canvas for two, nothing when empty.
    QImage displayed() const { return m_displayed; }
    const QImage& previousPicture() const { return m_previous; }
    const QImage& currentPicture() const { return m_current; }
    Arrangement arrangement() const { return m_arrangement; }
    bool isEmpty() const { return m_current.isNull() && m_previous.isNull(); }

private:
    void blank();
    void composePair(const QImage& left, const QImage& right);

    QImage m_compose;
    QImage m_merge;
    QImage m_previous;
    QImage m_current;
    QImage m_displayed;
    Arrangement m_arrangement = Arrangement::Single;
};

} // namespace capture
