/*
 * Places the four bars around a rectangular region of the video label and moves them on a drag.
 * The bars lie outside the region: the left and top bars end where the region starts, and the
 * right and bottom bars start at its far edge. A drag takes the bar position recorded at the press
 * plus the mouse delta, clamps it, and rebuilds the region from the extent at the press, so
 * dragging a left or top bar keeps the opposite edge fixed. regionValuesSavedOnRelease tells which
 * stored values a released bar updates.
 */
#include "capture/region_bars.h"

#include "capture/canvas_sizes.h"

#include <algorithm>

namespace capture {

namespace {

constexpr int kBarThickness = 5;
constexpr int kMinimumExtent = 15;

// The upper bound is applied first, then the lower one.
int clampBar(int p, int low, int high)
{
    // When low exceeds high, low wins.
    return std::max(std::min(p, high), low);
}

} // namespace

int regionBarPosition(RegionBar bar, const QRect& r, QPoint o)
{
    switch (bar) {
    case RegionBar::Left: return o.x() + r.left() - kBarThickness;
    case RegionBar::Right: return o.x() + r.left() + r.width();
    case RegionBar::Top: return o.y() + r.top() - kBarThickness;
    case RegionBar::Bottom: return o.y() + r.top() + r.height();
    }
    return 0;
}

RegionBarMove dragRegionBar(const RegionDrag& drag, const QRect& region, QPoint o, int mouseDelta)
{
    const int L = region.left(), T = region.top(), W = region.width(), H = region.height();
    // With o.x = 10, L = 100 and W = 200, the left bar stops at 10+300-20 = 290, which gives a new
    // left of 285 and a width of 15. The lower bound puts the region's left at 0.
    const int gap = kMinimumExtent + kBarThickness;
    int p = drag.startPosition + mouseDelta;
    RegionBarMove m;
    m.region = region;
    switch (drag.bar) {
    case RegionBar::Left:
        p = clampBar(p, o.x() - kBarThickness, o.x() + L + W - gap);
        // The width shrinks by exactly as much as the bar moved right, so the right edge stays
        // where it was at the press.
        m.region = QRect(p + kBarThickness - o.x(), T, drag.extentAtPress - (p - drag.startPosition), H);
        break;
    case RegionBar::Top:
        p = clampBar(p, o.y() - kBarThickness, o.y() + T + H - gap);
        m.region = QRect(L, p + kBarThickness - o.y(), W, drag.extentAtPress - (p - drag.startPosition));
        break;
    case RegionBar::Right:
        // The right bar's left is the region's right edge: at least L + 15 inside the label, and
        // at most the label's right edge.
        p = clampBar(p, o.x() + L + kMinimumExtent, o.x() + app::kVideoLabelSize.width());
        m.region = QRect(L, T, drag.extentAtPress + (p - drag.startPosition), H);
        break;
    case RegionBar::Bottom:
        p = clampBar(p, o.y() + T + kMinimumExtent, o.y() + app::kVideoLabelSize.height());
        m.region = QRect(L, T, W, drag.extentAtPress + (p - drag.startPosition));
        break;
    }
    m.position = p;
    return m;
}

RegionValuesSaved regionValuesSavedOnRelease(RegionBar bar)
{
    switch (bar) {
    // Moving the left or top bar changes both the position and the extent; the far bars change
    // only the extent.
    case RegionBar::Left: return {true, true, false, false};
    case RegionBar::Top: return {false, false, true, true};
    case RegionBar::Right: return {false, true, false, false};
    case RegionBar::Bottom: return {false, false, false, true};
    }
    return {};
}

} // namespace capture
