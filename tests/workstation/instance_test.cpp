#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "tests/app/test_folders.h"

using namespace Qt::StringLiterals;

namespace {

// Starts a copy of the workstation from the test's own program folder, with
// the test's temporary folder and home.
class Workstation {
public:
    explicit Workstation(const TestFolders& f)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TMPDIR"_s, f.temp());
        env.insert(u"HOME"_s, f.root.path());
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(env);
        process.start(f.executable(), {});
    }
    ~Workstation()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

TEST(SingleInstance, SecondCopyEndsWithCodeZeroAndNoFilesTouched)
{
    TestFolders f;
    QFile::remove(f.executable());
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(WORKSTATION_EXECUTABLE), f.executable()));

    Workstation first(f);
    ASSERT_TRUE(first.process.waitForStarted(10000));
    // The first copy is up once it has written its default stores.
    const QString marker = f.accessory(u"个人备注.txt"_s);
    for (int i = 0; i < 200 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(marker));
    ASSERT_TRUE(QFileInfo::exists(QDir(f.temp()).filePath(u"chcsgzz.txt"_s)));

    Workstation second(f);
    ASSERT_TRUE(second.process.waitForFinished(20000)) << "the second copy must end by itself";
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_EQ(first.process.state(), QProcess::Running);
}

// Without a display Qt would end the workstation with an abort before any
// window, as a crash does; it says why instead and ends with status 1.
TEST(NoDisplay, SaysWhyInsteadOfAborting)
{
    const struct {
        const char* what;
        const char* display; // nullptr: not set
        QString said;
    } cases[] = {
        {"no display set", nullptr, u"DISPLAY 未设置"_s},
        {"a display nobody serves", ":987", u"连接不上图形桌面（显示器“:987”）"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolders f;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TMPDIR"_s, f.temp());
        env.insert(u"HOME"_s, f.root.path());
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.remove(u"DISPLAY"_s);
        if (c.display)
            env.insert(u"DISPLAY"_s, QString::fromUtf8(c.display));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString::fromUtf8(WORKSTATION_EXECUTABLE), {});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "not an abort";
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
    }
}

} // namespace
