/*
 * Builds the video group box: the preview, the failure message, five buttons, two capture-mode
 * radio buttons with a matching right-click menu, and the region editor, each placed for the
 * current layout. Buttons drive the frame source and the grabber. showState maps the source's
 * state to the title and to which controls are visible; it runs after each start and stop and on
 * stateChanged. showCaptureMode keeps the radio buttons and menu items in step, both after a
 * choice here and when the grabber reports a change. The remembered device settings are applied
 * once, just before the first start.
 */
#include "capture/ui/video_group.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "app/ui/right_click_button.h"
#include "capture/frame_grabber.h"
#include "capture/frame_source.h"
#include "capture/ui/capture_services.h"
#include "capture/ui/region_editor.h"
#include "capture/ui/video_dialogs.h"
#include "capture/ui/video_preview.h"

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// Places inside the group box.
const app::Placement kVideoLabel{{1, 14, 458, 343}, {38, 14, 458, 343}};
// In each Placement the first rectangle serves the compact layout and the second the wide one:
// compact buttons form a row on the floor under the video, wide ones a column right of it with the
// start button on top.
const app::Placement kGrabButton{{76, 363, 68, 26}, {534, 166, 72, 28}};
const app::Placement kRegionButton{{152, 363, 68, 26}, {534, 129, 72, 28}};
const app::Placement kFormatButton{{228, 363, 68, 26}, {534, 92, 72, 28}};
const app::Placement kDeviceButton{{304, 363, 68, 26}, {534, 55, 72, 28}};
const app::Placement kStartButton{{380, 363, 68, 26}, {534, 18, 72, 28}};
const app::Placement kFailureTitle{{1, 16, 458, 40}, {10, 15, 514, 40}};
const app::Placement kFailureReasons{{1, 48, 458, 310}, {10, 55, 514, 301}};
// Black area behind the wide layout's video and failure text, wider than the video label.
const QRect kWideBackdrop{10, 14, 514, 344};
// The strip under the compact layout's button row.
const QRect kCompactButtonFloor{10, 361, 448, 37};
// The capture-mode buttons: on the group's caption line, right of the caption.
const app::Placement kCardRadio{{190, 0, 132, 15}, {220, 0, 132, 15}};
const app::Placement kVideoBoxRadio{{324, 0, 132, 15}, {360, 0, 132, 15}};

} // namespace

VideoGroup::VideoGroup(app::AppContext& context, CaptureServices& services, const QRect& place, QWidget* page)
    : QGroupBox(u"视频未启动"_s, page)
    , m_context(context)
    , m_source(services.source)
    , m_grabber(services.grabber)
    , m_layout(context.layout())
{
    const app::Layout l = m_layout;
    setObjectName(app::controlName(l, "视频分组框"));
    setGeometry(place);

    // Only the wide layout has a backdrop; in the compact one m_backdrop stays null, which
    // showState checks.
    if (l == app::Layout::Wide) {
        m_backdrop = new QLabel(this);
        m_backdrop->setObjectName(u"视频背景标签"_s);
        m_backdrop->setGeometry(kWideBackdrop);
        m_backdrop->setStyleSheet(u"background-color: #000000;"_s);
    } else {
        auto* floor = new QLabel(this);
        floor->setObjectName(u"小视频底面透明标签"_s);
        floor->setGeometry(kCompactButtonFloor);
    }

    m_preview = new VideoPreview(m_source, this);
    app::placeControl(m_preview, l, "视频标签", kVideoLabel);

    m_failureTitle = new QLabel(u"      无法连接视频设备哦"_s, this);
    app::placeControl(m_failureTitle, l, "无法连接提示标签", kFailureTitle);
    QFont titleFont = m_failureTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    m_failureTitle->setFont(titleFont);
    m_failureReasons = new QLabel(u"\r\n    1、您的视频设备没有安装驱动程序？\r\n\r\n    2、您的视频设备没有连接到电脑？或者接触不良？"
                                  "\r\n\r\n    3、其他软件正占用视频设备？请关闭其他工作站软件。\r\n\r\n    4、您还没有视频设备？"_s,
                                  this);
    app::placeControl(m_failureReasons, l, "无法连接原因标签", kFailureReasons);
    m_failureReasons->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hidden until showState sees the Failed state.
    m_failureTitle->hide();
    m_failureReasons->hide();

    m_grabButton = new app::RightClickButton(u"采集图像"_s, this);
    app::placeControl(m_grabButton, l, "采集图像按钮", kGrabButton);
    m_regionButton = new QPushButton(u"采集区域"_s, this);
    app::placeControl(m_regionButton, l, "采集区域按钮", kRegionButton);
    m_formatButton = new QPushButton(u"视频格式"_s, this);
    app::placeControl(m_formatButton, l, "视频格式按钮", kFormatButton);
    m_deviceButton = new QPushButton(u"视频设备"_s, this);
    app::placeControl(m_deviceButton, l, "视频设备按钮", kDeviceButton);
    m_startButton = new app::RightClickButton(u"启动/停止"_s, this);
    app::placeControl(m_startButton, l, "启动视频按钮", kStartButton);

    m_cardRadio = new QRadioButton(u"通过采集卡取图"_s, this);
    app::placeControl(m_cardRadio, l, "采集卡取图单选框", kCardRadio);
    m_videoBoxRadio = new QRadioButton(u"通过视频框取图"_s, this);
    app::placeControl(m_videoBoxRadio, l, "视频框取图单选框", kVideoBoxRadio);

    m_modeMenu = new QMenu(u"采集方式右键"_s, this);
    m_modeMenu->setObjectName(u"采集方式右键"_s);
    // The action group makes the two menu items exclusive, like the two radio buttons.
    auto* modeItems = new QActionGroup(m_modeMenu);
    m_cardItem = m_modeMenu->addAction(u"通过采集卡取图"_s);
    m_videoBoxItem = m_modeMenu->addAction(u"通过视频框取图"_s);
    for (QAction* a : {m_cardItem, m_videoBoxItem}) {
        a->setCheckable(true);
        modeItems->addAction(a);
    }

    QWidget* barsParent = l == app::Layout::Compact ? page : static_cast<QWidget*>(this);
    // The bars lie on the page in the compact layout, so the video label's
    // origin there is the group's place plus the label's place in it.
    const QPoint labelOrigin = kVideoLabel.in(l).topLeft();
    // Example: in the wide layout the origin is (38, 14) in the group; in the compact one it is
    // the group's top-left on the page plus (1, 14).
    m_regionEditor = new RegionEditor(l, m_grabber, barsParent,
                                      l == app::Layout::Compact ? place.topLeft() + labelOrigin : labelOrigin);

    // A left click starts the video and a right press stops it; the grab button's right press
    // opens the mode menu at the cursor.
    connect(m_startButton, &QPushButton::clicked, this, &VideoGroup::startVideo);
    connect(m_startButton, &app::RightClickButton::rightPressed, this, &VideoGroup::stopVideo);
    connect(m_grabButton, &QPushButton::clicked, this, &VideoGroup::grabByButton);
    connect(m_grabButton, &app::RightClickButton::rightPressed, this, [this] { m_modeMenu->popup(QCursor::pos()); });
    connect(m_regionButton, &QPushButton::clicked, this, &VideoGroup::toggleRegionEditor);
    connect(m_deviceButton, &QPushButton::clicked, this, &VideoGroup::chooseDevice);
    connect(m_formatButton, &QPushButton::clicked, this, &VideoGroup::chooseFormat);
    connect(m_cardRadio, &QRadioButton::clicked, this, [this] { chooseCaptureMode(CaptureMode::Card); });
    connect(m_videoBoxRadio, &QRadioButton::clicked, this, [this] { chooseCaptureMode(CaptureMode::VideoBox); });
    connect(m_cardItem, &QAction::triggered, this, [this] { chooseCaptureMode(CaptureMode::Card); });
    connect(m_videoBoxItem, &QAction::triggered, this, [this] { chooseCaptureMode(CaptureMode::VideoBox); });
    // Mode changes made through the grabber by other code also reach the radio buttons and the
    // menu.
    connect(&m_grabber, &FrameGrabber::captureModeChanged, this, &VideoGroup::showCaptureMode);
    connect(&m_source, &FrameSource::stateChanged, this, &VideoGroup::showState);

    // Initial sync, before either signal has fired.
    showCaptureMode(m_grabber.captureMode());
    showState();
}

void VideoGroup::showState()
{
    using State = FrameSource::State;
    const State state = m_source.state();
    const bool running = state == State::Running;
    const bool failed = state == State::Failed;
    // Any state other than Running and Stopped, Failed included, reads as not started.
    switch (state) {
    case State::Running: setTitle(u"视频"_s); break;
    case State::Stopped: setTitle(u"视频已停止"_s); break;
    default: setTitle(u"视频未启动"_s); break;
    }
    if (state == State::NotStarted)
        return; // as built until the first start
    // The four working buttons show only while running; in NotStarted they keep their visibility
    // as built.
    for (QWidget* w : std::initializer_list<QWidget*>{m_deviceButton, m_formatButton, m_grabButton, m_regionButton})
        w->setVisible(running);
    if (state == State::Stopped)
        return; // the last picture and the start button stay (and an open region editor)
    if (failed && m_regionEditor->isOpen()) {
        // No picture to mark a region on: the editor closes with the video.
        m_regionEditor->setOpen(false);
        m_regionButton->setText(u"采集区域"_s);
        m_context.setHint(QString());
    }
    // Failed swaps the preview and the wide backdrop for the failure texts, with the source's
    // reason as the title's tooltip.
    m_preview->setVisible(!failed);
    if (m_backdrop)
        m_backdrop->setVisible(!failed);
    m_failureTitle->setVisible(failed);
    m_failureReasons->setVisible(failed);
    m_failureTitle->setToolTip(failed ? m_source.failureReason() : QString());
    // Reached for Running, Failed and any other state past NotStarted, so a new start stays
    // possible.
    m_startButton->show();
}

void VideoGroup::startVideo()
{
    // The remembered device is looked for at the first start, not when the
    // window is built: asking for the inputs scans the devices.
    if (!m_settingsApplied) {
        m_settingsApplied = true;
        rememberedVideoSettings(m_context.settings(), m_source);
    }
    // Also called directly after the start; it only reads the state, so a second call through
    // stateChanged does no harm.
    m_source.start();
    showState();
}

void VideoGroup::stopVideo()
{
    // A right press while not running leaves everything as it is.
    if (!m_source.isRunning())
        return;
    m_source.stop();
    showState();
}

void VideoGroup::grabByButton()
{
    m_grabber.grabPicture();
    // After each button grab, the hint points to the region button for adjusting what is grabbed.
    m_context.setHint(u"如果对所采集的图像位置不满意，可点击<采集区域>按钮重新设置。"_s);
}

void VideoGroup::showCaptureMode(CaptureMode mode)
{
    const bool card = mode == CaptureMode::Card;
    m_cardRadio->setChecked(card);
    m_videoBoxRadio->setChecked(!card);
    m_cardItem->setChecked(card);
    m_videoBoxItem->setChecked(!card);
}

void VideoGroup::chooseCaptureMode(CaptureMode mode)
{
    // The grabber may report the change as well, which calls showCaptureMode again with the same
    // result.
    m_grabber.setCaptureMode(mode);
    showCaptureMode(mode);
}

void VideoGroup::toggleRegionEditor()
{
    // The same button closes the editor and clears its hint.
    if (m_regionEditor->isOpen()) {
        m_regionEditor->setOpen(false);
        m_regionButton->setText(u"采集区域"_s);
        m_context.setHint(QString());
        return;
    }
    // Opening needs a running video to mark the region on.
    if (!m_source.isRunning()) {
        app::dialogs::information(window(), u"提示："_s, u"显示视频后才能设置采集区域"_s);
        return;
    }
    m_regionEditor->setOpen(true);
    // While the editor is open the button confirms and closes it.
    m_regionButton->setText(u"确认设置"_s);
    m_context.setHint(u"拖动蓝条可设置采集区域（即4根蓝条包围的区域），设置完毕点击<确认设置>按钮将蓝条隐藏。"_s);
}

void VideoGroup::chooseDevice()
{
    if (chooseVideoDevice(this, m_context.settings(), m_source))
        startVideo(); // the frame size is probed again on the first frame
}

void VideoGroup::chooseFormat()
{
    // If this is the first start, startVideo applies the remembered settings again after the
    // choice was written, so they agree with it.
    if (chooseVideoFormat(this, m_context.settings(), m_source))
        startVideo();
}

} // namespace capture
