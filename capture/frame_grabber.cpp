#include "capture/frame_grabber.h"

#include "app/atomic_file.h"
#include "app/clock.h"
#include "app/long_work.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "capture/captured_image_list.h"
#include "capture/diagnosis_picture.h"
#include "capture/frame_source.h"
#include "capture/picture_files.h"

using namespace Qt::StringLiterals;

namespace capture {

FrameGrabber::FrameGrabber(FrameSource& source, app::SettingsFile& settings, CapturedImageList& pictures,
                           ComposeCanvas& compose, QString pictureFolder, QSize diagnosisCanvas, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_settings(settings)
    , m_pictures(pictures)
    , m_compose(compose)
    , m_pictureFolder(std::move(pictureFolder))
    , m_diagnosisCanvas(diagnosisCanvas)
    , m_mode(loadCaptureMode(settings))
    , m_region(CaptureRegion::loadCorrected(settings))
{
    recomputeCanvasSizes();
    // A new connection may bring another frame size: probe on its first frame.
    connect(&m_source, &FrameSource::stateChanged, this, [this](FrameSource::State state) {
        if (state == FrameSource::State::Running)
            probeFrameSize();
    });
}

bool FrameGrabber::setCaptureMode(CaptureMode mode)
{
    // The grab follows the choice at once; whether the next start keeps it
    // is the settings file's to say (told where every write is told).
    const bool kept = m_settings.write(app::SettingKey::CaptureMode, mode == CaptureMode::Card ? QString() : u"1"_s);
    const bool changed = mode != m_mode;
    m_mode = mode;
    probeFrameSize();
    if (changed)
        Q_EMIT captureModeChanged(mode);
    return kept;
}

bool FrameGrabber::setRegion(const CaptureRegion& region, RegionValuesSaved saved)
{
    m_region = region;
    const std::pair<bool, std::pair<app::SettingKey, int>> values[] = {
        {saved.left, {app::SettingKey::CaptureLeft, region.left}},
        {saved.width, {app::SettingKey::CaptureWidth, region.width}},
        {saved.top, {app::SettingKey::CaptureTop, region.top}},
        {saved.height, {app::SettingKey::CaptureHeight, region.height}},
    };
    bool kept = true;
    for (const auto& [save, value] : values) {
        if (save && kept)
            kept = m_settings.write(value.first, QString::number(value.second));
    }
    recomputeCanvasSizes();
    Q_EMIT regionChanged(region);
    return kept;
}

void FrameGrabber::probeFrameSize()
{
    m_frameCanvas = capture::probeFrameSize(m_mode, m_source.isRunning(), m_source.frameSize());
    recomputeCanvasSizes();
}

void FrameGrabber::recomputeCanvasSizes()
{
    m_sizes = capture::recomputeCanvasSizes(m_frameCanvas, m_region.rect(), m_diagnosisCanvas);
    m_compose.setCanvasSizes(m_sizes.compose, m_sizes.merge);
}

FrameGrabber::Outcome FrameGrabber::grabPicture(bool forNewExamination)
{
    Outcome out;
    if (!m_source.isRunning())
        return out;
    out.taken = true;
    // Cutting, saving and listing a full-size frame takes a noticeable
    // moment (a third of a second for a 1080p bitmap).
    app::WaitCursor waiting;
    out.picture = capture::grabPicture(m_mode, m_source.latestFrame(), m_sizes, m_region.rect());
    if (out.picture.isNull()) {
        out.error = u"视频设备还没有送来画面"_s;
        waiting.release();
        Q_EMIT grabFailed(out.error);
        return out;
    }
    if (!m_folderSwept) {
        // Grabs cut off by a kill or a power cut left their temporary files:
        // looked for at the first grab of a run, not at start or every grab.
        m_folderSwept = true;
        app::atomic_file::removeStaleTemporaries(m_pictureFolder);
    }
    if (!ensurePictureFolder(m_pictureFolder)) {
        out.error = u"无法建立图片文件夹 %1"_s.arg(m_pictureFolder);
        waiting.release();
        Q_EMIT grabFailed(out.error);
        return out;
    }
    const SavedPicture saved = savePicture(out.picture, m_pictureFolder, app::Clock::current());
    if (saved.path.isEmpty()) {
        out.error = u"图片无法保存：%1"_s.arg(saved.error);
        waiting.release();
        Q_EMIT grabFailed(out.error);
        return out;
    }
    out.path = saved.path;
    if (forNewExamination) {
        m_compose.setSingleDiagnosisPicture(out.picture);
        Q_EMIT diagnosisPictureChanged();
    }
    m_pictures.appendPicture(out.path, out.picture);
    return out;
}

} // namespace capture
