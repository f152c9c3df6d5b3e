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
#include "records/record_session.h"
#include "tests/records/tree_rules.h"

using namespace Qt::StringLiterals;

using namespace records;
namespace fn = records::fieldname;

namespace {

bool startHelper(QProcess& p, const QString& mode, const QString& edb, const QByteArray& expect)
{
    p.start(QString::fromUtf8(RECORD_WRITER_HELPER), {mode, edb});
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
    return QDir(folder).entryList({u"*-mj*"_s}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(RecordProcesses, SecondProcessIsRefusedWhileTheDatabaseIsOpen)
{
    QTemporaryDir dir;
    const QString edb = dir.filePath(u"共用 库.edb"_s);
    ASSERT_TRUE(RecordDatabase::createRecordDatabase(edb));

    // Another process holds it: we are refused, reading included.
    QProcess other;
    ASSERT_TRUE(startHelper(other, u"hold"_s, edb, "held"));
    for (const auto sharing : {RecordFile::Sharing::Exclusive, RecordFile::Sharing::Shared}) {
        RecordFile::OpenError error = RecordFile::OpenError::None;
        EXPECT_FALSE(RecordFile::open(edb, sharing, &error));
        EXPECT_EQ(error, RecordFile::OpenError::InUse) << "in use, not a wrong file";
    }
    {
        RecordSession session;
        EXPECT_EQ(session.openRecordDatabase(edb, {}), RecordSession::OpenResult::InUse);
        EXPECT_FALSE(session.file());
    }
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(10000));

    // We hold it: the other process is refused.
    auto mine = RecordFile::open(edb);
    ASSERT_TRUE(mine);
    QProcess second;
    second.start(QString::fromUtf8(RECORD_WRITER_HELPER), {u"hold"_s, edb});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAll().contains("refused"));
}

TEST(RecordProcesses, WriterKilledAtAnyMomentLeavesTheTreeIntact)
{
    QTemporaryDir dir;
    const QString edb = dir.filePath(u"超声.edb"_s);
    ASSERT_TRUE(RecordDatabase::createRecordDatabase(edb));

    for (int run = 0; run < 16; ++run) {
        const QString mode = run % 2 ? u"churn"_s : u"file"_s;
        SCOPED_TRACE(u"run %1 (%2)"_s.arg(run).arg(mode).toStdString());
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
                EXPECT_EQ(v.at(1).toString(), u"病人"_s) << "row " << n;
                EXPECT_EQ(v.at(2).toByteArray().size(), 40000) << "row " << n;
            }
        });
        EXPECT_EQ(superJournals(dir.path()), QStringList());
    }
}
