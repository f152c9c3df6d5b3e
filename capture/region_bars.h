#pragma once
// The four blue bars of the region editor: where a bar may be dragged and
// what the region becomes. Pure arithmetic in the bars' parent coordinates,
// with (Ox, Oy) the video label's origin there.

#include <QPoint>
#include <QRect>

namespace capture {

enum class RegionBar { Left, Top, Right, Bottom };

struct RegionDrag {
    RegionBar bar = RegionBar::Left;
    int startPosition = 0; // the bar's left (side bars) or top at the press
    int extentAtPress = 0; // W (side bars) or H at the press
};

struct RegionBarMove {
    int position = 0; // the bar's new left or top
    QRect region;     // L, T, W, H in video-label pixels
};

// The bar's position for a region: the bars touch the region from outside.
int regionBarPosition(RegionBar bar, const QRect& region, QPoint origin);

// A mouse move of `mouseDelta` pixels since the press, with the region as it
// stands: the bar is clamped so that the region keeps at least 15 pixels each
// way and stays inside the 458 x 343 label.
RegionBarMove dragRegionBar(const RegionDrag& drag, const QRect& region, QPoint origin, int mouseDelta);

// The region values a released bar saves: left also saves the width, top also
// the height; right only the width, bottom only the height.
struct RegionValuesSaved {
    bool left = false, width = false, top = false, height = false;
};
RegionValuesSaved regionValuesSavedOnRelease(RegionBar bar);

} // namespace capture
