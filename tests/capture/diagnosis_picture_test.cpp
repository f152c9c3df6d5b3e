/*
 * Tests fitPicture, which draws a picture scaled and centred on a white canvas, and ComposeCanvas,
 * which holds up to two diagnosis pictures side by side. Drops take encoded bytes or an image,
 * plus the drop x and the widget width, and x picks the half. The first drop is shown alone at its
 * own size. A later drop pairs with the current picture on the chosen half, and the oldest picture
 * is dropped. A double-click removes the half under x. setSingleDiagnosisPicture replaces both
 * pictures, and clearing empties the canvas while composed() stays a white image of full size.
 */
#include "capture/diagnosis_picture.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QImage solid(QColor colour, QSize size = {60, 40})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes as BMP in memory, so drops given bytes go through image decoding.
QByteArray bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Samples the centre pixel; a null image gives an invalid QColor, which never equals a real
// colour.
QColor colourOf(const QImage& image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(FitPicture, CentresAndScalesToTouchTwoSides)
{
    struct Case {
        QSize canvas, picture;
        QRect drawn; // where the picture lands; the rest is white
    };
    // Example: a 200x50 picture on a 100x50 canvas scales by 0.5 to 100x25 at top (50-25)/2 = 12.
    // In the last case 458x343 scales by 457/458 to 457x342 at top (358-342)/2 = 8.
    const Case cases[] = {
        {{100, 50}, {200, 50}, {0, 12, 100, 25}},  // wider: full width, centred vertically
        {{100, 50}, {20, 50}, {40, 0, 20, 50}},    // taller: full height, centred horizontally
        {{100, 50}, {10, 5}, {0, 0, 100, 50}},     // same aspect, scaled up
        {{457, 358}, {458, 343}, {0, 8, 457, 342}}, // the whole label in the half of the canvas
    };
    for (const Case& c : cases) {
        QImage canvas = solid(Qt::black, c.canvas);
        capture::fitPicture(canvas, solid(Qt::red, c.picture));
        // Shrinking by one pixel keeps the checks off edge pixels that scaling may blend.
        const QRect inner = c.drawn.adjusted(1, 1, -1, -1);
        EXPECT_EQ(canvas.pixelColor(inner.topLeft()), QColor(Qt::red));
        EXPECT_EQ(canvas.pixelColor(inner.bottomRight()), QColor(Qt::red));
        if (c.drawn.top() > 0) {
            EXPECT_EQ(canvas.pixelColor(c.drawn.left(), c.drawn.top() - 1), QColor(Qt::white));
        }
        if (c.drawn.left() > 0) {
            EXPECT_EQ(canvas.pixelColor(c.drawn.left() - 1, c.drawn.top()), QColor(Qt::white));
        }
        if (c.drawn.bottom() < c.canvas.height() - 1) {
            // QRect bottom() is top+height-1, so bottom()+2 checks white one row below the first
            // row past the drawn area, allowing one row of slack.
            EXPECT_EQ(canvas.pixelColor(c.drawn.left(), c.drawn.bottom() + 2), QColor(Qt::white));
        }
    }
}

class DiagnosisPicture : public ::testing::Test {
protected:
    // kLeft (100) and kRight (400) fall either side of the widget midpoint 236.
    static constexpr int kCanvasWidth = 472;
    static constexpr int kLeft = 100, kRight = 400;
    // Sizes of the compact layout for a whole-label grab in video-box mode.
    capture::ComposeCanvas canvas{{918, 358}, {457, 358}};
    const QImage a = solid(Qt::red), b = solid(Qt::green), c = solid(Qt::blue);

    // x = 228 and x = 690 at the centre row 179 lie well inside the left and right halves of the
    // 918-wide composition.
    QColor leftHalf() const { return canvas.composed().pixelColor(228, 179); }
    QColor rightHalf() const { return canvas.composed().pixelColor(918 - 228, 179); }
};

TEST_F(DiagnosisPicture, DropsLandOnTheirHalf)
{
    ASSERT_TRUE(canvas.dropOnDiagnosis(bmp(a), kRight, kCanvasWidth));
    EXPECT_EQ(canvas.arrangement(), capture::ComposeCanvas::Arrangement::Single);
    EXPECT_EQ(colourOf(canvas.displayed()), QColor(Qt::red));
    EXPECT_EQ(canvas.displayed().size(), a.size()) << "a single picture is shown as it is";
    EXPECT_EQ(colourOf(canvas.composed()), QColor(Qt::red));

    // A second drop at the right puts it right and the earlier picture left, and the display grows
    // to the full composed size.
    ASSERT_TRUE(canvas.dropOnDiagnosis(bmp(b), kRight, kCanvasWidth));
    EXPECT_EQ(canvas.arrangement(), capture::ComposeCanvas::Arrangement::PreviousLeft);
    EXPECT_EQ(leftHalf(), QColor(Qt::red));
    EXPECT_EQ(rightHalf(), QColor(Qt::green));
    EXPECT_EQ(canvas.displayed().size(), QSize(918, 358));

    // A third drop at the left puts the new picture left; red is discarded and green becomes the
    // previous picture.
    ASSERT_TRUE(canvas.dropOnDiagnosis(bmp(c), kLeft, kCanvasWidth));
    EXPECT_EQ(canvas.arrangement(), capture::ComposeCanvas::Arrangement::CurrentLeft);
    EXPECT_EQ(leftHalf(), QColor(Qt::blue));
    EXPECT_EQ(rightHalf(), QColor(Qt::green));
    EXPECT_EQ(colourOf(canvas.previousPicture()), QColor(Qt::green));
}

TEST_F(DiagnosisPicture, DoubleClickRemovesOneHalf)
{
    struct Case {
        const char* what;
        int dropB; // where B was dropped after A
        int click;
        QColor left; // what remains, alone
    };
    // The widget midpoint 236 counts as the left half, so clicking it removes the left picture.
    const Case cases[] = {
        {"left of A-left/B-right", kRight, kLeft, Qt::green},
        {"right of A-left/B-right", kRight, kRight, Qt::red},
        {"left of B-left/A-right", kLeft, kLeft, Qt::red},
        {"right of B-left/A-right", kLeft, kRight, Qt::green},
        // The middle column belongs to the left half.
        {"middle of A-left/B-right", kRight, kCanvasWidth / 2, Qt::green},
        {"middle of B-left/A-right", kLeft, kCanvasWidth / 2, Qt::red},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        canvas.clearDiagnosisPicture();
        // These drops pass QImage directly rather than encoded bytes.
        canvas.dropOnDiagnosis(a, kRight, kCanvasWidth);
        canvas.dropOnDiagnosis(b, k.dropB, kCanvasWidth);
        canvas.removeDiagnosisHalf(k.click, kCanvasWidth);
        // Whichever picture survives becomes the current one and previous is cleared.
        EXPECT_TRUE(canvas.previousPicture().isNull());
        EXPECT_EQ(colourOf(canvas.currentPicture()), k.left);
        EXPECT_EQ(colourOf(canvas.displayed()), k.left) << "shown and stored agree";
        EXPECT_EQ(colourOf(canvas.composed()), k.left);
    }
}

TEST_F(DiagnosisPicture, DoubleClickOnASinglePictureAnywhereRemovesIt)
{
    // With one picture, x = 0, 236 and 471 each remove it.
    for (int x : {0, kCanvasWidth / 2, kCanvasWidth - 1}) {
        canvas.dropOnDiagnosis(a, kRight, kCanvasWidth);
        canvas.removeDiagnosisHalf(x, kCanvasWidth);
        EXPECT_TRUE(canvas.isEmpty());
        EXPECT_TRUE(canvas.displayed().isNull());
        EXPECT_EQ(colourOf(canvas.composed()), QColor(Qt::white));
    }
}

TEST_F(DiagnosisPicture, NotAPictureChangesNothing)
{
    canvas.dropOnDiagnosis(a, kRight, kCanvasWidth);
    canvas.dropOnDiagnosis(b, kRight, kCanvasWidth);
    // Bytes that do not decode return false and leave both halves, previous and current untouched.
    EXPECT_FALSE(canvas.dropOnDiagnosis(QByteArray("%PDF-1.4 not a picture"), kLeft, kCanvasWidth));
    EXPECT_EQ(leftHalf(), QColor(Qt::red));
    EXPECT_EQ(rightHalf(), QColor(Qt::green));
    EXPECT_EQ(colourOf(canvas.previousPicture()), QColor(Qt::red));
    EXPECT_EQ(colourOf(canvas.currentPicture()), QColor(Qt::green));
}

TEST_F(DiagnosisPicture, GrabForANewExaminationReplacesBothAndClearEmpties)
{
    canvas.dropOnDiagnosis(a, kRight, kCanvasWidth);
    canvas.dropOnDiagnosis(b, kRight, kCanvasWidth);
    // Replaces both pictures; the next drop pairs with this one as in a fresh two-picture layout.
    canvas.setSingleDiagnosisPicture(c);
    EXPECT_TRUE(canvas.previousPicture().isNull());
    EXPECT_EQ(colourOf(canvas.displayed()), QColor(Qt::blue));
    EXPECT_EQ(colourOf(canvas.composed()), QColor(Qt::blue));
    // The next drop pairs with the grabbed picture.
    canvas.dropOnDiagnosis(a, kLeft, kCanvasWidth);
    EXPECT_EQ(leftHalf(), QColor(Qt::red));
    EXPECT_EQ(rightHalf(), QColor(Qt::blue));

    canvas.clearDiagnosisPicture();
    EXPECT_TRUE(canvas.isEmpty());
    EXPECT_TRUE(canvas.displayed().isNull());
    EXPECT_EQ(colourOf(canvas.composed()), QColor(Qt::white));
    // The cleared composition keeps the full 918x358 size, filled white.
    EXPECT_EQ(canvas.composed().size(), QSize(918, 358));
}

} // namespace
