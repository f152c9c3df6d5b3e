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
    ASSERT_TRUE(atomic_file::makeOwnFolder(folder));
    const QString file = QDir(folder).filePath(u"张三1.pdf"_s);
    ASSERT_TRUE(atomic_file::write(file, "pdf"));
    ::umask(old);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(dir.filePath(u"导出报告"_s)), 0700);
    EXPECT_EQ(modeOf(file), 0600);
    // Rewritten: still owner-only.
    ASSERT_TRUE(atomic_file::write(file, "pdf 2"));
    EXPECT_EQ(modeOf(file), 0600);
}

TEST(AtomicFile, CancelledOrUncommittedWritesLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"个人模板.txt"_s);
    ASSERT_TRUE(atomic_file::write(path, "old"));
    {
        AtomicFile f(path);
        ASSERT_TRUE(f.open());
        EXPECT_TRUE(atomic_file::isTemporaryName(QFileInfo(f.temporaryPath()).fileName()));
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
    const auto touch = [&](const QString& name, const QDateTime& when = QDateTime::currentDateTime()) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
    };
    const QString mine = QFileInfo(atomic_file::temporaryPathFor(dir.filePath(u"a.xlsx"_s))).fileName();
    struct Case {
        QString name;
        bool removed;
    } cases[] = {
        {u".导出.xlsx.999999999-abc123.未完成"_s, true},            // its program has ended
        {u".库_备份_20240307_120000.edb.999999999-abc123.未完成.edb"_s, true},
        {mine, false},                                               // this program is writing it
        {u".a.xlsx.1-abc123.未完成"_s, false},                       // a running program's (pid 1), recent
        {u"导出.xlsx"_s, false},                                     // not a temporary file
        {u".导出.xlsx.AbCdEf"_s, false},                             // not ours
    };
    for (const Case& c : cases)
        touch(c.name);
    touch(u".old.xls.1-zzzzzz.未完成"_s, QDateTime::currentDateTime().addDays(-2)); // stale by age
    EXPECT_EQ(atomic_file::removeStaleTemporaries(dir.path()), 3);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.name)), !c.removed) << qPrintable(c.name);
}

} // namespace
