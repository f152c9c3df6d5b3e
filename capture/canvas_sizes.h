#pragma once
// The arithmetic of a grab: how large the hidden canvases are for a frame, a
// capture region and the diagnosis canvas, and the cut of the region out of
// a frame. Frames and pictures stay in memory.

#include <QImage>
#include <QRect>
#include <QSize>

#include "app/video_label.h"
#include "capture/capture_region.h"

namespace capture {

struct CanvasSizes {
    QSize frame;   // FrameCanvas: the device frame (card) or the video label (video box)
    QSize crop;    // CropCanvas: the region at frame resolution
    QSize merge;   // MergeCanvas: one half of the diagnosis picture
    QSize compose; // ComposeCanvas: the whole diagnosis picture
};

// The FrameCanvas size: the probed device frame in card mode when the video
// runs and a frame size is known, the video label otherwise.
QSize probeFrameSize(CaptureMode mode, bool videoRunning, QSize probedFrame, QSize label = app::kVideoLabelSize);

// region: left, top, width and height in video-label pixels.
CanvasSizes recomputeCanvasSizes(QSize frameCanvas, const QRect& region, QSize diagnosisCanvas,
                                 QSize label = app::kVideoLabelSize);

// What the grab starts from: the device frame as it is (card), or the preview
// as shown, the frame stretched over the video label (video box).
QImage grabSource(CaptureMode mode, const QImage& deviceFrame, QSize label = app::kVideoLabelSize);

// The cut: the source is stretched to the FrameCanvas when its size differs
// (a format changed since the last probe), then the region is copied out at
// x = Fw * L / Lw, y = Fh * T / Lh with the CropCanvas's size.
QImage cutRegion(const QImage& source, const CanvasSizes& sizes, const QRect& region, QSize label = app::kVideoLabelSize);

// One grab from a frame in memory to the picture to save: the grab source of
// the mode, cut with the canvases of the latest recompute.
QImage grabPicture(CaptureMode mode, const QImage& deviceFrame, const CanvasSizes& sizes, const QRect& region,
                   QSize label = app::kVideoLabelSize);

} // namespace capture
