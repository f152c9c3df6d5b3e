// The capture part of the diagnosis page with the synthetic video source: the
// states of the video group, grabs by the button, by 新建's right button and
// by F4 through the platform seam, and drops on the diagnosis canvas.
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

#include "app/clock.h"
#include "app/settings_keys.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "capture/captured_image_list.h"
#include "capture/diagnosis_picture.h"
#include "capture/frame_grabber.h"
#include "capture/picture_files.h"
#include "capture/test_pattern_source.h"
#include "capture/ui/capture_panel.h"
#include "capture/ui/capture_services.h"
#include "capture/ui/diagnosis_canvas.h"
#include "capture/ui/picture_list_panel.h"
#include "capture/ui/picture_viewer.h"
#include "capture/ui/video_group.h"
#include "records/ui/login_page.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/exam_form.h"
#include "tests/app/test_folders.h"
#include "workstation/main_window.h"

using namespace Qt::StringLiterals;

namespace {

using State = capture::FrameSource::State;

// Controls are found by object name: the layout's prefix, 小 for compact or 大 for wide, followed by
// the name.
QString stem(app::Layout l, const char* s)
{
    return (l == app::Layout::Compact ? u"小"_s : u"大"_s) + QString::fromUtf8(s);
}

// The capture part on a bare page, over temporary folders.
struct CaptureFixture {
    TestFolders folders;
    app::AppContext context;
    // Declared before services, which takes *source in its initializer, so the source already
    // exists by then; the same order keeps compose ahead of grabber and services.
    std::unique_ptr<capture::TestPatternSource> source;
    capture::CapturedImageList pictures;
    capture::ComposeCanvas compose{{}, {}};
    capture::FrameGrabber grabber;
    capture::CaptureServices services{*source, grabber, pictures, compose};
    QWidget page;
    capture::CapturePanel panel;

    // The grabber gets the layout's diagnosis box size, 472 × 184 for compact or 592 × 231 for
    // wide, and saves pictures into the picture folder on the test's desktop.
    explicit CaptureFixture(app::Layout layout)
        : context(folders.workingFolders(), layout)
        , source(std::make_unique<capture::TestPatternSource>(nullptr, QSize(720, 576), 30))
        , pictures(capture::desktopPictureFolder(folders.desktop()), QSize(64, 64))
        , grabber(*source, context.settings(), pictures, compose, capture::desktopPictureFolder(folders.desktop()),
                  layout == app::Layout::Compact ? QSize(472, 184) : QSize(592, 231))
        , panel(context, services, {QRect(8, 2, 460, 396), QRect(8, 405, 348, 84), QRect(362, 405, 106, 84),
                                    QRect(493, 76, 472, 184)},
                &page)
    {
        // The page is sized but never shown, which is why shown() checks visibility relative to
        // the group rather than on screen.
        page.resize(984, 651);
    }

    template <typename T = QWidget>
    T* control(const char* s) const
    {
        // Looks the control up below the page by its layout-prefixed name; findChild gives null
        // for a name it does not find.
        return page.findChild<T*>(stem(context.layout(), s));
    }
    capture::VideoGroup* group() const { return panel.videoGroup(); }
    bool shown(const char* s) const { return control(s)->isVisibleTo(group()); }
    bool startAndWait()
    {
        group()->startVideo();
        // The source starts asynchronously; qWaitFor runs the event loop for up to three seconds
        // until the source reports Running, and returns whether it did.
        return QTest::qWaitFor([&] { return source->state() == State::Running; }, 3000);
    }
    QStringList pictureFiles() const
    {
        // Counts only .bmp files, in the desktop picture folder the grabber writes to.
        return QDir(capture::desktopPictureFolder(folders.desktop())).entryList({u"*.bmp"_s}, QDir::Files);
    }
};

// Each CaptureUi test runs once for each layout, compact and wide.
class CaptureUi : public ::testing::TestWithParam<app::Layout> {};

TEST_P(CaptureUi, VideoGroupFollowsTheSource)
{
    CaptureFixture f(GetParam());
    // The four buttons that are shown only while the source runs.
    const char* fourButtons[] = {"视频设备按钮", "视频格式按钮", "采集图像按钮", "采集区域按钮"};
    EXPECT_EQ(f.group()->title(), u"视频未启动"_s);

    ASSERT_TRUE(f.startAndWait());
    EXPECT_EQ(f.group()->title(), u"视频"_s);
    for (const char* b : fourButtons)
        EXPECT_TRUE(f.shown(b)) << b;
    EXPECT_TRUE(f.shown("视频标签"));
    EXPECT_FALSE(f.shown("无法连接提示标签"));

    // Right click while running: stopped, the four buttons go, the picture stays.
    QTest::mouseClick(f.control("启动视频按钮"), Qt::RightButton);
    // The right click stops the source at once, with no wait.
    EXPECT_EQ(f.source->state(), State::Stopped);
    EXPECT_EQ(f.group()->title(), u"视频已停止"_s);
    for (const char* b : fourButtons)
        EXPECT_FALSE(f.shown(b)) << b;
    EXPECT_TRUE(f.shown("视频标签"));
    EXPECT_TRUE(f.shown("启动视频按钮"));
    EXPECT_FALSE(f.shown("无法连接原因标签"));

    // Right click while not running changes nothing.
    QTest::mouseClick(f.control("启动视频按钮"), Qt::RightButton);
    EXPECT_EQ(f.group()->title(), u"视频已停止"_s);

    // A refusing device: the failure notice and only the start button.
    f.source->setRefusal(u"设备被占用"_s);
    QTest::mouseClick(f.control("启动视频按钮"), Qt::LeftButton);
    EXPECT_EQ(f.source->state(), State::Failed);
    EXPECT_EQ(f.group()->title(), u"视频未启动"_s);
    EXPECT_EQ(f.control<QLabel>("无法连接提示标签")->text(), u"      无法连接视频设备哦"_s);
    EXPECT_TRUE(f.shown("无法连接提示标签"));
    // The reason label lists possible causes; item 4 is the one checked here.
    EXPECT_TRUE(f.control<QLabel>("无法连接原因标签")->text().contains(u"4、您还没有视频设备？"_s));
    EXPECT_TRUE(f.shown("无法连接原因标签"));
    EXPECT_FALSE(f.shown("视频标签"));
    for (const char* b : fourButtons)
        EXPECT_FALSE(f.shown(b)) << b;
    EXPECT_TRUE(f.shown("启动视频按钮"));

    // A left click retries.
    f.source->setRefusal({});
    QTest::mouseClick(f.control("启动视频按钮"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.source->isRunning(); }, 3000));
    EXPECT_EQ(f.group()->title(), u"视频"_s);
    EXPECT_FALSE(f.shown("无法连接提示标签"));
    EXPECT_TRUE(f.shown("视频标签"));

    // A device unplugged while running fails the group too.
    f.source->simulateUnplug();
    EXPECT_EQ(f.group()->title(), u"视频未启动"_s);
    EXPECT_TRUE(f.shown("无法连接提示标签"));
}

TEST_P(CaptureUi, GrabButtonSavesAFileAndListsIt)
{
    CaptureFixture f(GetParam());
    // Without video the button grabs nothing but still gives its hint.
    QTest::mouseClick(f.control("采集图像按钮"), Qt::LeftButton);
    // With no video nothing is grabbed or listed.
    EXPECT_EQ(f.pictures.count(), 0);

    ASSERT_TRUE(f.startAndWait());
    QTest::mouseClick(f.control("采集图像按钮"), Qt::LeftButton);
    QTest::mouseClick(f.control("采集图像按钮"), Qt::LeftButton);
    ASSERT_EQ(f.pictures.count(), 2);
    EXPECT_EQ(f.pictureFiles().size(), 2) << "two grabs in one second keep two files";
    EXPECT_NE(f.pictures.path(0), f.pictures.path(1));
    EXPECT_EQ(f.panel.pictureList()->view()->count(), 2);
    // The list's item captions match the captions the picture list holds, in the same order.
    EXPECT_EQ(f.panel.pictureList()->view()->item(0)->text(), f.pictures.caption(0));
    // Card mode (the default): the picture has the device frame's size.
    EXPECT_EQ(QImage(f.pictures.path(0)).size(), QSize(720, 576));

    // Video-box mode through its radio button: the preview's 458 x 343.
    QTest::mouseClick(f.control("视频框取图单选框"), Qt::LeftButton);
    // The radio button stores the mode as "1" under the capture mode key and checks the menu's
    // second entry, so the two stay in step.
    EXPECT_EQ(f.context.settings().read(app::SettingKey::CaptureMode), u"1"_s);
    EXPECT_TRUE(f.group()->captureModeMenu()->actions().at(1)->isChecked());
    QTest::mouseClick(f.control("采集图像按钮"), Qt::LeftButton);
    ASSERT_EQ(f.pictures.count(), 3);
    EXPECT_EQ(QImage(f.pictures.path(2)).size(), QSize(458, 343));
    EXPECT_TRUE(f.compose.isEmpty()) << "a plain grab leaves the diagnosis picture";

    // The grab for a new examination also makes it the diagnosis picture.
    f.panel.grabForNewExamination();
    EXPECT_EQ(f.pictures.count(), 4);
    EXPECT_EQ(f.compose.currentPicture().size(), QSize(458, 343));
}

TEST_P(CaptureUi, RegionEditorOpensOnlyWithVideoAndSavesOnRelease)
{
    CaptureFixture f(GetParam());
    QPushButton* region = f.control<QPushButton>("采集区域按钮");
    region->click();
    // Dialogs are recorded through app::dialogs, so the test reads the one message; the button's
    // text stays as it was.
    ASSERT_EQ(app::dialogs::shown().size(), 1);
    EXPECT_EQ(app::dialogs::shown().at(0).text, u"显示视频后才能设置采集区域"_s);
    EXPECT_EQ(region->text(), u"采集区域"_s);

    ASSERT_TRUE(f.startAndWait());
    region->click();
    // With video running the click turns the editor on: the button text changes and the bars
    // appear.
    EXPECT_EQ(region->text(), u"确认设置"_s);
    QWidget* left = f.page.findChild<QWidget*>(stem(GetParam(), "左标签"));
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->isVisible() || left->isVisibleTo(left->parentWidget()));

    // Drag the left bar 100 pixels right: L 100, W 358, both written.
    QTest::mousePress(left, Qt::LeftButton, {}, QPoint(2, 50));
    // The move is sent by hand so that its buttons state holds the left button, as it does during
    // a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(102, 50), left->mapToGlobal(QPointF(102, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(left, &move);
    QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(102, 50));
    // Moving 100 pixels right from L 0, W 458 gives L 100 and W 458 − 100 = 358, and the release
    // writes both to the settings.
    EXPECT_EQ(f.grabber.region().left, 100);
    EXPECT_EQ(f.grabber.region().width, 358);
    EXPECT_EQ(f.context.settings().read(app::SettingKey::CaptureLeft), u"100"_s);
    EXPECT_EQ(f.context.settings().read(app::SettingKey::CaptureWidth), u"358"_s);

    // A second click confirms: the text goes back and the bars are hidden.
    region->click();
    EXPECT_EQ(region->text(), u"采集区域"_s);
    EXPECT_FALSE(left->isVisibleTo(left->parentWidget()));
}

// Drops reach the canvas as the file manager or the picture list sends them.
void drop(QWidget* target, QMimeData* data, QPoint at)
{
    // Enter and then drop, in the order a real drag delivers them; the events are sent to the
    // target directly, and the caller keeps ownership of the mime data.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

TEST_P(CaptureUi, DropsOnTheDiagnosisCanvas)
{
    CaptureFixture f(GetParam());
    capture::DiagnosisCanvas* canvas = f.panel.diagnosisCanvas();
    QSignalSpy byHand(canvas, &capture::DiagnosisCanvas::changedByHand);
    const QString a = f.folders.root.filePath(u"a.bmp"_s);
    const QString b = f.folders.root.filePath(u"b.png"_s);
    const QString text = f.folders.root.filePath(u"notes.txt"_s);
    // Two 300 × 200 pictures in plain colours, so the pixel at 0,0 tells which picture is current.
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(a);
    QImage blue(300, 200, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    blue.save(b);
    TestFolders::writeFile(text, "not a picture");

    // Builds mime data carrying one local file URL; each caller holds it in a unique_ptr.
    auto files = [](const QString& path) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    };
    std::unique_ptr<QMimeData> first(files(a));
    // A file dropped on the left half of the empty canvas becomes the single picture.
    drop(canvas, first.get(), QPoint(10, 10));
    EXPECT_EQ(f.compose.arrangement(), capture::ComposeCanvas::Arrangement::Single);
    EXPECT_EQ(f.compose.currentPicture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(byHand.count(), 0) << "a file from the file manager leaves the filing button";

    // A file that is no picture changes nothing.
    std::unique_ptr<QMimeData> junk(files(text));
    // Dropped on the right half, where a picture would go beside red.
    drop(canvas, junk.get(), QPoint(canvas->width() - 5, 10));
    EXPECT_EQ(f.compose.arrangement(), capture::ComposeCanvas::Arrangement::Single);
    EXPECT_EQ(f.compose.currentPicture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(f.compose.previousPicture().isNull());

    // A picture of the list dropped on the right half: red left, blue right.
    f.pictures.appendPicture(b, blue);
    QListWidget* list = f.panel.pictureList()->view();
    std::unique_ptr<QMimeData> fromList(
        static_cast<capture::PictureListView*>(list)->model()->mimeData({list->model()->index(0, 0)}));
    ASSERT_TRUE(fromList);
    drop(canvas, fromList.get(), QPoint(canvas->width() - 5, 10));
    // A list picture dropped on the right half while red is current: red becomes the previous
    // picture on the left and blue the current one.
    EXPECT_EQ(f.compose.arrangement(), capture::ComposeCanvas::Arrangement::PreviousLeft);
    EXPECT_EQ(f.compose.currentPicture().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(byHand.count(), 1) << "a list picture puts the filing button back";
    EXPECT_FALSE(f.compose.image().isNull());

    // Double click on the left half leaves blue alone.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.compose.arrangement(), capture::ComposeCanvas::Arrangement::PreviousLeft);
    // The double click cleared the previous picture and kept the arrangement and the current
    // picture.
    EXPECT_TRUE(f.compose.previousPicture().isNull());
    EXPECT_EQ(f.compose.currentPicture().pixelColor(0, 0), QColor(Qt::blue));
}

// A dropped file that does not become the diagnosis picture says why, once
// the drop has ended, and leaves the picture as it was; from the file manager
// and from the picture list alike.
TEST(DiagnosisCanvasDrop, ARefusedFileSaysWhy)
{
    CaptureFixture f(app::Layout::Compact);
    capture::DiagnosisCanvas* canvas = f.panel.diagnosisCanvas();
    const QString good = f.folders.root.filePath(u"好.bmp"_s);
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(good));
    // A bitmap whose header is overwritten past its signature.
    const QByteArray broken = TestFolders::readFile(good).left(2) + QByteArray(200, '\xff');

    const struct {
        const char* what;
        const char* name;
        std::function<void(const QString&)> make;
        QString said;
    } cases[] = {
        {"an empty file", "空.bmp", [](const QString& p) { TestFolders::writeFile(p, {}); }, u"是空文件（0字节）"_s},
        {"a file far larger than any ultrasound picture", "大.bmp",
         [](const QString& p) {
             TestFolders::writeFile(p, "BM");
             QFile(p).resize(65LL * 1024 * 1024); // sparse: takes no room
         },
         u"太大（65 MB）"_s},
        {"a damaged picture", "坏.bmp", [&](const QString& p) { TestFolders::writeFile(p, broken); },
         u"不是可识别的图片，或图片已损坏"_s},
        {"text under a picture's name", "文字.jpg", [](const QString& p) { TestFolders::writeFile(p, "not a picture"); },
         u"不是可识别的图片，或图片已损坏"_s},
        {"a file gone meanwhile", "没了.bmp", [](const QString&) {}, u"找不到图片"_s},
    };
    std::unique_ptr<QMimeData> first(new QMimeData);
    first->setUrls({QUrl::fromLocalFile(good)});
    // A good picture goes in first, so each refusal can be checked to leave red in place.
    drop(canvas, first.get(), QPoint(10, 10));
    ASSERT_EQ(f.compose.currentPicture().pixelColor(0, 0), QColor(Qt::red));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = f.folders.root.filePath(QString::fromUtf8(c.name));
        c.make(path);
        std::unique_ptr<QMimeData> fromFiles(new QMimeData);
        fromFiles->setUrls({QUrl::fromLocalFile(path)});
        // The list's own drag carries the path of a listed picture.
        std::unique_ptr<QMimeData> fromList(new QMimeData);
        // The list's drag format carries the path as UTF-8 bytes, so a path that was never listed
        // still goes through the same checks.
        fromList->setData(capture::PictureListView::listDragFormat(), path.toUtf8());
        for (QMimeData* data : {fromFiles.get(), fromList.get()}) {
            app::dialogs::clearShown();
            drop(canvas, data, QPoint(canvas->width() - 5, 10));
            // No dialog appears during the drop itself; a short wait runs the event loop, and
            // exactly one dialog appears after it.
            EXPECT_TRUE(app::dialogs::shown().isEmpty()) << "no box inside the drop";
            QTest::qWait(10);
            ASSERT_EQ(app::dialogs::shown().size(), 1);
            const QString text = app::dialogs::shown().at(0).text;
            // The message quotes the file name, gives the reason, and ends with a fixed closing
            // sentence.
            EXPECT_TRUE(text.contains(u"“"_s + QString::fromUtf8(c.name) + u"”"_s)) << text.toStdString();
            EXPECT_TRUE(text.contains(c.said)) << text.toStdString();
            EXPECT_TRUE(text.endsWith(u"没有放入诊断图片框。"_s)) << text.toStdString();
            EXPECT_EQ(f.compose.arrangement(), capture::ComposeCanvas::Arrangement::Single);
            EXPECT_EQ(f.compose.currentPicture().pixelColor(0, 0), QColor(Qt::red));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaptureUi, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

// A system-wide key that the test presses.
class FakeHotKey : public capture::GlobalHotKey {
public:
    // Registering always succeeds and is remembered as Active; press() emits pressed as the system
    // key would.
    Status registerF4() override { return m_status = Status::Active; }
    void unregister() override { m_status = Status::Inactive; }
    Status status() const override { return m_status; }
    void press() { Q_EMIT pressed(); }

private:
    Status m_status = Status::Inactive;
};

TEST(GrabKey, F4GrabsOnTheDiagnosisPageOnlyWithVideoAndLogin)
{
    TestFolders folders;
    app::AppContext context(folders.workingFolders(), app::Layout::Compact);
    auto source = std::make_unique<capture::TestPatternSource>(nullptr, QSize(640, 480), 30);
    capture::TestPatternSource* video = source.get();
    auto hotKey = std::make_unique<FakeHotKey>();
    FakeHotKey* f4 = hotKey.get();
    // The window takes the source and the hot key; the raw pointers kept above are used to drive
    // them.
    workstation::MainWindow window(context, nullptr, std::move(source), std::move(hotKey));
    capture::CapturedImageList& pictures = window.capture().pictures;

    video->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->isRunning(); }, 3000));
    // A refused press is refused at once: a grab would start by bringing the
    // diagnosis page forward, so nothing is pending when the page stays.
    QSignalSpy done(&window, &workstation::MainWindow::hotKeyGrabDone);
    const int pageBefore = window.pages()->currentIndex();
    f4->press();
    EXPECT_EQ(window.pages()->currentIndex(), pageBefore);
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(pictures.count(), 0) << "the diagnosis page is closed before a login";

    // Emitting loggedIn opens the diagnosis page that an F4 grab needs.
    Q_EMIT window.loginPage()->loggedIn();
    window.pages()->setCurrentIndex(workstation::MainWindow::SettingsIndex);
    f4->press();
    EXPECT_EQ(window.pages()->currentIndex(), int(workstation::MainWindow::DiagnosisIndex)) << "the diagnosis page comes first";
    // The grab finishes after the page switch, so the test waits up to three seconds for the done
    // signal.
    ASSERT_TRUE(done.wait(3000));
    ASSERT_EQ(pictures.count(), 1);
    EXPECT_TRUE(QFileInfo::exists(pictures.path(0)));

    video->stop();
    window.pages()->setCurrentIndex(workstation::MainWindow::SettingsIndex);
    // Without video the press is refused at once: the settings page stays and no new done signal
    // comes.
    f4->press();
    EXPECT_EQ(window.pages()->currentIndex(), int(workstation::MainWindow::SettingsIndex));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(pictures.count(), 1) << "no grab without video";
}

TEST(GrabKey, NewExaminationRightClickClearsTheFormThenGrabs)
{
    TestFolders folders;
    app::AppContext context(folders.workingFolders(), app::Layout::Wide);
    auto source = std::make_unique<capture::TestPatternSource>(nullptr, QSize(640, 480), 30);
    capture::TestPatternSource* video = source.get();
    workstation::MainWindow window(context, nullptr, std::move(source), std::make_unique<FakeHotKey>());
    Q_EMIT window.loginPage()->loggedIn();
    auto* page = window.findChild<report::DiagnosisPage*>();
    ASSERT_NE(page, nullptr);
    page->form().nameEdit()->setText(u"张三"_s);
    video->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->isRunning(); }, 3000));

    // With video running, a right click on the new button empties the name and grabs once.
    QTest::mouseClick(page->form().newButton(), Qt::RightButton);
    EXPECT_TRUE(page->form().nameEdit()->text().isEmpty());
    EXPECT_EQ(window.capture().pictures.count(), 1);
    EXPECT_FALSE(window.capture().compose.image().isNull()) << "the grab is the new diagnosis picture";

    // 新建 with the left button empties the diagnosis picture.
    page->form().newButton()->click();
    EXPECT_TRUE(window.capture().compose.image().isNull());
}

} // namespace

namespace {

TEST(FolderSizeWarning, ShownAtStartOnlyBeforeTen)
{
    struct Case {
        QTime now;
        bool warned;
    } cases[] = {{QTime(9, 59), true}, {QTime(10, 0), false}};
    for (const Case& c : cases) {
        TestFolders folders;
        // A sparse file of 150 MiB in the picture folder.
        const QString folder = capture::desktopPictureFolder(folders.desktop());
        QDir().mkpath(folder);
        QFile big(QDir(folder).filePath(u"2024-3-7 9-5-30.bmp"_s));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing the new empty file makes it 150 × 1,048,576 bytes without writing that data.
        ASSERT_TRUE(big.resize(qint64(150) * 1048576));
        big.close();
        app::FixedClock clock(QDateTime(QDate(2024, 3, 7), c.now));
        // The clock is set before the window is made, since the time check reads it; it is cleared
        // only after the window's block has ended.
        app::Clock::setCurrent(&clock);
        app::dialogs::clearShown();
        {
            // The context and window are destroyed at the end of this block, before the clock they
            // read is cleared.
            app::AppContext context(folders.workingFolders(), app::Layout::Compact);
            workstation::MainWindow window(context, nullptr, std::make_unique<capture::TestPatternSource>(), std::make_unique<FakeHotKey>());
            // The warning is asked once the window is up, from the event
            // loop; a zero timer started after it fires after it.
            bool asked = false;
            QTimer::singleShot(0, &window, [&asked] { asked = true; });
            ASSERT_TRUE(QTest::qWaitFor([&asked] { return asked; }, 3000));
        }
        app::Clock::setCurrent(nullptr);
        // It counts as warned only if the first recorded dialog starts with the folder warning
        // text.
        const bool warned = !app::dialogs::shown().isEmpty()
            && app::dialogs::shown().constFirst().text.startsWith(u"电脑桌面“超声检查图片”文件夹中图片过多"_s);
        EXPECT_EQ(warned, c.warned) << c.now.toString().toStdString();
    }
}

} // namespace

namespace {

TEST(CaptureUiFailure, AGrabThatCannotWriteSaysSo)
{
    CaptureFixture f(app::Layout::Compact);
    // A file where the picture folder should be: no folder, no picture.
    TestFolders::writeFile(capture::desktopPictureFolder(f.folders.desktop()), "in the way");
    ASSERT_TRUE(f.startAndWait());
    app::dialogs::clearShown();
    QTest::mouseClick(f.control("采集图像按钮"), Qt::LeftButton);
    EXPECT_EQ(f.pictures.count(), 0);
    ASSERT_EQ(app::dialogs::shown().size(), 1);
    // Exactly one dialog, whose text starts with the failure phrase.
    EXPECT_TRUE(app::dialogs::shown().at(0).text.startsWith(u"图片未采集成功"_s));
}

} // namespace

namespace {

// A 1920 x 1080 grab on a smaller screen: the viewer fits the work area with
// its close button on it, shows the picture at its own size on demand, and
// Escape closes it.
TEST(PictureViewerWindow, FitsTheWorkAreaShowsOneToOneOnDemandAndClosesOnEscape)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath(u"big.bmp"_s);
    const QString small = dir.filePath(u"small.bmp"_s);
    // A picture larger than the offscreen screen's work area, and a 200 × 100 cut of it that fits.
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(big));
    ASSERT_TRUE(picture.copy(0, 0, 200, 100).save(small));

    QWidget owner;
    owner.show();
    // The QPointer turns null once the viewer is deleted, which is how the Escape check sees it
    // close.
    QPointer<capture::PictureViewer> viewer = new capture::PictureViewer(&owner);
    viewer->showPicture(big);
    const QRect area = viewer->screen()->availableGeometry();
    ASSERT_LT(area.width(), 1920) << "the offscreen screen is smaller than the picture";
    // Both the window and its close button must lie inside the available area.
    const auto onScreen = [&] {
        const QRect close(viewer->closeButton()->mapToGlobal(QPoint(0, 0)), viewer->closeButton()->size());
        return area.contains(viewer->geometry()) && area.contains(close);
    };
    EXPECT_TRUE(onScreen());
    EXPECT_LT(viewer->scale(), 1.0);
    const QSize shown = viewer->pictureBox()->pixmap().size();
    EXPECT_LE(shown.width(), area.width());
    // The fitted picture keeps the 16:9 shape to within 0.02.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1920.0 / 1080.0, 0.02) << "the aspect is kept";
    EXPECT_TRUE(viewer->actualSizeButton()->isVisibleTo(viewer));

    viewer->actualSizeButton()->click();
    // At 1:1 the picture is shown at its full 1920 × 1080.
    EXPECT_EQ(viewer->pictureBox()->pixmap().size(), QSize(1920, 1080));
    EXPECT_TRUE(onScreen()) << "at 1:1 the picture scrolls inside the window";
    // A second click goes back to the fitted scale.
    viewer->actualSizeButton()->click();
    EXPECT_LT(viewer->scale(), 1.0);

    // A picture that fits is shown at its own size, without 1:1.
    viewer->showPicture(small);
    EXPECT_EQ(viewer->pictureBox()->pixmap().size(), QSize(200, 100));
    EXPECT_FALSE(viewer->actualSizeButton()->isVisibleTo(viewer));
    // The window is as wide as the picture and 31 pixels taller than it.
    EXPECT_EQ(viewer->size(), QSize(200, 131));

    // Escape is sent to the picture box.
    QTest::keyClick(viewer->pictureBox(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.isNull(); }, 2000)) << "Escape closes the viewer";
}

} // namespace
