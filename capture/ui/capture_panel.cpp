/*
 * Builds the capture part of the diagnosis page from the shared services: the video group, the
 * picture list and the diagnosis canvas, each at the place the page gives. Canvas edits made by
 * hand leave as this object's signal. Grabber changes to the composed picture reach the canvas as
 * repaints. Grabs that wrote no file are reported in an error dialog. The video is started only
 * after the window's first activation, one event-loop turn later.
 */
#include "capture/ui/capture_panel.h"

#include <QTimer>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "capture/diagnosis_picture.h"
#include "capture/frame_grabber.h"
#include "capture/ui/capture_services.h"
#include "capture/ui/diagnosis_canvas.h"
#include "capture/ui/picture_list_panel.h"
#include "capture/ui/video_group.h"

using namespace Qt::StringLiterals;

namespace capture {

CapturePanel::CapturePanel(app::AppContext& context, CaptureServices& services, const CapturePlaces& places,
                           QWidget* page)
    : QObject(page)
    , m_context(context)
    , m_services(services)
{
    m_video = new VideoGroup(context, services, places.videoGroup, page);
    m_list = new PictureListPanel(context, services.pictures, places.pictureList, places.pictureButtons, page);
    m_canvas = new DiagnosisCanvas(context.layout(), services.compose, places.diagnosisCanvas, page);
    connect(m_canvas, &DiagnosisCanvas::changedByHand, this, &CapturePanel::diagnosisPictureChangedByHand);
    // A grab that composes a new diagnosis picture repaints the canvas through this connection;
    // the canvas never talks to the grabber itself.
    connect(&services.grabber, &FrameGrabber::diagnosisPictureChanged, m_canvas, &DiagnosisCanvas::refresh);
    // A grab that wrote no file says so, whichever way it was asked for.
    connect(&services.grabber, &FrameGrabber::grabFailed, this, [page](const QString& error) {
        // The dialog is parented to the page's top-level window, so it shows over the whole
        // workstation window.
        app::dialogs::error(page->window(), app::dialogs::noticeTitle(), u"图片未采集成功：%1"_s.arg(error));
    });
    // Without a hint line nothing is declared, and the canvas works the same.
    if (app::HintLine* hints = context.hints())
        hints->declare(m_canvas, u"诊断图片为一幅时双击可清除，诊断图片为两幅时，其中一幅图片被双击，可将其清除。"_s);
}

void CapturePanel::windowFirstActivated()
{
    // After the window's first paint: opening the device (and the media
    // backend behind it) must not hold up the window's appearance.
    QTimer::singleShot(0, m_video, &VideoGroup::startVideo);
}

void CapturePanel::grabForNewExamination()
{
    // The hint is set only when the result reports a picture taken; a failed grab is already
    // reported by the grabFailed connection above.
    if (m_services.grabber.grabPicture(true).taken)
        m_context.setHint(u"如果对所采集的图像位置不满意，可点击<采集区域>按钮重新设置。"_s);
}

QImage CapturePanel::diagnosisPicture() const
{
    // Read straight from the shared ComposeCanvas; the canvas widget keeps no picture of its own.
    return m_services.compose.image();
}

void CapturePanel::clearDiagnosisPicture()
{
    m_canvas->clearPicture();
}

} // namespace capture
