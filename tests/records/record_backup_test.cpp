// Backups of the record database: a copy of the database the workstation
// holds open, checked and restored; a filing during the copy; an
// interrupted or failed copy leaving nothing; the folders refused; and the removal of
// old backups, which never touches the database in use; the working
// connection's read-ahead, which never serves a page older than the file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "records/record_backup.h"
#include "records/record_check.h"
#include "records/record_database.h"
#include "records/record_file_layers.h"
#include "records/record_session.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

app::Examination exam(int day, const QString& name = u"王芳"_s)
{
    app::Examination e;
    e.time = QDateTime(QDate(2024, 3, day), QTime(9, 0));
    e.name = name;
    e.sex = app::Sex::Female;
    e.impression = u"脂肪肝（轻度）"_s;
    e.picture = QByteArray(30000, char(day));
    return e;
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"数据"_s));
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"备份"_s));
        path = dir.filePath(u"数据/超声.edb"_s);
        folder = dir.filePath(u"备份"_s);
        ASSERT_TRUE(RecordDatabase::createRecordDatabase(path));
        // Held as the workstation holds it.
        file = RecordFile::open(path, RecordFile::Sharing::Exclusive);
        ASSERT_TRUE(file);
        db = std::make_unique<RecordDatabase>(*file);
        for (int day : {1, 2, 3})
            ASSERT_TRUE(db->fileExamination(exam(day)).ok());
    }

    QTemporaryDir dir;
    QString path, folder;
    std::unique_ptr<RecordFile> file;
    std::unique_ptr<RecordDatabase> db;
    const QDateTime now{QDate(2024, 3, 10), QTime(8, 30, 5)};
};

TEST_F(BackupTest, BackupOfTheOpenDatabaseIsCheckedAndRestoredElsewhere)
{
    const BackupResult backup = backupDatabase(*file, path, folder, now);
    ASSERT_TRUE(backup.ok()) << backup.message.toStdString();
    EXPECT_EQ(backup.path, QDir(folder).filePath(u"超声_备份_20240310_083005.edb"_s));
    EXPECT_EQ(backup.examinations, 3);
    EXPECT_TRUE(backup.message.contains(QDir::toNativeSeparators(backup.path)));
    EXPECT_TRUE(QFileInfo::exists(RecordFile::dataPathFor(backup.path)));
    // Nothing but the pair is left in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    // The open database goes on working after the backup.
    ASSERT_TRUE(db->fileExamination(exam(4)).ok());

    const QString restored = dir.filePath(u"数据/恢复.edb"_s);
    const BackupResult r = restoreBackup(backup.path, restored, path);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const auto copy = RecordFile::open(restored, RecordFile::Sharing::Exclusive);
    ASSERT_TRUE(copy);
    EXPECT_EQ(examinationCount(*copy), 3);
    EXPECT_EQ(copy->readAt(copy->count(), u"图象"_s).toByteArray(), QByteArray(30000, char(3)));

    // Never over the database in use, nor over the backup itself.
    for (const QString& target : {path, backup.path}) {
        const BackupResult refused = restoreBackup(backup.path, target, path);
        EXPECT_EQ(refused.status, BackupResult::Refused) << target.toStdString();
    }
    EXPECT_EQ(examinationCount(*file), 4);
}

// Made while the workstation holds the database, the backup is opened on
// another start as a database chosen at login, and holds every record as it
// was, field by field. Pictures large enough that the copy takes several
// steps.
TEST_F(BackupTest, ABackupOpensAtTheNextStartWithEveryRecord)
{
    for (int day : {4, 5, 6}) {
        app::Examination e = exam(day, u"李%1"_s.arg(day));
        e.picture = QByteArray(7 * 1024 * 1024, char(day));
        e.picture[day * 1000] = 'x';
        ASSERT_TRUE(db->fileExamination(e).ok());
    }
    const BackupResult backup = backupDatabase(*file, path, folder, now);
    ASSERT_TRUE(backup.ok()) << backup.message.toStdString();
    db.reset();
    file.reset();

    RecordSession next;
    ASSERT_EQ(next.openRecordDatabase(backup.path, {}), RecordSession::OpenResult::Ready);
    const RecordFile& copy = *next.file();
    const auto original = RecordFile::open(path, RecordFile::Sharing::ReadOnly);
    ASSERT_TRUE(original);
    ASSERT_EQ(copy.count(), original->count());
    EXPECT_EQ(examinationCount(copy), 6);
    for (int row = 1; row <= copy.count(); ++row) {
        for (const FieldDef& f : original->fields())
            ASSERT_EQ(copy.readAt(row, f.name), original->readAt(row, f.name)) << row << " " << f.name.toStdString();
    }
}

TEST_F(BackupTest, AFilingDuringTheCopyIsInTheBackup)
{
    bool filed = false;
    const BackupResult backup = backupDatabase(*file, path, folder, now, [&](qint64, qint64) {
        if (!filed)
            filed = db->fileExamination(exam(5)).ok();
        return true;
    });
    ASSERT_TRUE(filed);
    ASSERT_TRUE(backup.ok()) << backup.message.toStdString();
    EXPECT_EQ(backup.examinations, 4);
    const auto copy = RecordFile::open(backup.path, RecordFile::Sharing::ReadOnly);
    ASSERT_TRUE(copy);
    EXPECT_EQ(examinationCount(*copy), 4);
}

// The source is read in large pieces during a backup: a filing after it must
// reach the next backup, pictures and all, not pages read ahead before it.
TEST_F(BackupTest, AFilingBetweenTwoBackupsIsInTheSecond)
{
    QString latest;
    for (int day : {4, 5}) {
        app::Examination e = exam(day);
        e.picture = QByteArray(3 * detail::kReadAheadBytes / 2, char(day));
        ASSERT_TRUE(db->fileExamination(e).ok());
        const BackupResult backup = backupDatabase(*file, path, folder, now.addDays(day));
        ASSERT_TRUE(backup.ok()) << backup.message.toStdString();
        latest = backup.path;
    }
    const auto copy = RecordFile::open(latest, RecordFile::Sharing::ReadOnly);
    ASSERT_TRUE(copy);
    ASSERT_EQ(examinationCount(*copy), 5);
    for (int day : {4, 5}) {
        const int row = copy->count() - 5 + day;
        EXPECT_EQ(copy->readAt(row, u"图象"_s).toByteArray(), QByteArray(3 * detail::kReadAheadBytes / 2, char(day)));
    }
}

// The working layer at the level of one file: off, every read goes to the
// file; on, a database file is read ahead until it is written; a journal is
// never read ahead.
TEST(WorkingFileLayer, ReadsAheadOnlyADatabaseFileAndOnlyWhenSwitchedOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sqlite3_vfs* vfs = sqlite3_vfs_find(detail::workingVfsName());
    ASSERT_TRUE(vfs);
    const struct {
        const char* name;
        int kind;
        bool switchOn;
        bool readAhead;
    } cases[] = {
        {"a.edb", SQLITE_OPEN_MAIN_DB, false, false},
        {"b.edb", SQLITE_OPEN_MAIN_DB, true, true},
        {"b.edb-journal", SQLITE_OPEN_MAIN_JOURNAL, true, false},
    };
    constexpr int kPage = 4096;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = QFile::encodeName(dir.filePath(QString::fromLatin1(c.name)));
        QFile onDisk(QString::fromLocal8Bit(path));
        ASSERT_TRUE(onDisk.open(QIODevice::ReadWrite));
        ASSERT_EQ(onDisk.write(QByteArray(4 * kPage, 'a')), 4 * kPage);
        ASSERT_TRUE(onDisk.flush());

        std::vector<sqlite3_int64> space(size_t(vfs->szOsFile) / sizeof(sqlite3_int64) + 1);
        auto* f = reinterpret_cast<sqlite3_file*>(space.data());
        int outFlags = 0;
        ASSERT_EQ(vfs->xOpen(vfs, path.constData(), f, c.kind | SQLITE_OPEN_READWRITE, &outFlags), SQLITE_OK);
        int on = 1;
        const int rc = f->pMethods->xFileControl(f, detail::kReadAheadControl, &on);
        EXPECT_EQ(rc == SQLITE_OK, c.kind == SQLITE_OPEN_MAIN_DB);
        if (!c.switchOn) {
            on = 0;
            f->pMethods->xFileControl(f, detail::kReadAheadControl, &on);
        }
        auto pageAt = [&](int page) {
            QByteArray data(kPage, '\0');
            EXPECT_EQ(f->pMethods->xRead(f, data.data(), kPage, sqlite3_int64(page) * kPage), SQLITE_OK);
            return data;
        };
        EXPECT_EQ(pageAt(0), QByteArray(kPage, 'a'));
        // Changed behind the layer's back (which a lock holder never sees).
        ASSERT_TRUE(onDisk.seek(2 * kPage));
        ASSERT_EQ(onDisk.write(QByteArray(kPage, 'b')), kPage);
        ASSERT_TRUE(onDisk.flush());
        EXPECT_EQ(pageAt(2), QByteArray(kPage, c.readAhead ? 'a' : 'b'));
        // A write through the layer drops what was read ahead.
        const QByteArray written(kPage, 'c');
        EXPECT_EQ(f->pMethods->xWrite(f, written.constData(), kPage, 3 * kPage), SQLITE_OK);
        EXPECT_EQ(pageAt(2), QByteArray(kPage, 'b'));
        EXPECT_EQ(pageAt(3), written);
        // Nothing is read past the end of the file.
        QByteArray past(kPage, 'x');
        EXPECT_EQ(f->pMethods->xRead(f, past.data(), kPage, 4 * kPage), SQLITE_IOERR_SHORT_READ);
        EXPECT_EQ(past, QByteArray(kPage, '\0'));
        EXPECT_EQ(f->pMethods->xClose(f), SQLITE_OK);
    }
}

TEST_F(BackupTest, RefusedStoppedOrFailedBackupsLeaveNothing)
{
    const struct {
        const char* what;
        QString folder;
        bool stop;
        rlim_t fileSizeLimit; // 0: none; else the disk "fills" at that size
        BackupResult::Status status;
        QString says;
    } cases[] = {
        {"the database's own folder", dir.filePath(u"数据"_s), false, 0, BackupResult::Refused, u"没有备份"_s},
        {"the same folder by another path", dir.filePath(u"备份/../数据"_s), false, 0, BackupResult::Refused,
         u"没有备份"_s},
        {"no folder chosen", QString(), false, 0, BackupResult::Refused, u"没有备份"_s},
        {"a folder that is not there", dir.filePath(u"无"_s), false, 0, BackupResult::Refused, u"没有备份"_s},
        {"stopped during the copy", folder, true, 0, BackupResult::Stopped, u"取消"_s},
        // Told as a failed write, not found only later by the check.
        {"writes failing during the copy", folder, false, 40000, BackupResult::Failed, u"磁盘空间"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.fileSizeLimit > 0) {
            rlimit small = saved;
            small.rlim_cur = c.fileSizeLimit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        const BackupResult r = backupDatabase(*file, path, c.folder, now, [&](qint64, qint64) { return !c.stop; });
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_EQ(QDir(dir.filePath(u"数据"_s)).entryList({u"*.edb"_s, u"*.edt"_s}, QDir::Files).size(), 2);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
    // The database in use goes on working.
    EXPECT_TRUE(db->fileExamination(exam(6)).ok());
    EXPECT_EQ(examinationCount(*file), 4);
}

TEST_F(BackupTest, OldBackupsGoButNeverTheDatabaseInUse)
{
    for (int day : {1, 2, 3, 4, 5})
        ASSERT_TRUE(backupDatabase(*file, path, folder, QDateTime(QDate(2024, 3, day), QTime(8, 0))).ok());
    EXPECT_TRUE(hasBackupOfDay(folder, path, QDate(2024, 3, 5)));
    EXPECT_FALSE(hasBackupOfDay(folder, path, QDate(2024, 3, 6)));

    // Someone opened the oldest backup as the working database.
    const QStringList before = backupsIn(folder, path);
    ASSERT_EQ(before.size(), 5);
    const QString inUse = before.first();
    const auto held = RecordFile::open(inUse, RecordFile::Sharing::Exclusive);
    ASSERT_TRUE(held);

    const QStringList removed = removeOldBackups(folder, path, 2, inUse);
    EXPECT_EQ(removed, before.mid(1, 2));
    EXPECT_EQ(backupsIn(folder, path), (QStringList{inUse} + before.mid(3)));
    for (const QString& gone : removed)
        EXPECT_FALSE(QFileInfo::exists(RecordFile::dataPathFor(gone)));
    EXPECT_TRUE(QFileInfo::exists(RecordFile::dataPathFor(inUse)));
    EXPECT_EQ(examinationCount(*held), 3);
}

} // namespace

namespace {

// Random bytes over a few pages in the middle of the data file, as a failing
// disk or a stray program leaves them.
void damagePages(const QString& edtPath)
{
    QFile f(edtPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    for (const qint64 at : {size / 3, size / 2, (size * 2) / 3}) {
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + at) % 251);
        f.seek(at - at % 4096);
        f.write(noise);
    }
}

} // namespace

TEST_F(BackupTest, ADamagedDatabaseIsRefusedAndNeverRotatesOutAGoodBackup)
{
    const BackupResult good = backupDatabase(*file, path, folder, now);
    ASSERT_TRUE(good.ok()) << good.message.toStdString();
    for (int day = 4; day < 12; ++day)
        ASSERT_TRUE(db->fileExamination(exam(day)).ok());
    db.reset();
    file.reset();
    damagePages(RecordFile::dataPathFor(path));
    file = RecordFile::open(path, RecordFile::Sharing::Exclusive);
    ASSERT_TRUE(file) << "damage in the middle of the data file is not seen at opening";

    // The first while the check after login still reads the pair: the
    // backup waits for its answer, which is not a pass.
    BackgroundCheck check(*file, [](const QString&) {});
    for (int n = 1; n <= 3; ++n) {
        const BackupResult r = backupDatabase(*file, path, folder, now.addDays(n));
        EXPECT_EQ(r.status, BackupResult::Failed);
        EXPECT_TRUE(r.message.contains(u"正在使用的数据库已损坏"_s)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(u"恢复"_s));
        removeOldBackups(folder, path, 1, path);
    }
    EXPECT_EQ(backupsIn(folder, path), QStringList{good.path}) << "the good backup stays, nothing damaged joins it";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_FALSE(file->quickCheck().isEmpty());
}

// One byte changed inside a picture: the pages still hang together, so
// only a comparison with the source sees it.
void changeOnePictureByte(const QString& edtPath)
{
    QFile f(edtPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf(QByteArray(3000, char(7))); // a run inside the 7th day's picture
    ASSERT_GE(at, 0);
    f.seek(at + 1500);
    f.write("x", 1);
}

// The check of the copy runs while the copy is synced: a copy spoilt once
// written (the source being sound) fails it and never takes its name,
// whether the damage breaks the pages or only changes what a page holds.
TEST_F(BackupTest, ACopySpoiltAfterItsWritingIsNeverPutInPlace)
{
    for (int day = 4; day < 12; ++day)
        ASSERT_TRUE(db->fileExamination(exam(day)).ok());
    const std::pair<const char*, void (*)(const QString&)> spoilers[] = {
        {"pages overwritten", damagePages},
        {"one byte of a picture changed", changeOnePictureByte},
    };
    int n = 0;
    for (const auto& [what, spoil] : spoilers) {
        SCOPED_TRACE(what);
        bool spoilt = false;
        const BackupResult r = backupDatabase(*file, path, folder, now.addDays(++n), [&](qint64 done, qint64 total) {
            const QStringList written = QDir(folder).entryList({u"*.edt"_s}, QDir::Files | QDir::Hidden);
            if (done == total && !spoilt && written.size() == 1) {
                spoil(QDir(folder).filePath(written.first()));
                spoilt = true;
            }
            return true;
        });
        ASSERT_TRUE(spoilt);
        EXPECT_EQ(r.status, BackupResult::Failed);
        EXPECT_TRUE(r.message.contains(u"不一致"_s)) << r.message.toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(file->quickCheck().isEmpty());
    }
    EXPECT_TRUE(backupDatabase(*file, path, folder, now.addDays(9)).ok()) << "the next backup is whole again";
}

TEST_F(BackupTest, CopiesAreOwnerOnlyAndKilledBackupsLeftoversGo)
{
    // What killed backups left: the unfinished pairs of earlier versions and
    // a temporary pair of a program that has ended.
    const QStringList leftovers{u"超声_备份_20240301_080000_未完成.edb"_s, u"超声_备份_20240301_080000_未完成.edt"_s,
                                u".超声_备份_20240302_080000.edb.999999999-abc123.未完成.edb"_s,
                                u".超声_备份_20240302_080000.edb.999999999-abc123.未完成.edt"_s,
                                u"别的_备份_20240301_080000_未完成.edb"_s};
    for (const QString& name : leftovers) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    // Held exclusively (the kernel's copy) and shared (the online backup).
    for (const auto sharing : {RecordFile::Sharing::Exclusive, RecordFile::Sharing::Shared}) {
        SCOPED_TRACE(int(sharing));
        db.reset();
        file.reset();
        file = RecordFile::open(path, sharing);
        ASSERT_TRUE(file);
        const BackupResult r = backupDatabase(*file, path, folder, now.addSecs(int(sharing)));
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_EQ(r.examinations, 3);
        for (const QString& p : {r.path, RecordFile::dataPathFor(r.path)})
            EXPECT_EQ(QFile::permissions(p) & 0x7077, QFile::ReadOwner | QFile::WriteOwner) << p.toStdString();
    }
    QStringList rest = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(rest.size(), 5) << rest.join(u", "_s).toStdString();
    EXPECT_TRUE(rest.contains(u"别的_备份_20240301_080000_未完成.edb"_s)) << "another database's files are not ours to remove";
}
