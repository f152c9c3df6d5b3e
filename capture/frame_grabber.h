#pragma once
// One grab from the live video to a picture file and a list entry, with the
// settings a grab depends on: the capture mode, the capture region and the
// hidden canvases sized from them. The video group, the region editor, the
// grab key and the new-examination grab all go through here, so every way of
// grabbing cuts the same picture.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include "capture/canvas_sizes.h"
#include "capture/capture_region.h"
#include "capture/region_bars.h"

namespace app {
class SettingsFile;
}

namespace capture {

class CapturedImageList;
class ComposeCanvas;
class FrameSource;

class FrameGrabber : public QObject {
    Q_OBJECT
public:
    // diagnosisCanvas: the visible diagnosis canvas of the layout in use
    // (472 x 184 compact, 592 x 231 wide); the composed picture keeps its aspect.
    FrameGrabber(FrameSource& source, app::SettingsFile& settings, CapturedImageList& pictures, ComposeCanvas& compose,
                 QString pictureFolder, QSize diagnosisCanvas, QObject* parent = nullptr);

    CaptureMode captureMode() const { return m_mode; }
    // Writes "cjfs", probes the frame size for the new mode and recomputes
    // the canvases.
    // Both apply at once and say whether the settings file kept the change
    // for the next start.
    bool setCaptureMode(CaptureMode mode);

    CaptureRegion region() const { return m_region; }
    // A region bar was released: the region values that bar moves are
    // written, then the canvases are recomputed.
    bool setRegion(const CaptureRegion& region, RegionValuesSaved saved);

    const CanvasSizes& canvasSizes() const { return m_sizes; }
    QString pictureFolder() const { return m_pictureFolder; }

    // Sizes the FrameCanvas from the device frame (card mode, video running)
    // or the video label, then recomputes the canvases.
    void probeFrameSize();

    struct Outcome {
        bool taken = false; // false when the video does not run
        QString path;       // the file written
        QImage picture;
        QString error;      // why no file was written
    };
    // Cuts the region out of the latest frame, saves it into the picture
    // folder and appends it to the picture list. Nothing when the video does
    // not run. forNewExamination: the picture also becomes the diagnosis
    // picture alone, before it is listed.
    Outcome grabPicture(bool forNewExamination = false);

Q_SIGNALS:
    void captureModeChanged(CaptureMode mode);
    void regionChanged(const CaptureRegion& region);
    // The diagnosis picture was replaced by a grab.
    void diagnosisPictureChanged();
    void grabFailed(const QString& error);

private:
    void recomputeCanvasSizes();

    FrameSource& m_source;
    app::SettingsFile& m_settings;
    CapturedImageList& m_pictures;
    ComposeCanvas& m_compose;
    QString m_pictureFolder;
    QSize m_diagnosisCanvas;
    bool m_folderSwept = false; // stale temporaries of the picture folder removed
    CaptureMode m_mode;
    CaptureRegion m_region;
    QSize m_frameCanvas = app::kVideoLabelSize;
    CanvasSizes m_sizes;
};

} // namespace capture
