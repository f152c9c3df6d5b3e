/*
 * Drives the capture layer from outside. It covers the synthetic test-pattern source and the
 * camera source through their shared FrameSource states, the fast preview of a device frame
 * checked against the full conversion, the command-line choice between the two sources, and the
 * global F4 key with its debounce. A source is expected to go from NotStarted to Starting on
 * start(), to Running once frames come, to Stopped on stop(), and to Failed on a refusal, on
 * silence or on unplugging. The tests read these through state(), failureReason(), latestFrame()
 * and the frameArrived and stateChanged signals.
 */
#include "capture/camera_frame_source.h"
#include "capture/frame_source_choice.h"
#include "capture/platform/global_hot_key.h"
#include "capture/test_pattern_source.h"
#include "capture/media/video_frame.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using State = capture::FrameSource::State;

// Polls state() while QTest::qWaitFor keeps the event loop running, so the source's queued frames
// and timers are delivered. Returns false if the state is not reached within ms milliseconds, 3000
// by default.
bool waitForState(const capture::FrameSource& source, State state, int ms = 3000)
{
    return QTest::qWaitFor([&] { return source.state() == state; }, ms);
}

TEST(TestPatternSource, RunsOnTheFirstFrameAndProbesItsSize)
{
    capture::TestPatternSource source(nullptr, QSize(320, 180), 50);
    EXPECT_EQ(source.state(), State::NotStarted);
    QSignalSpy frames(&source, &capture::FrameSource::frameArrived);
    source.start();
    // start() returns before any frame has come, so the source is still Starting here; Running is
    // only awaited on the next line.
    EXPECT_EQ(source.state(), State::Starting);
    ASSERT_TRUE(waitForState(source, State::Running));
    // Once running, both the probed size and the latest frame must match the requested 320x180.
    EXPECT_EQ(source.frameSize(), QSize(320, 180));
    EXPECT_EQ(source.latestFrame().size(), QSize(320, 180));
    // Waiting for three frames shows that delivery goes on after the first frame, not just a
    // single probe frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 3; }, 3000));

    // The picture moves: two frames apart differ.
    const QImage first = source.latestFrame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.latestFrame() != first; }, 3000));

    source.stop();
    EXPECT_EQ(source.state(), State::Stopped);
    // The count taken right after stop() must not grow over the next 100 ms of event processing.
    const int after = frames.count();
    QTest::qWait(100);
    EXPECT_EQ(frames.count(), after) << "no frames after stop";

    source.start(); // a left click on a stopped source starts it again
    EXPECT_TRUE(waitForState(source, State::Running));
}

TEST(TestPatternSource, FailureStates)
{
    {
        capture::TestPatternSource source(nullptr, QSize(160, 90), 50);
        // With a refusal set, start() fails at once. The state is Failed before any event is
        // processed, and the reason is the given text word for word.
        source.setRefusal(u"其他软件正占用视频设备"_s);
        source.start();
        EXPECT_EQ(source.state(), State::Failed);
        EXPECT_EQ(source.failureReason(), u"其他软件正占用视频设备"_s);
        source.stop();
        EXPECT_EQ(source.state(), State::Failed) << "stopping a failed source changes nothing";
    }
    {
        // A device that connects but stays dark fails after the wait.
        capture::TestPatternSource source(nullptr, QSize(160, 90), 50);
        // A silent source connects but sends nothing. With a 150 ms first-frame wait it must reach
        // Failed well inside the 2000 ms allowed, and give some reason text.
        source.setSilent(true);
        source.setFirstFrameTimeout(150);
        source.start();
        EXPECT_TRUE(waitForState(source, State::Failed, 2000));
        EXPECT_FALSE(source.failureReason().isEmpty());
    }
    {
        // Unplugged while running.
        capture::TestPatternSource source(nullptr, QSize(160, 90), 50);
        source.start();
        ASSERT_TRUE(waitForState(source, State::Running));
        // The spy is made only after Running, so it counts just the change caused by the unplug:
        // exactly one stateChanged, with the state already Failed when simulateUnplug() returns.
        QSignalSpy states(&source, &capture::FrameSource::stateChanged);
        source.simulateUnplug();
        EXPECT_EQ(source.state(), State::Failed);
        EXPECT_EQ(states.count(), 1);
    }
}

TEST(CameraFrameSource, WithoutAnyDeviceFails)
{
    capture::CameraFrameSource source;
    // The failure path can only be checked where no video input exists; on a machine that has one,
    // the test is skipped instead of opening a real device.
    if (!source.inputs().isEmpty())
        GTEST_SKIP() << "this machine has a video input";
    source.start();
    EXPECT_TRUE(waitForState(source, State::Failed, 4000));
    EXPECT_FALSE(source.failureReason().isEmpty());
    // A failed camera source leaves no frame behind: latestFrame() is a null image.
    EXPECT_TRUE(source.latestFrame().isNull());
}

// The preview draws a device frame scaled to the label from the frame's own
// bytes; it must show what the full conversion (used for grabs) shows, at
// the pixels it picks. Each format gets a frame with a different colour in
// each quarter.
TEST(VideoFramePreview, AgreesWithTheFullConversionInEveryFormat)
{
    // A 64x32 picture split into four 32x16 quarters. The preview is 16x8, a quarter of each side,
    // so preview pixel (p,q) is compared with full pixel (4p+2, 4q+2); for example (12,6) is
    // compared with (50,26) in the lower-right quarter.
    const QSize size(64, 32);
    const QRgb colours[4] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200), qRgb(220, 220, 220)};
    const QImage picture = [&] {
        QImage p(size, QImage::Format_RGB32);
        // The index (y>=16)*2 + (x>=32) picks the colour: upper-left 0, upper-right 1, lower-left
        // 2, lower-right 3.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                p.setPixel(x, y, colours[(y >= 16) * 2 + (x >= 32)]);
        return p;
    }();
    for (const auto format : {QVideoFrameFormat::Format_BGRA8888, QVideoFrameFormat::Format_BGRX8888,
                              QVideoFrameFormat::Format_NV12, QVideoFrameFormat::Format_YUYV,
                              QVideoFrameFormat::Format_UYVY, QVideoFrameFormat::Format_YUV420P}) {
        SCOPED_TRACE(QVideoFrameFormat::pixelFormatToString(format).toStdString());
        // The frame in that format, made by the media library from the picture.
        QVideoFrame frame(QVideoFrameFormat(size, format));
        ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
        // The two RGB formats are written as four bytes per pixel in blue, green, red, alpha
        // order, with alpha fixed at 255.
        const bool isRgb = format == QVideoFrameFormat::Format_BGRA8888 || format == QVideoFrameFormat::Format_BGRX8888;
        // Y'CbCr of BT.601 limited range, as the frame format says by default
        // for a small frame.
        const auto luma = [](QRgb c) { return uchar(16 + (65.481 * qRed(c) + 128.553 * qGreen(c) + 24.966 * qBlue(c)) / 255); };
        const auto cb = [](QRgb c) { return uchar(128 + (-37.797 * qRed(c) - 74.203 * qGreen(c) + 112.0 * qBlue(c)) / 255); };
        const auto cr = [](QRgb c) { return uchar(128 + (112.0 * qRed(c) - 93.786 * qGreen(c) - 18.214 * qBlue(c)) / 255); };
        // Worked luma for red qRgb(200,40,40): 16 + (13096.2 + 5142.12 + 998.64) / 255 = 16 +
        // 75.4, which is stored as 91 after truncation to uchar.
        for (int y = 0; y < size.height(); ++y) {
            // Plane 0 holds the luma of the planar formats, or all pixel bytes for RGB, YUYV and
            // UYVY. bytesPerLine is used because a row may be padded beyond its width.
            uchar* l0 = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < size.width(); ++x) {
                const QRgb c = picture.pixel(x, y);
                if (isRgb) {
                    l0[4 * x] = uchar(qBlue(c));
                    l0[4 * x + 1] = uchar(qGreen(c));
                    l0[4 * x + 2] = uchar(qRed(c));
                    l0[4 * x + 3] = 255;
                } else if (format == QVideoFrameFormat::Format_YUYV) {
                    l0[2 * x] = luma(c);
                    // YUYV packs two pixels into four bytes as Y0 Cb Y1 Cr, so the even pixel
                    // carries Cb and the odd pixel carries Cr. Quarter borders fall on even x, so
                    // both pixels of a pair always have the same colour.
                    l0[2 * x + 1] = x % 2 == 0 ? cb(c) : cr(c);
                } else if (format == QVideoFrameFormat::Format_UYVY) {
                    // UYVY uses the same pairing with chroma first: Cb Y0 Cr Y1.
                    l0[2 * x + 1] = luma(c);
                    l0[2 * x] = x % 2 == 0 ? cb(c) : cr(c);
                } else {
                    l0[x] = luma(c);
                    // NV12 and YUV420P keep one chroma sample per 2x2 block, taken here from the
                    // block's top-left pixel.
                    if (y % 2 == 0 && x % 2 == 0) {
                        if (format == QVideoFrameFormat::Format_NV12) {
                            // NV12 has one half-height plane of interleaved Cb,Cr pairs, so the
                            // pair for even column x starts at byte x. YUV420P instead has
                            // separate Cb and Cr planes at half width, indexed by x/2.
                            uchar* l1 = frame.bits(1) + (y / 2) * frame.bytesPerLine(1);
                            l1[x] = cb(c);
                            l1[x + 1] = cr(c);
                        } else {
                            frame.bits(1)[(y / 2) * frame.bytesPerLine(1) + x / 2] = cb(c);
                            frame.bits(2)[(y / 2) * frame.bytesPerLine(2) + x / 2] = cr(c);
                        }
                    }
                }
            }
        }
        // The frame is unmapped before the two conversions read it.
        frame.unmap();
        const QImage full = capture::videoFrameToImage(frame).convertToFormat(QImage::Format_RGB32);
        const QImage preview = capture::videoFramePreview(frame, QSize(16, 8));
        ASSERT_EQ(preview.size(), QSize(16, 8));
        for (const QPoint at : {QPoint(3, 2), QPoint(12, 2), QPoint(3, 6), QPoint(12, 6)}) {
            // The preview must agree with the full conversion within 6 per channel. The last check
            // compares red with the original picture within 8, so the conversion also recovers the
            // source colour.
            const QRgb want = full.pixel(at.x() * 4 + 2, at.y() * 4 + 2), got = preview.pixel(at);
            EXPECT_NEAR(qRed(got), qRed(want), 6) << at.x() << "," << at.y();
            EXPECT_NEAR(qGreen(got), qGreen(want), 6) << at.x() << "," << at.y();
            EXPECT_NEAR(qBlue(got), qBlue(want), 6) << at.x() << "," << at.y();
            EXPECT_NEAR(qRed(got), qRed(picture.pixel(at.x() * 4 + 2, at.y() * 4 + 2)), 8) << "the picture itself";
        }
    }
}

TEST(FrameSourceChoice, CommandLine)
{
    EXPECT_TRUE(capture::wantsTestPattern({u"workstation"_s, u"--video-source=test-pattern"_s}));
    EXPECT_FALSE(capture::wantsTestPattern({u"workstation"_s}));
    // The first argument stands for the program name. createFrameSource returns an owning pointer
    // whose dynamic type shows which source was chosen.
    const auto synthetic = capture::createFrameSource({u"w"_s, u"--video-source=test-pattern"_s});
    EXPECT_NE(dynamic_cast<capture::TestPatternSource*>(synthetic.get()), nullptr);
    const auto camera = capture::createFrameSource({u"w"_s});
    EXPECT_NE(dynamic_cast<capture::CameraFrameSource*>(camera.get()), nullptr);
}

TEST(GlobalHotKey, UnavailableOnTheOffscreenPlatform)
{
    const auto key = capture::GlobalHotKey::create();
    // These tests run on the offscreen platform, where registration reports Unavailable and
    // status() keeps that result.
    EXPECT_EQ(key->registerF4(), capture::GlobalHotKey::Status::Unavailable);
    EXPECT_EQ(key->status(), capture::GlobalHotKey::Status::Unavailable);
    key->unregister(); // harmless
}

TEST(GlobalHotKey, HeldKeyCountsOnce)
{
    // Each case is a stream of key events with millisecond timestamps; counts says whether press()
    // should accept that press as a new stroke.
    enum Kind { Press, Release };
    struct Event {
        Kind kind;
        quint32 time;
        bool counts; // for presses
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
    };
    // The cases expect the following. A press at the moment of a release, or 10 ms after it, is a
    // repeat. A press 110 ms after a release counts. Without a release, a press counts again only
    // after a long gap: 30 ms does not, 4000 ms does. Times compare across the 32-bit wrap, so a
    // release at 0xFFFFFFFA followed by a press at 0x4 is only 10 ms apart.
    const Case cases[] = {
        {"single press", {{Press, 1000, true}, {Release, 1080, false}}},
        {"auto-repeat as release and press at the same moment",
         {{Press, 1000, true}, {Release, 1500, false}, {Press, 1500, false}, {Release, 1533, false},
          {Press, 1533, false}, {Release, 1600, false}}},
        {"auto-repeat as presses only", {{Press, 1000, true}, {Press, 1500, false}, {Press, 1533, false}}},
        {"two quick taps", {{Press, 1000, true}, {Release, 1090, false}, {Press, 1200, true}, {Release, 1290, false}}},
        {"a lost release does not block the key for good",
         {{Press, 1000, true}, {Press, 1030, false}, {Press, 5000, true}}},
        {"clock wraps", {{Press, 0xFFFFFFF0u, true}, {Release, 0xFFFFFFFAu, false}, {Press, 0x00000004u, false},
                         {Release, 0x00000100u, false}, {Press, 0x00000200u, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh debounce for each case, so no state carries over from one stream to the next.
        capture::HotKeyDebounce debounce;
        for (const Event& e : c.events) {
            if (e.kind == Press)
                EXPECT_EQ(debounce.press(e.time), e.counts) << e.time;
            else
                debounce.release(e.time);
        }
    }
}

} // namespace
