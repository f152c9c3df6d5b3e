/*
 * Fixes as plain numbers the arithmetic of the capture canvases and of the region editor's bars.
 * probeFrameSize picks the frame canvas from the mode, whether video runs and the device frame.
 * recomputeCanvasSizes derives the crop, merge and compose sizes from that frame, the region on
 * the 458 × 343 label and the diagnosis box size, and grabPicture and cutRegion then cut pixels to
 * those sizes. coordinateFrame colours each pixel by its position, so comparing two corners shows
 * which part of a frame was cut. The region-bar tests cover where the bars sit around a region,
 * how a drag is clamped and which values a release saves.
 */
#include "capture/canvas_sizes.h"
#include "capture/region_bars.h"

#include <gtest/gtest.h>

namespace {

// Diagnosis box sizes of the compact and wide layouts.
constexpr QSize kCompact(472, 184);
constexpr QSize kWide(592, 231);

TEST(CanvasSizes, FrameCanvasFollowsModeAndVideo)
{
    // Only a card with video running and a non-empty frame uses the device's size; video-box mode,
    // no video and an empty frame all fall back to the label's 458 × 343.
    EXPECT_EQ(capture::probeFrameSize(capture::CaptureMode::Card, true, QSize(720, 576)), QSize(720, 576));
    EXPECT_EQ(capture::probeFrameSize(capture::CaptureMode::VideoBox, true, QSize(720, 576)), QSize(458, 343));
    EXPECT_EQ(capture::probeFrameSize(capture::CaptureMode::Card, false, QSize(720, 576)), QSize(458, 343));
    EXPECT_EQ(capture::probeFrameSize(capture::CaptureMode::Card, true, QSize()), QSize(458, 343)); // no frame yet
}

TEST(CanvasSizes, Table)
{
    struct Case {
        const char* what;
        QSize frame;
        QRect region;
        QSize diagnosis;
        QSize crop, merge, compose;
    };
    const Case cases[] = {
        // The whole label in video-box mode: wider than half the canvas, so
        // the half is made taller (458 * 184 / 235 = 358).
        {"video box, whole label, compact", {458, 343}, {0, 0, 458, 343}, kCompact, {458, 343}, {457, 358}, {918, 358}},
        // Relatively taller than half the canvas: the half keeps the cut-out's height.
        {"card 720x576, whole label, compact", {720, 576}, {0, 0, 458, 343}, kCompact, {720, 576}, {735, 576}, {1477, 576}},
        {"card 720x576, 229x171 region", {720, 576}, {0, 0, 229, 171}, kCompact, {360, 287}, {366, 287}, {736, 287}},
        {"tall narrow region", {720, 576}, {100, 0, 100, 343}, kCompact, {157, 576}, {735, 576}, {1477, 576}},
        {"wide layout", {1920, 1080}, {0, 0, 458, 343}, kWide, {1920, 1080}, {1919, 1503}, {3851, 1503}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const capture::CanvasSizes s = capture::recomputeCanvasSizes(c.frame, c.region, c.diagnosis);
        EXPECT_EQ(s.frame, c.frame);
        EXPECT_EQ(s.crop, c.crop);
        EXPECT_EQ(s.merge, c.merge);
        EXPECT_EQ(s.compose, c.compose);
    }
}

// A frame whose pixel colour tells where it came from.
QImage coordinateFrame(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // Red is x mod 256 and green is y mod 256; blue puts x / 256 in its high four bits and y / 256
    // in its low four, so every pixel of a frame up to 4096 pixels each way has its own colour.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

TEST(CanvasSizes, CardCutsTheRegionFromTheDeviceFrame)
{
    const QImage frame = coordinateFrame({720, 576});
    struct Case {
        QRect region;
        QSize size;
        QPoint origin; // in frame pixels
    };
    const Case cases[] = {
        {{0, 0, 458, 343}, {720, 576}, {0, 0}},
        {{0, 0, 229, 171}, {360, 287}, {0, 0}},
        {{229, 171, 229, 172}, {360, 288}, {360, 287}},
    };
    for (const Case& c : cases) {
        const capture::CanvasSizes s = capture::recomputeCanvasSizes(frame.size(), c.region, kCompact);
        const QImage cut = capture::grabPicture(capture::CaptureMode::Card, frame, s, c.region);
        ASSERT_EQ(cut.size(), c.size);
        // Matching the first and last pixels against the frame shows both where the cut starts and
        // that it was not rescaled.
        EXPECT_EQ(cut.pixel(0, 0), frame.pixel(c.origin));
        EXPECT_EQ(cut.pixel(cut.width() - 1, cut.height() - 1),
                  frame.pixel(c.origin + QPoint(c.size.width() - 1, c.size.height() - 1)));
    }
}

TEST(CanvasSizes, VideoBoxCutsFromThePreviewAtLabelSize)
{
    const QImage frame = coordinateFrame({1920, 1080});
    const QRect region(0, 0, 458, 343);
    const capture::CanvasSizes s = capture::recomputeCanvasSizes(capture::probeFrameSize(capture::CaptureMode::VideoBox, true, frame.size()), region, kCompact);
    // In video-box mode the cut has the label's size, even from a 1920 × 1080 frame.
    EXPECT_EQ(capture::grabPicture(capture::CaptureMode::VideoBox, frame, s, region).size(), QSize(458, 343));
}

TEST(CanvasSizes, FrameOfAnotherSizeIsStretchedToTheProbedCanvas)
{
    // The device changed its format after the last probe: the cut still has
    // the canvas's size.
    const QRect region(0, 0, 229, 171);
    const capture::CanvasSizes s = capture::recomputeCanvasSizes({720, 576}, region, kCompact);
    // The sizes were worked out for 720 × 576; a 1280 × 720 frame still gives a 360 × 287 cut, and
    // an empty frame gives a null image.
    EXPECT_EQ(capture::cutRegion(coordinateFrame({1280, 720}), s, region).size(), QSize(360, 287));
    EXPECT_TRUE(capture::cutRegion(QImage(), s, region).isNull());
}

TEST(RegionBars, BarsTouchTheRegionFromOutside)
{
    const QPoint compact(11, 42);
    const QRect r(10, 20, 100, 200);
    // Left and top bars end five pixels before the region's edge, and right and bottom bars start
    // right after it: 11 + 10 − 5 = 16, 11 + 10 + 100 = 121, 42 + 20 − 5 = 57, 42 + 20 + 200 =
    // 262.
    EXPECT_EQ(capture::regionBarPosition(capture::RegionBar::Left, r, compact), 16);
    EXPECT_EQ(capture::regionBarPosition(capture::RegionBar::Right, r, compact), 121);
    EXPECT_EQ(capture::regionBarPosition(capture::RegionBar::Top, r, compact), 57);
    EXPECT_EQ(capture::regionBarPosition(capture::RegionBar::Bottom, r, compact), 262);
}

TEST(RegionBars, DragClamps)
{
    const QPoint compact(11, 42);
    const QPoint wide(38, 14);
    struct Case {
        const char* what;
        QPoint origin;
        capture::RegionBar bar;
        QRect region;
        int delta;
        int position;
        QRect result;
    };
    const QRect full(0, 0, 458, 343);
    const QRect mid(100, 50, 200, 150);
    // A drag keeps the region inside 458 × 343 and at least 15 wide and high, and the expected
    // position follows the bar rule above. For example, the left bar pushed right ends at L 443
    // and W 15, at position 11 + 443 − 5 = 449.
    const Case cases[] = {
        {"left bar right until W is 15", compact, capture::RegionBar::Left, full, 1000, 449, {443, 0, 15, 343}},
        {"left bar left stops at L = 0", compact, capture::RegionBar::Left, mid, -500, 6, {0, 50, 300, 150}},
        {"left bar a little", compact, capture::RegionBar::Left, mid, 7, 113, {107, 50, 193, 150}},
        {"right bar cannot pass 458", compact, capture::RegionBar::Right, mid, 500, 469, {100, 50, 358, 150}},
        {"right bar left until W is 15", compact, capture::RegionBar::Right, mid, -500, 126, {100, 50, 15, 150}},
        {"top bar down until H is 15", compact, capture::RegionBar::Top, mid, 500, 222, {100, 185, 200, 15}},
        {"top bar up stops at T = 0", compact, capture::RegionBar::Top, mid, -500, 37, {100, 0, 200, 200}},
        {"bottom bar cannot pass 343", compact, capture::RegionBar::Bottom, mid, 500, 385, {100, 50, 200, 293}},
        {"bottom bar up until H is 15", compact, capture::RegionBar::Bottom, mid, -500, 107, {100, 50, 200, 15}},
        {"wide left bar stops at 33", wide, capture::RegionBar::Left, mid, -500, 33, {0, 50, 300, 150}},
        {"wide right bar stops at 496", wide, capture::RegionBar::Right, mid, 500, 496, {100, 50, 358, 150}},
        {"wide top bar stops at T + H - 6", wide, capture::RegionBar::Top, mid, 500, 194, {100, 185, 200, 15}},
        {"wide bottom bar stops at T + 29", wide, capture::RegionBar::Bottom, mid, -500, 79, {100, 50, 200, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool side = c.bar == capture::RegionBar::Left || c.bar == capture::RegionBar::Right;
        // The drag starts from the bar's current position and from the region's width for a side
        // bar or its height for the others.
        const capture::RegionDrag drag{c.bar, capture::regionBarPosition(c.bar, c.region, c.origin),
                              side ? c.region.width() : c.region.height()};
        const capture::RegionBarMove m = capture::dragRegionBar(drag, c.region, c.origin, c.delta);
        EXPECT_EQ(m.position, c.position);
        EXPECT_EQ(m.region, c.result);
    }
}

TEST(RegionBars, ReleasedBarSavesItsValues)
{
    // A left or top bar moves an edge and also changes the extent, so it saves both; a right or
    // bottom bar changes only the width or the height.
    const capture::RegionValuesSaved left = capture::regionValuesSavedOnRelease(capture::RegionBar::Left);
    EXPECT_TRUE(left.left && left.width && !left.top && !left.height);
    const capture::RegionValuesSaved right = capture::regionValuesSavedOnRelease(capture::RegionBar::Right);
    EXPECT_TRUE(!right.left && right.width && !right.top && !right.height);
    const capture::RegionValuesSaved top = capture::regionValuesSavedOnRelease(capture::RegionBar::Top);
    EXPECT_TRUE(!top.left && !top.width && top.top && top.height);
    const capture::RegionValuesSaved bottom = capture::regionValuesSavedOnRelease(capture::RegionBar::Bottom);
    EXPECT_TRUE(!bottom.left && !bottom.width && !bottom.top && bottom.height);
}

} // namespace
