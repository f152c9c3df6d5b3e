// The live preview and the grab as the diagnosis page runs them: a synthetic
// 1920x1080 source at 30 frames a second painted into the 458 x 343 video
// label, with the frames shown per second and the share of time the window's
// thread was busy; then grabs through the same path as the button and F4,
// from the press to the file written and the thumbnail listed.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "app/settings_file.h"
#include "capture/captured_image_list.h"
#include "capture/diagnosis_picture.h"
#include "capture/frame_grabber.h"
#include "capture/picture_files.h"
#include "capture/test_pattern_source.h"
#include "capture/ui/video_preview.h"

using namespace Qt::StringLiterals;

namespace {

// Sums the time spent handling events at the outermost level: everything the
// window's thread does between waits (timers, frame making, painting).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    qint64 busyNs = 0;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        busyNs += t.nsecsElapsed();
        --m_depth;
        return done;
    }

private:
    int m_depth = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;

    TestPatternSource source(nullptr, QSize(1920, 1080), 30);
    VideoPreview preview(source, nullptr);
    preview.resize(458, 343);
    preview.show();

    const int seconds = 5;
    source.start();
    while (!source.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const quint64 shownBefore = preview.framesShown();
    const quint64 deliveredBefore = source.framesDelivered();
    app.busyNs = 0;
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    out << u"live preview of a synthetic 1920x1080 source at 30 fps, %1 s:"_s.arg(elapsed, 0, 'f', 2) << Qt::endl;
    out << u"  frames delivered %1 per second, shown %2 per second"_s
               .arg((source.framesDelivered() - deliveredBefore) / elapsed, 0, 'f', 1)
               .arg((preview.framesShown() - shownBefore) / elapsed, 0, 'f', 1)
        << Qt::endl;
    out << u"  window thread busy %1 % of the time (frame making included)"_s
               .arg(100.0 * app.busyNs / 1e9 / elapsed, 0, 'f', 1)
        << Qt::endl;

    SettingsFile settings(QDir(folder.path()).filePath(u"set.dll"_s));
    CapturedImageList pictures(folder.path(), QSize(64, 64));
    ComposeCanvas compose({}, {});
    FrameGrabber grabber(source, settings, pictures, compose, desktopPictureFolder(folder.path()), QSize(472, 184));
    grabber.probeFrameSize();
    for (CaptureMode mode : {CaptureMode::Card, CaptureMode::VideoBox}) {
        grabber.setCaptureMode(mode);
        std::vector<double> times;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            grabber.grabPicture();
            QCoreApplication::processEvents(); // the list shows the thumbnail
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        out << u"grab to file and thumbnail, %1: median %2 ms, slowest %3 ms"_s
                   .arg(mode == CaptureMode::Card ? u"card mode (1920x1080)"_s : u"video-box mode (458x343)"_s)
                   .arg(times[times.size() / 2], 0, 'f', 1)
                   .arg(times.back(), 0, 'f', 1)
            << Qt::endl;
    }
    source.stop();
    return 0;
}
