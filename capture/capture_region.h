#pragma once
// The part of the video picture that is grabbed, and how frames are taken.
// Both are settings of the workstation; the region is corrected once at
// start so the settings file holds sound values from then on.

#include <QRect>

#include "app/video_label.h"

namespace app {
class SettingsFile;
}

namespace capture {

struct CaptureRegion {
    int left = 0;
    int width = app::kVideoLabelSize.width();
    int top = 0;
    int height = app::kVideoLabelSize.height();

    // Reads the region. A value beyond its bound (left or top below 0, width
    // or height beyond the video label) is replaced by the bound, which is written
    // back to the settings file.
    static CaptureRegion loadCorrected(app::SettingsFile& settings);

    QRect rect() const { return {left, top, width, height}; }
    static CaptureRegion fromRect(const QRect& r) { return {r.left(), r.width(), r.top(), r.height()}; }
};

// How a grab takes its frame: from the capture card at the device's
// resolution, or from the video box, the preview as shown on the video label.
enum class CaptureMode { Card, VideoBox };

// An empty stored value means the capture card; any other the video box.
CaptureMode loadCaptureMode(const app::SettingsFile& settings);

} // namespace capture
