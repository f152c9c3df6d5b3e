// The live preview and the grab as the diagnosis page runs them: a synthetic
// 1920x1080 source at 30 frames a second painted into the 458 x 343 video
// label, with the frames shown per second and the share of time the window's
// thread was busy; then grabs through the same path as the button and F4,
// from the press to the file written and the thumbnail listed.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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
#include "capture/media/video_frame.h"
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

// Frames as a camera delivers them, in one pixel format at 1920x1080 and 30
// a second: a few frames made beforehand (a device makes them elsewhere) and
// handed over in turn, each moved a little.
class PushedFrameSource : public capture::FrameSource {
public:
    explicit PushedFrameSource(QVideoFrameFormat::PixelFormat format)
    {
        const QSize size(1920, 1080);
        for (int k = 0; k < 4; ++k) {
            QVideoFrame f(QVideoFrameFormat(size, format));
            if (!f.map(QVideoFrame::WriteOnly))
                continue;
            for (int y = 0; y < size.height(); ++y) {
                uchar* line = f.bits(0) + qsizetype(y) * f.bytesPerLine(0);
                for (int x = 0; x < size.width(); ++x) {
                    const uchar v = uchar(40 + (x + y + 30 * k) % 160);
                    if (format == QVideoFrameFormat::Format_BGRA8888) {
                        line[4 * x] = line[4 * x + 1] = line[4 * x + 2] = v;
                        line[4 * x + 3] = 255;
                    } else if (format == QVideoFrameFormat::Format_YUYV) {
                        line[2 * x] = v;
                        line[2 * x + 1] = 128;
                    } else {
                        line[x] = v;
                    }
                }
                if (format == QVideoFrameFormat::Format_NV12 && y % 2 == 0)
                    std::fill_n(f.bits(1) + qsizetype(y / 2) * f.bytesPerLine(1), size.width(), uchar(128));
            }
            f.unmap();
            m_frames.push_back(f);
        }
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_frames.empty()) {
                const QVideoFrame& f = m_frames[m_next++ % m_frames.size()];
                m_latest.keep(f);
                frameDelivered(f.size());
            }
            ++m_delivered;
        });
    }
    QList<capture::VideoInput> inputs() const override { return {}; }
    QList<capture::VideoFormat> formats() const override { return {}; }
    QImage latestFrame() const override { return m_latest.latestFrame(); }
    bool paintLatest(QPainter& painter, const QRect& target) const override
    {
        return m_latest.paintLatest(painter, target);
    }
    quint64 framesDelivered() const { return m_delivered; }

protected:
    void startSource() override
    {
        m_timer.start(1000 / 30);
    }
    void stopSource() override { m_timer.stop(); }

private:
    std::vector<QVideoFrame> m_frames;
    capture::VideoFrameHolder m_latest;
    size_t m_next = 0;
    quint64 m_delivered = 0;
    QTimer m_timer;
};

// Runs the event loop until the source delivers.
template <class Source>
void waitUntilRunning(Source& source)
{
    if (source.isRunning())
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (source.isRunning())
            loop.quit();
    });
    poll.start(10);
    loop.exec();
}

// Shows the source in a video label for some seconds; prints the frames
// delivered and shown per second and how busy the window's thread was.
template <class Source>
void measurePreview(TimedApplication& app, QTextStream& out, Source& source, const QString& what, int seconds)
{
    capture::VideoPreview preview(source, nullptr);
    preview.resize(458, 343);
    preview.show();
    source.start();
    waitUntilRunning(source);
    const quint64 shownBefore = preview.framesShown();
    const quint64 deliveredBefore = source.framesDelivered();
    app.busyNs = 0;
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    out << u"live preview of %1 at 30 fps, %2 s:"_s.arg(what).arg(elapsed, 0, 'f', 2) << Qt::endl;
    out << u"  frames delivered %1 per second, shown %2 per second"_s
               .arg((source.framesDelivered() - deliveredBefore) / elapsed, 0, 'f', 1)
               .arg((preview.framesShown() - shownBefore) / elapsed, 0, 'f', 1)
        << Qt::endl;
    out << u"  window thread busy %1 % of the time (frame making included)"_s
               .arg(100.0 * app.busyNs / 1e9 / elapsed, 0, 'f', 1)
        << Qt::endl;
    source.stop();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;

    capture::TestPatternSource source(nullptr, QSize(1920, 1080), 30);
    const int seconds = 5;
    measurePreview(app, out, source, u"a synthetic 1920x1080 source"_s, seconds);
    // Camera frames as the media library hands them over, in the three usual
    // pixel formats.
    for (const auto& [format, name] : {std::pair{QVideoFrameFormat::Format_BGRA8888, "BGRA"},
                                       std::pair{QVideoFrameFormat::Format_NV12, "NV12"},
                                       std::pair{QVideoFrameFormat::Format_YUYV, "YUYV"}}) {
        PushedFrameSource camera(format);
        measurePreview(app, out, camera, u"1920x1080 %1 camera frames"_s.arg(QString::fromLatin1(name)), seconds);
        QElapsedTimer t;
        t.start();
        const QImage full = camera.latestFrame();
        out << u"  full conversion for a grab: %1 ms (%2x%3)"_s.arg(t.nsecsElapsed() / 1e6, 0, 'f', 1)
                   .arg(full.width())
                   .arg(full.height())
            << Qt::endl;
    }
    source.start();
    waitUntilRunning(source);

    app::SettingsFile settings(QDir(folder.path()).filePath(u"set.dll"_s));
    capture::CapturedImageList pictures(folder.path(), QSize(64, 64));
    capture::ComposeCanvas compose({}, {});
    capture::FrameGrabber grabber(source, settings, pictures, compose, capture::desktopPictureFolder(folder.path()), QSize(472, 184));
    grabber.probeFrameSize();
    for (capture::CaptureMode mode : {capture::CaptureMode::Card, capture::CaptureMode::VideoBox}) {
        grabber.setCaptureMode(mode);
        std::vector<double> times;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            grabber.grabPicture();
            // The list shows the thumbnail: what is posted meanwhile is handled.
            QEventLoop turn;
            QTimer::singleShot(0, &turn, &QEventLoop::quit);
            turn.exec();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        out << u"grab to file and thumbnail, %1: median %2 ms, slowest %3 ms"_s
                   .arg(mode == capture::CaptureMode::Card ? u"card mode (1920x1080)"_s : u"video-box mode (458x343)"_s)
                   .arg(times[times.size() / 2], 0, 'f', 1)
                   .arg(times.back(), 0, 'f', 1)
            << Qt::endl;
    }
    source.stop();
    return 0;
}
