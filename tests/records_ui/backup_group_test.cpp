// The backup group as a user meets it: a backup now, the daily backup at
// login with its rotation, the refused folder, and a restore that opens the
// copy and never goes over the database in use.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "app/clock.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "records/record_backup.h"
#include "records/record_database.h"
#include "records/record_session.h"
#include "records/ui/backup_group.h"
#include "tests/app/test_folders.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

// Per-test fixture: a fresh folder tree, a clock fixed at 8:00 on 10 March 2024, a database
// holding two examinations, and a BackupGroup placed on a page. The members are built in the order
// they are declared, so the context and the session already exist when the constructor creates the
// group.
struct Settings {
    TestFolders folders;
    // The clock is fixed so that backup dates and file names are predictable; tests move it with
    // set().
    app::FixedClock clock{QDateTime(QDate(2024, 3, 10), QTime(8, 0))};
    app::AppContext context;
    QLabel hintLabel;
    app::HintLine hints{&hintLabel};
    RecordSession session;
    QWidget page;
    std::unique_ptr<records::BackupGroup> group;
    QString database, backups;

    explicit Settings(app::Layout l)
        : context(folders.workingFolders(), l)
    {
        // Installed as the current clock before anything reads the time, and cleared again in the
        // destructor while the clock member still exists.
        app::Clock::setCurrent(&clock);
        context.setHints(&hints);
        // The database lies directly in folders.root, which is why the first test's choice of root
        // as the backup folder is refused.
        database = folders.root.filePath(u"超声.edb"_s);
        backups = folders.root.filePath(u"备份"_s);
        QDir().mkpath(backups);
        RecordDatabase::createRecordDatabase(database);
        session.openRecordDatabase(database, {});
        // Examinations on the 1st and the 2nd; the restore test expects exactly these 2 in the
        // restored copy.
        for (int day : {1, 2}) {
            app::Examination e;
            e.time = QDateTime(QDate(2024, 3, day), QTime(10, 0));
            e.name = u"王芳"_s;
            session.fileExamination(e);
        }
        // Created only after the session has an open database, because the group takes both the
        // context and the session.
        group = std::make_unique<records::BackupGroup>(context, session, &page);
    }
    ~Settings()
    {
        // The group goes first, so it no longer exists when the hints and the clock are detached.
        group.reset();
        context.setHints(nullptr);
        app::Clock::setCurrent(nullptr);
    }
    // Backups and restores run on worker threads: the call returns at once.
    void finish() { ASSERT_TRUE(QTest::qWaitFor([this] { return !group->running(); }, 30000)); }
    // Each dialog shown since the last call is returned as "title|text", and the record is then
    // cleared, so every call sees only newer dialogs.
    QStringList messages()
    {
        // A settings file that cannot be written is told after the action.
        QCoreApplication::processEvents();
        QStringList m;
        for (const auto& s : app::dialogs::shown())
            m << s.title + u"|"_s + s.text;
        app::dialogs::clearShown();
        return m;
    }
};

// Parameterised over app::Layout; each TEST_P runs once for every layout listed in the
// instantiation at the end.
class BackupGroupTest : public ::testing::TestWithParam<app::Layout> {};

TEST_P(BackupGroupTest, BackupNowAsksForTheFolderOnceAndSaysWhere)
{
    Settings s(GetParam());
    // The database's own folder is refused; the next choice is kept.
    app::dialogs::setNextFileName(s.folders.root.path());
    // The dialog answers with root, the database's own folder, so nothing is stored under
    // BackupFolder.
    s.group->chooseFolder();
    EXPECT_TRUE(s.messages().last().contains(u"数据库本身所在的文件夹"_s));
    EXPECT_TRUE(s.context.settings().read(app::SettingKey::BackupFolder).isEmpty());

    // No folder is stored yet, so backUpNow opens the folder dialog first, and this queued answer
    // is consumed there.
    app::dialogs::setNextFileName(s.backups);
    s.group->backUpNow();
    s.finish();
    // backupsIn lists this database's backups in that folder; there must be exactly one.
    const QStringList made = backupsIn(s.backups, s.database);
    ASSERT_EQ(made.size(), 1);
    const QStringList said = s.messages();
    ASSERT_EQ(said.size(), 2); // the folder dialog, then the result
    EXPECT_TRUE(said[1].startsWith(u"操作成功|"_s)) << said[1].toStdString();
    // The success notice names the new file with native separators.
    EXPECT_TRUE(said[1].contains(QDir::toNativeSeparators(made[0])));
    // The folder is stored only because this choice was accepted.
    EXPECT_EQ(s.context.settings().read(app::SettingKey::BackupFolder), s.backups);
}

TEST_P(BackupGroupTest, AFolderTheSettingsCannotKeepIsNotShownAsChosen)
{
    Settings s(GetParam());
    // A folder in the settings file's place: no write to it succeeds.
    const QString settingsPath = s.context.settings().path();
    // Removing the settings file and making a directory at its path makes every settings write
    // fail.
    QFile::remove(settingsPath);
    ASSERT_TRUE(QDir().mkpath(settingsPath));

    app::dialogs::setNextFileName(s.backups);
    s.group->chooseFolder();
    const QStringList said = s.messages();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().startsWith(app::dialogs::errorTitle() + u"|"_s)) << said.last().toStdString();
    // The error names the settings file, and the page's first QLineEdit stays blank.
    EXPECT_TRUE(said.last().contains(QFileInfo(settingsPath).fileName())) << said.last().toStdString();
    EXPECT_TRUE(s.page.findChild<QLineEdit*>()->text().isEmpty());
}

TEST_P(BackupGroupTest, DailyBackupAtLoginKeepsTheLastN)
{
    Settings s(GetParam());
    // A stored folder lets backUpAtLogin run without a dialog.
    EXPECT_TRUE(s.context.settings().write(app::SettingKey::BackupFolder, s.backups));
    // Earlier days' backups.
    for (int day : {6, 7, 8, 9}) {
        s.clock.set(QDateTime(QDate(2024, 3, day), QTime(8, 0)));
        ASSERT_TRUE(backupDatabase(*s.session.file(), s.database, s.backups, s.clock.now()).ok());
    }
    s.clock.set(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
    // Rebuilt once the clock is back on the 10th and the earlier backups exist.
    s.group.reset();
    s.group = std::make_unique<records::BackupGroup>(s.context, s.session, &s.page);
    // Turns on the daily backup and keeps 3. The four older backups plus today's make five, so
    // rotation leaves the 8th, 9th and 10th.
    s.page.findChild<QCheckBox*>()->setChecked(true);
    s.page.findChild<QSpinBox*>()->setValue(3);

    s.group->backUpAtLogin();
    s.finish();
    QStringList kept;
    for (const QString& p : backupsIn(s.backups, s.database))
        kept << QFileInfo(p).fileName().mid(6, 8);
    EXPECT_EQ(kept, (QStringList{u"20240308"_s, u"20240309"_s, u"20240310"_s}));
    // A login backup shows no dialog.
    EXPECT_TRUE(s.messages().isEmpty());

    // A second login the same day makes none.
    s.clock.set(QDateTime(QDate(2024, 3, 10), QTime(14, 0)));
    // Same date, later hour: the count stays at 3, so nothing is added and nothing more is
    // deleted.
    s.group->backUpAtLogin();
    s.finish();
    EXPECT_EQ(backupsIn(s.backups, s.database).size(), 3);
}

TEST_P(BackupGroupTest, RestoreOpensTheCopyNeverOverTheDatabaseInUse)
{
    Settings s(GetParam());
    EXPECT_TRUE(s.context.settings().write(app::SettingKey::BackupFolder, s.backups));
    // A backup made directly, to restore from.
    const BackupResult backup = backupDatabase(*s.session.file(), s.database, s.backups, s.clock.now());
    ASSERT_TRUE(backup.ok());

    // Two queued answers: the first picks the backup, the second the restore target, which here is
    // the open database.
    app::dialogs::setNextFileName(backup.path);
    app::dialogs::setNextFileName(s.database);
    s.group->restore();
    s.finish();
    EXPECT_TRUE(s.messages().last().contains(u"不能恢复到正在使用的数据库上"_s));
    // After the refusal the session stays on the original database.
    EXPECT_EQ(s.session.openDatabasePath(), s.database);

    // The target has no extension; the checks below expect restore to add .edb.
    const QString restored = s.folders.root.filePath(u"恢复"_s);
    app::dialogs::setNextFileName(backup.path);
    app::dialogs::setNextFileName(restored);
    s.group->restore();
    s.finish();
    EXPECT_TRUE(s.messages().last().startsWith(u"操作成功|"_s));
    EXPECT_EQ(s.session.openDatabasePath(), restored + u".edb"_s);
    // The restored copy holds the fixture's two examinations, and the settings now point
    // DatabasePath at it.
    EXPECT_EQ(examinationCount(*s.session.file()), 2);
    EXPECT_EQ(s.context.settings().read(app::SettingKey::DatabasePath), restored + u".edb"_s);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, BackupGroupTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
