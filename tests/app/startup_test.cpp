/*
 * Runs app::runStartup over throwaway folders and checks what a start leaves behind: the accessory
 * folder and its default stores, older files moved or removed, the desktop shortcut, and whether
 * the program goes on. TestPlatform moves the desktop into the test's folders. It forwards the
 * lock, shortcut and writability calls to a real platform, counts shortcut creations and can make
 * the writability probe fail for listed folders. StartupTest keeps one TestPlatform for the whole
 * test, so the first start's platform is still alive when a second one starts. The remaining tests
 * check helpers used around startup: the address caption, the layout choice, window centring and
 * the setting aside of oversized settings files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/default_stores.h"
#include "app/gbk_text.h"
#include "app/platform/platform.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "app/settings_values.h"
#include "test_folders.h"

using namespace Qt::StringLiterals;

namespace {


// The real platform, with the desktop moved into the test's folders.
class TestPlatform : public app::Platform {
public:
    explicit TestPlatform(QString desktop) : m_desktop(std::move(desktop)) {}
    bool acquireInstanceLock(const QString& marker) override { return m_real->acquireInstanceLock(marker); }
    // Shortcuts are looked for and made on this folder, which lies inside the test's temporary
    // folders.
    QString desktopFolder() const override { return m_desktop; }
    bool desktopHasShortcutTo(const QString& d, const QString& e) const override { return m_real->desktopHasShortcutTo(d, e); }
    bool createDesktopShortcut(const QString& d, const QString& e, const QString& w) override
    {
        // Counted before forwarding, so a creation that fails still counts as an attempt.
        ++created;
        return m_real->createDesktopShortcut(d, e, w);
    }
    // Folders where creating files fails, as on a system-wide install; the
    // probe itself is checked on its own below.
    bool canCreateFilesIn(const QString& folder) const override
    {
        // Matched by absolute path, so entries in unwritable must be absolute, as every test here
        // makes them; a listed folder fails the probe even where the real probe would succeed.
        return !unwritable.contains(QDir(folder).absolutePath()) && m_real->canCreateFilesIn(folder);
    }
    int created = 0;
    QStringList unwritable;

private:
    // Each TestPlatform holds its own real platform, so a second TestPlatform asks for the
    // instance lock separately.
    std::unique_ptr<app::Platform> m_real = app::Platform::create();
    QString m_desktop;
};

class StartupTest : public ::testing::Test {
protected:
    TestFolders folders;
    TestPlatform platform{folders.desktop()};

    // Screen height 1024 unless a test passes another.
    app::StartupOutcome start(int screenHeight = 1024)
    {
        return app::runStartup(platform, folders.executable(), folders.temp(), folders.userData(), screenHeight);
    }
    void writeSettings(const char* utf8) { TestFolders::writeFile(folders.accessory(u"set.dll"_s), app::gbk::encode(QString::fromUtf8(utf8))); }
    QString setting(const char* section, const char* key)
    {
        // The "<missing>" default tells a key that is absent apart from one that holds an empty
        // value.
        return app::SettingsFile(folders.accessory(u"set.dll"_s)).readValue(QString::fromUtf8(section), QString::fromUtf8(key), u"<missing>"_s);
    }
};

TEST_F(StartupTest, FirstStartOnAnEmptyMachine)
{
    const app::StartupOutcome out = start();
    ASSERT_TRUE(out.proceed);
    EXPECT_EQ(out.folders.accessoryFolder, folders.accessory());
    const QByteArray templates = TestFolders::readFile(folders.accessory(u"个人模板.txt"_s));
    const QByteArray notes = TestFolders::readFile(folders.accessory(u"个人备注.txt"_s));
    // Both default stores are 742 bytes once written in GBK.
    EXPECT_EQ(templates.size(), 742);
    EXPECT_EQ(notes.size(), 742);
    EXPECT_TRUE(templates.startsWith(app::gbk::encode(u"[肝脏]\r\n正常=肝脏形态大小正常，"_s)));
    EXPECT_TRUE(notes.startsWith(app::gbk::encode(u"[个人备注]\r\n普通器官备注=肥胖者"_s)));
    EXPECT_TRUE(notes.endsWith("\r\n"));
    // A first start writes the two stores and the shortcut, but no settings file.
    EXPECT_FALSE(QFileInfo::exists(folders.accessory(u"set.dll"_s))) << "no setting was written";
    EXPECT_EQ(platform.created, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(folders.desktop()).filePath(app::desktopShortcutFileName())));
}

TEST_F(StartupTest, ExistingStoresAreKept)
{
    TestFolders::writeFile(folders.accessory(u"个人模板.txt"_s), "[mine]\r\n");
    start();
    EXPECT_EQ(TestFolders::readFile(folders.accessory(u"个人模板.txt"_s)), QByteArray("[mine]\r\n"));
}

TEST_F(StartupTest, OlderFilesMoveIntoTheAccessoryFolder)
{
    // The set.dll beside the executable holds 12 and the accessory copy holds 9; after the start
    // 12 must be read, and the old location must be empty.
    TestFolders::writeFile(QDir(folders.data()).filePath(u"set.dll"_s), "[set]\r\nztdx=12\r\n");
    TestFolders::writeFile(folders.accessory(u"set.dll"_s), "[set]\r\nztdx=9\r\n");
    TestFolders::writeFile(QDir(folders.data()).filePath(u"标志图片.bmp"_s), "BM");
    // These three leftovers in the program folder must be gone after the start, while the logo
    // picture moves into the accessory folder.
    for (const char* leftover : {"临时图片.bmp", "排序库.edb", "临时库.edt"})
        TestFolders::writeFile(QDir(folders.data()).filePath(QString::fromUtf8(leftover)), "x");

    start();
    EXPECT_FALSE(QFileInfo::exists(QDir(folders.data()).filePath(u"set.dll"_s)));
    EXPECT_EQ(setting("set", "ztdx"), u"12"_s) << "the copy beside the executable replaced the other";
    EXPECT_TRUE(QFileInfo::exists(folders.accessory(u"标志图片.bmp"_s)));
    for (const char* leftover : {"临时图片.bmp", "排序库.edb", "临时库.edt"})
        EXPECT_FALSE(QFileInfo::exists(QDir(folders.data()).filePath(QString::fromUtf8(leftover)))) << leftover;
}

TEST(SettingsValues, AddressCaptionByStoredCode)
{
    const struct { const char* code; const char* caption; } cases[] = {
        {"0", "地址"}, {"1", "住院号"}, {"2", "门诊号"}, {"3", "床号"}, {"4", "部位"},
        {" 1 ", "住院号"}, {"7", ""}, {"-1", ""}, {"x", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::addressCaption(QString::fromUtf8(c.code)), QString::fromUtf8(c.caption)) << c.code;
}

TEST_F(StartupTest, SecondCopyEndsQuietly)
{
    ASSERT_TRUE(start().proceed);
    TestPlatform second(folders.desktop());
    // Same executable and folders but a new platform: the lock is already held, so the start
    // reports not to go on and makes no shortcut.
    const app::StartupOutcome out = app::runStartup(second, folders.executable(), folders.temp(), folders.userData(), 1024);
    EXPECT_FALSE(out.proceed);
    EXPECT_EQ(second.created, 0);
}

TEST_F(StartupTest, UnwritableTemporaryFolderEndsQuietly)
{
    TestPlatform p(folders.desktop());
    // A temporary folder that does not exist ends the start without going on.
    EXPECT_FALSE(app::runStartup(p, folders.executable(), folders.root.filePath(u"no/such/folder"_s), folders.userData(), 1024)
                     .proceed);
}

TEST_F(StartupTest, ShortcutToTheSameExecutableSuppressesANewOne)
{
    struct Case {
        const char* name;
        QString exec;
        int expectedCreated;
    };
    // Exec lines are written for the fixture's executable, and the loop swaps in each case's own
    // executable. An Exec naming this executable, quoted with a field code or bare, counts as a
    // shortcut that is already there; another program's does not.
    const Case cases[] = {
        {"same executable under another name", u"Exec=\""_s + folders.executable() + u"\" %f"_s, 0},
        {"unquoted", u"Exec="_s + folders.executable(), 0},
        {"another program", u"Exec=/usr/bin/other"_s, 1},
    };
    for (const Case& c : cases) {
        // Fresh folders for each case, so each desktop holds only that case's file.
        TestFolders f;
        TestFolders::writeFile(QDir(f.desktop()).filePath(u"我的工作站.desktop"_s),
                               (u"[Desktop Entry]\n"_s + QString(c.exec).replace(folders.executable(), f.executable())
                                + u"\n"_s)
                                   .toUtf8());
        TestPlatform p(f.desktop());
        app::runStartup(p, f.executable(), f.temp(), f.userData(), 1024);
        EXPECT_EQ(p.created, c.expectedCreated) << c.name;
    }
}

TEST_F(StartupTest, UnwritableProgramFolderUsesTheUserDataFolder)
{
    const struct {
        const char* name;
        bool accessoryFolderExists;
    } cases[] = {
        {"first start of an installed copy", false},
        {"accessory folder made by the installer, read-only", true},
    };
    for (const auto& c : cases) {
        TestFolders f;
        const QString beside = QDir(f.data()).filePath(u"工作站附属文件"_s);
        if (c.accessoryFolderExists)
            QDir().mkpath(beside);
        TestPlatform p(f.desktop());
        // With the accessory folder in place only it counts; without it, the
        // program folder where it would be made.
        p.unwritable = {QDir(c.accessoryFolderExists ? beside : f.data()).absolutePath()};
        const app::StartupOutcome out = app::runStartup(p, f.executable(), f.temp(), f.userData(), 1024);
        // In both cases the accessory folder lands under the user data folder and the templates
        // store is created there.
        EXPECT_TRUE(out.folders.accessoryFolder.startsWith(f.userData())) << c.name;
        EXPECT_TRUE(QFileInfo::exists(QDir(out.folders.accessoryFolder).filePath(u"个人模板.txt"_s))) << c.name;
    }
}

TEST_F(StartupTest, OlderFileBesideAnUnwritableProgramNeverComesBackOverNewerSettings)
{
    TestFolders::writeFile(QDir(folders.data()).filePath(u"set.dll"_s), "[set]\r\nztdx=12\r\n");
    // Marks the program folder unwritable, so the start uses the user data folder and takes the
    // older set.dll from beside the executable.
    platform.unwritable = {QDir(folders.data()).absolutePath()};
    const app::WorkingFolders working = start().folders;
    const QString moved = working.accessoryFile(u"set.dll"_s);
    EXPECT_EQ(app::SettingsFile(moved).readValue(u"set"_s, u"ztdx"_s), u"12"_s) << "first start: the older file is taken";

    // The program folder really is read-only on such an install: the older
    // file stays, and the user's later change must survive the next start.
    TestFolders::writeFile(QDir(folders.data()).filePath(u"set.dll"_s), "[set]\r\nztdx=12\r\n");
    ASSERT_TRUE(app::SettingsFile(moved).writeValue(u"set"_s, u"ztdx"_s, u"9"_s));
    // Reruns only the file preparation on the same folders, as the next start would; reading 9
    // shows that the older 12 beside the executable was not copied over the newer value again.
    app::prepareWorkingFiles(working); // the next start
    EXPECT_EQ(app::SettingsFile(moved).readValue(u"set"_s, u"ztdx"_s), u"9"_s);
}

TEST_F(StartupTest, WritabilityIsProbedByCreatingAFile)
{
    const QString aFile = folders.root.filePath(u"不是文件夹"_s);
    TestFolders::writeFile(aFile, "x");
    const auto real = app::Platform::create();
    // The real probe finds the program folder, which TestFolders made, writable.
    EXPECT_TRUE(real->canCreateFilesIn(folders.data()));
    // Even an administrator cannot create files below a plain file.
    EXPECT_FALSE(real->canCreateFilesIn(aFile));
    // A path whose parent folders do not exist is not writable either.
    EXPECT_FALSE(real->canCreateFilesIn(folders.root.filePath(u"没有/这个/文件夹"_s)));
}

TEST(LayoutChoice, ByScreenHeightOrSetting)
{
    // With no setting, a height of 899 gives Compact and 900 or more gives Wide; the setting
    // "只显示小界面" forces Compact even on a tall screen, and any other text falls back to the height
    // rule.
    const struct { const char* setting; int height; app::Layout expected; } cases[] = {
        {"", 899, app::Layout::Compact},
        {"", 900, app::Layout::Wide},
        {"", 1200, app::Layout::Wide},
        {"只显示小界面", 1200, app::Layout::Compact},
        {"其他", 1200, app::Layout::Wide},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::chooseLayout(QString::fromUtf8(c.setting), c.height), c.expected) << c.setting << " " << c.height;
}

TEST(LayoutChoice, CentringOnTheWorkArea)
{
    // The area and the window are halved separately and subtracted: 984 and 850 give 492 − 425 =
    // 67.
    EXPECT_EQ(app::centredTop(984, 850), 492 - 425);
    // 985 halves to 492, not 492.5; with 719 giving 360 the result is 132, not the 133 that
    // halving the difference of 266 would give.
    EXPECT_EQ(app::centredTop(985, 719), 492 - 360); // 359.5 rounds to even
    EXPECT_EQ(app::centredTop(1040, 721), 520 - 360); // 360.5 rounds to even
}

} // namespace

// A settings file is a few KB. One over 1 MB (damaged, or not ours) would take
// long to search at every read: it is renamed aside whole at start and the
// user told; a file at the limit is still read.
TEST(OversizedSettings, SetAsideWholeAboveTheLimitOnly)
{
    // A fixed time, so that the name of the set-aside file can be written out below.
    const QDateTime now(QDate(2024, 3, 7), QTime(8, 30, 5));
    const QByteArray head = "[set]\r\nztdx=12\r\n";
    const struct {
        const char* what;
        qint64 size;
        bool setAside;
    } cases[] = {
        {"a normal file", 200, false},
        {"exactly at the limit", app::kSettingsFileLimit, false},
        {"one byte over", app::kSettingsFileLimit + 1, true},
        {"ten MB", 10 * app::kSettingsFileLimit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolders f;
        const QString path = f.accessory(u"set.dll"_s);
        // Semicolon filler after the header brings the file to exactly c.size bytes, which puts
        // the limit rows at kSettingsFileLimit and one byte past it.
        const QByteArray bytes = head + QByteArray(c.size - head.size(), ';');
        TestFolders::writeFile(path, bytes);

        const QString notice = app::setAsideOversizedSettings(path, now);
        // The aside name is the path followed by the time as year, month and day, an underscore,
        // hour, minute and second, and a fixed suffix.
        const QString aside = path + u".20240307_083005.过大"_s;
        // An empty notice means nothing was set aside; setting a file aside gives a message for
        // the user.
        EXPECT_EQ(notice.isEmpty(), !c.setAside) << notice.toStdString();
        EXPECT_EQ(QFileInfo::exists(path), !c.setAside);
        EXPECT_EQ(QFileInfo::exists(aside), c.setAside);
        EXPECT_EQ(TestFolders::readFile(c.setAside ? aside : path), bytes) << "kept byte for byte";
        if (!c.setAside) {
            EXPECT_EQ(app::SettingsFile(path).readValue(u"set"_s, u"ztdx"_s), u"12"_s);
            continue;
        }
        EXPECT_TRUE(notice.contains(u"set.dll.20240307_083005.过大"_s)) << notice.toStdString();
        // The next change starts a fresh file beside the one set aside.
        EXPECT_TRUE(app::SettingsFile(path).writeValue(u"set"_s, u"ztdx"_s, u"9"_s));
        EXPECT_EQ(app::SettingsFile(path).readValue(u"set"_s, u"ztdx"_s), u"9"_s);
        // The set-aside file keeps its full size after the new file is written beside it.
        EXPECT_EQ(QFileInfo(aside).size(), c.size);
    }
}

// Where the file could not be renamed aside, it is neither read nor replaced:
// a change is refused with a message rather than written over it.
TEST(OversizedSettings, AFileThatStaysIsNeitherReadNorOverwritten)
{
    TestFolders f;
    const QString path = f.accessory(u"set.dll"_s);
    // Twice the limit; setAsideOversizedSettings is never called here, so the oversized file stays
    // where it is.
    const QByteArray bytes = "[set]\r\nztdx=12\r\n" + QByteArray(2 * app::kSettingsFileLimit, ';');
    TestFolders::writeFile(path, bytes);
    QStringList notices;
    // The handler collects notices of unsaved changes; it is cleared again before the checks, so
    // later code does not report into this list.
    app::atomic_file::setUnsavedNoticeHandler([&](const QString& text) { notices << text; });

    app::SettingsFile settings(path);
    // Reading an oversized file gives the default instead of searching the file.
    EXPECT_EQ(settings.readValue(u"set"_s, u"ztdx"_s, u"默认"_s), u"默认"_s);
    EXPECT_FALSE(settings.writeValue(u"set"_s, u"ztdx"_s, u"9"_s));
    app::atomic_file::setUnsavedNoticeHandler({});
    // The refused write left every byte in place.
    EXPECT_EQ(TestFolders::readFile(path), bytes);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(u"过大"_s)) << notices.first().toStdString();
}
