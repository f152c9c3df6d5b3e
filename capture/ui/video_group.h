#pragma once
// The video group of the diagnosis page: the live preview, the buttons that
// start and stop the video, grab a picture, edit the capture region and
// choose the device and its format, the two capture-mode buttons, and the
// failure notice when no video device answers.

#include <QGroupBox>

#include "app/layout_kind.h"
#include "capture/capture_region.h"
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace app {
class AppContext;
class RightClickButton;
}

namespace capture {

class FrameGrabber;
class FrameSource;
class RegionEditor;
class VideoPreview;
struct CaptureServices;

class VideoGroup : public QGroupBox {
    Q_OBJECT
public:
    // The region bars lie on the page in the compact layout and in the
    // group in the wide one.
    // place: on the page (460 x 396 compact, 617 x 365 wide).
    VideoGroup(app::AppContext& context, CaptureServices& services, const QRect& place, QWidget* page);

    // The video starts (or connects again).
    void startVideo();
    // Stops the video; nothing while it does not run.
    void stopVideo();
    // A grab with the button's hint; nothing without video.
    void grabByButton();

    VideoPreview* preview() const { return m_preview; }
    RegionEditor* regionEditor() const { return m_regionEditor; }
    QMenu* captureModeMenu() const { return m_modeMenu; }

private:
    void showState();
    void showCaptureMode(CaptureMode mode);
    void chooseCaptureMode(CaptureMode mode);
    void toggleRegionEditor();
    void chooseDevice();
    void chooseFormat();

    app::AppContext& m_context;
    FrameSource& m_source;
    bool m_settingsApplied = false; // the remembered device and format given to the source
    FrameGrabber& m_grabber;
    app::Layout m_layout;
    VideoPreview* m_preview = nullptr;
    app::RightClickButton* m_startButton = nullptr;
    app::RightClickButton* m_grabButton = nullptr;
    QPushButton* m_regionButton = nullptr;
    QPushButton* m_formatButton = nullptr;
    QPushButton* m_deviceButton = nullptr;
    QLabel* m_failureTitle = nullptr;
    QLabel* m_failureReasons = nullptr;
    QLabel* m_backdrop = nullptr; // wide only
    QRadioButton* m_cardRadio = nullptr;
    QRadioButton* m_videoBoxRadio = nullptr;
    QMenu* m_modeMenu = nullptr;
    QAction* m_cardItem = nullptr;
    QAction* m_videoBoxItem = nullptr;
    RegionEditor* m_regionEditor = nullptr;
};

} // namespace capture
