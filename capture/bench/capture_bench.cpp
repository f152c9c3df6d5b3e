// Grab timings on this machine: from a 1920 x 1080 frame to the picture file
// written, in card mode and in video-box mode, and the frame rate the
// synthetic 1080p source keeps while every frame is scaled for the preview.

#include "app/clock.h"
#include "capture/media/video_frame.h"
#include "capture/canvas_sizes.h"
#include "capture/diagnosis_picture.h"
#include "capture/picture_files.h"
#include "capture/test_pattern_source.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 15;
constexpr QSize kCompactDiagnosisCanvas(472, 184);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frame in memory -> region cut -> bitmap file on disk -> thumbnail, as one
// grab does.
double grabMilliseconds(capture::CaptureMode mode, const QImage& frame, const QRect& region, const QString& folder)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const QSize canvas = capture::probeFrameSize(mode, true, frame.size());
        const capture::CanvasSizes sizes = capture::recomputeCanvasSizes(canvas, region, kCompactDiagnosisCanvas);
        const QImage picture = capture::grabPicture(mode, frame, sizes, region);
        const capture::SavedPicture saved = capture::savePicture(picture, folder, app::Clock::current());
        QImage thumbnail(64, 64, QImage::Format_RGB32); // the compact list's thumbnail
        capture::fitPicture(thumbnail, picture);
        times.push_back(t.nsecsElapsed() / 1e6);
        if (saved.path.isEmpty())
            return -1;
    }
    return median(times);
}

// The camera path: a device frame arrives as a video frame and is converted.
double conversionMilliseconds(QSize size, QVideoFrameFormat::PixelFormat format)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        // A fresh frame each run: a video frame keeps its converted picture.
        QVideoFrame video(QVideoFrameFormat(size, format));
        if (!video.map(QVideoFrame::WriteOnly))
            return -1;
        for (int plane = 0; plane < video.planeCount(); ++plane)
            std::fill_n(video.bits(plane), video.mappedBytes(plane), uchar(plane == 0 ? 0x50 + i : 0x80));
        video.unmap();
        QElapsedTimer t;
        t.start();
        const QImage image = capture::videoFrameToImage(video);
        times.push_back(t.nsecsElapsed() / 1e6);
        if (image.isNull())
            return -1;
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir folder;
    const QImage frame = capture::TestPatternSource::render(capture::TestPatternSource::renderBackground(QSize(1920, 1080)), 7);
    const QRect whole(QPoint(0, 0), app::kVideoLabelSize);
    const QRect region(40, 20, 380, 300);

    out << u"frame to file written and thumbnail made, 1920x1080, median of %1 runs:"_s.arg(kRuns) << Qt::endl;
    out << u"  card mode, whole frame     %1 ms"_s.arg(grabMilliseconds(capture::CaptureMode::Card, frame, whole, folder.path()), 0, 'f', 1) << Qt::endl;
    out << u"  card mode, region 380x300  %1 ms"_s.arg(grabMilliseconds(capture::CaptureMode::Card, frame, region, folder.path()), 0, 'f', 1) << Qt::endl;
    out << u"  video-box mode, whole      %1 ms"_s.arg(grabMilliseconds(capture::CaptureMode::VideoBox, frame, whole, folder.path()), 0, 'f', 1) << Qt::endl;
    out << u"  video-box mode, region     %1 ms"_s.arg(grabMilliseconds(capture::CaptureMode::VideoBox, frame, region, folder.path()), 0, 'f', 1) << Qt::endl;
    out << u"device frame conversion (camera path), 1920x1080, median:"_s << Qt::endl;
    out << u"  BGRA %1 ms, NV12 %2 ms, YUYV %3 ms"_s
               .arg(conversionMilliseconds(frame.size(), QVideoFrameFormat::Format_BGRA8888), 0, 'f', 1)
               .arg(conversionMilliseconds(frame.size(), QVideoFrameFormat::Format_NV12), 0, 'f', 1)
               .arg(conversionMilliseconds(frame.size(), QVideoFrameFormat::Format_YUYV), 0, 'f', 1)
        << Qt::endl;

    // The synthetic source for three seconds; each frame is scaled to the
    // preview's size as a preview would, and the busy time is summed.
    capture::TestPatternSource source(nullptr, QSize(1920, 1080), 30);
    int shown = 0;
    qint64 busyNs = 0;
    QObject::connect(&source, &capture::FrameSource::frameArrived, &app, [&] {
        QElapsedTimer t;
        t.start();
        const QImage preview = source.latestFrame().scaled(app::kVideoLabelSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!preview.isNull())
            ++shown;
        busyNs += t.nsecsElapsed();
    });
    QElapsedTimer wall;
    const int seconds = 3;
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    source.start();
    wall.start();
    app.exec();
    source.stop();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    out << u"synthetic 1920x1080 source at 30 fps for %1 s:"_s.arg(elapsed, 0, 'f', 2) << Qt::endl;
    out << u"  frames delivered and scaled for the preview: %1 per second"_s.arg(shown / elapsed, 0, 'f', 1) << Qt::endl;
    out << u"  preview scaling alone: %1 % of the thread's time"_s.arg(100.0 * busyNs / 1e9 / elapsed, 0, 'f', 1) << Qt::endl;
    return 0;
}
