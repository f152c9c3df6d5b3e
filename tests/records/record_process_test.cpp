// The record database against other processes: a second workstation is shut
// out while the database is open, and a writer killed at any moment leaves a
// database that reopens with every tree rule intact.
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "records/record_database.h"
#include "records/record_schema.h"
#include "tests/records/tree_rules.h"

using namespace records;
namespace fn = records::fieldname;

namespace {

bool startHelper(QProcess& p, const QString& mode, const QString& edb, const QByteArray& expect)
{
    p.start(QStringLiteral(RECORD_WRITER_HELPER), {mode, edb});
    if (!p.waitForStarted(10000))
        return false;
    while (p.waitForReadyRead(10000)) {
        if (p.readAll().contains(expect))
            return true;
    }
    return false;
}

// Super-journals of interrupted two-file transactions, which SQLite leaves.
QStringList superJournals(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(RecordProcesses, SecondProcessIsRefusedWhileTheDatabaseIsOpen)
{
    QTemporaryDir dir;
    const QString edb = dir.filePath(QStringLiteral("共用 库.edb"));
    ASSERT_TRUE(RecordDatabase::CreateRecordDatabase(edb));

    // Another process holds it: we are refused, reading included.
    QProcess other;
    ASSERT_TRUE(startHelper(other, QStringLiteral("hold"), edb, "held"));
    EXPECT_FALSE(RecordFile::open(edb));
    EXPECT_FALSE(RecordFile::open(edb, RecordFile::Sharing::Shared));
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(10000));

    // We hold it: the other process is refused.
    auto mine = RecordFile::open(edb);
    ASSERT_TRUE(mine);
    QProcess second;
    second.start(QStringLiteral(RECORD_WRITER_HELPER), {QStringLiteral("hold"), edb});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAll().contains("refused"));
}

TEST(RecordProcesses, WriterKilledAtAnyMomentLeavesTheTreeIntact)
{
    QTemporaryDir dir;
    const QString edb = dir.filePath(QStringLiteral("超声.edb"));
    ASSERT_TRUE(RecordDatabase::CreateRecordDatabase(edb));

    for (int run = 0; run < 16; ++run) {
        const QString mode = run % 2 ? QStringLiteral("churn") : QStringLiteral("file");
        SCOPED_TRACE(QStringLiteral("run %1 (%2)").arg(run).arg(mode).toStdString());
        QProcess writer;
        ASSERT_TRUE(startHelper(writer, mode, edb, "writing"));
        QThread::msleep(20 + QRandomGenerator::global()->bounded(250));
        writer.kill();
        writer.waitForFinished(10000);

        auto f = RecordFile::open(edb);
        ASSERT_TRUE(f) << "the interrupted pair must reopen";
        EXPECT_EQ(treeRulesBroken(*f), QString());
        // An examination is there with all its fields or not at all.
        f->scan({fn::icon(), fn::name(), fn::picture()}, [&](int n, const QVariantList& v) {
            if (v.at(0).toInt() < FolderClosedIcon) {
                EXPECT_EQ(v.at(1).toString(), QStringLiteral("病人")) << "row " << n;
                EXPECT_EQ(v.at(2).toByteArray().size(), 40000) << "row " << n;
            }
        });
        EXPECT_EQ(superJournals(dir.path()), QStringList());
    }
}
