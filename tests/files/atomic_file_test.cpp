// The write helper's own promises: owner-only files and folders, the one
// temporary-name pattern, and leftovers of killed programs removed.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app/atomic_file.h"

using namespace Qt::StringLiterals;

namespace {

int modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 07777);
}

TEST(AtomicFile, NewFilesAndFoldersAreOwnerOnlyWhateverTheUmask)
{
    QTemporaryDir dir;
    const mode_t old = ::umask(0);
    const QString folder = dir.filePath(u"导出报告/24年3月7日"_s);
    ASSERT_TRUE(app::atomic_file::makeOwnFolder(folder));
    const QString file = QDir(folder).filePath(u"张三1.pdf"_s);
    ASSERT_TRUE(app::atomic_file::write(file, "pdf"));
    ::umask(old);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(dir.filePath(u"导出报告"_s)), 0700);
    EXPECT_EQ(modeOf(file), 0600);
    // Rewritten: still owner-only.
    ASSERT_TRUE(app::atomic_file::write(file, "pdf 2"));
    EXPECT_EQ(modeOf(file), 0600);
}

TEST(AtomicFile, CancelledOrUncommittedWritesLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"个人模板.txt"_s);
    ASSERT_TRUE(app::atomic_file::write(path, "old"));
    {
        app::AtomicFile f(path);
        ASSERT_TRUE(f.open());
        EXPECT_TRUE(app::atomic_file::isTemporaryName(QFileInfo(f.temporaryPath()).fileName()));
        f.write("new, never committed");
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"个人模板.txt"_s});
}

TEST(AtomicFile, StaleTemporariesGoOthersStay)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray zip("PK\x03\x04 rest of a workbook", 24);
    const QString mine = QFileInfo(app::atomic_file::temporaryPathFor(dir.filePath(u"a.xlsx"_s))).fileName();
    struct Case {
        QString name;
        QByteArray content;
        QDateTime modified;
        bool removed;
    } cases[] = {
        {u".导出.xlsx.999999999-abc123.未完成"_s, "x", now, true},              // its program has ended
        {u".库_备份_20240307_120000.edb.999999999-abc123.未完成.edb"_s, "x", now, true},
        {mine, "x", now, false},                                                // this program is writing it
        {u".a.xlsx.1-abc123.未完成"_s, "x", now, false},                       // a running program's (pid 1), recent
        {u".old.xls.1-zzzzzz.未完成"_s, "x", now.addDays(-2), true},           // stale by age
        {u"导出.xlsx"_s, "x", now.addDays(-2), false},                          // not a temporary file
        // Earlier versions' workbooks: no process in the name, so by age,
        // and only what the library leaves (empty, or a zip).
        {u".导出.xlsx.AbCd12"_s, {}, now.addDays(-2), true},
        {u".2024年.XLSX.zZ9yY8"_s, zip, now.addDays(-2), true},
        {u".导出.xlsx.AbCdEf"_s, {}, now, false},                               // may still be written
        {u".导出.xlsx.QwErTy"_s, "x", now.addDays(-2), false},                  // not a workbook: not ours
        {u".导出.xlsx.AbCdE"_s, {}, now.addDays(-2), false},                    // another name
        {u".导出.xls.AbCdEf"_s, {}, now.addDays(-2), false},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.flush();
        f.setFileTime(c.modified, QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(app::atomic_file::removeStaleTemporaries(dir.path()), 5);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.name)), !c.removed) << qPrintable(c.name);
}

} // namespace
