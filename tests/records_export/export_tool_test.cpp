// ultrasound-export end to end on a small record database: which
// examinations a filter takes and in what order, read back by xlrd; what is
// refused, with no file left; and a backup from the command line.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "records/export/record_export.h"
#include "records/record_backup.h"
#include "records/record_database.h"
#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

// Starts the tool named by EXPORT_TOOL through the shared helper, which returns its exit code and
// error output.
ToolRun runTool(const QStringList& args) { return ::runTool(EXPORT_TOOL, args); }

// The first sheet's rows as xlrd reads them.
QList<QStringList> readRows(const QString& path)
{
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {QString::fromUtf8(READ_SHEET_SCRIPT), path});
    // Waits up to two minutes for the Python script to finish.
    python.waitForFinished(120000);
    QList<QStringList> rows;
    // If the script fails or prints no JSON, the object is empty and an empty list comes back. The
    // caller's row-count assertion then fails instead of reading out of range.
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& row : json[u"rows"_s].toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

// A caption that sexFromCaption does not know files as Unknown. The age of 3 months and the
// outpatient number MZ-001 show up as "3月" in column 3 and MZ-001 in column 6 (门诊号).
app::Examination exam(const QDateTime& time, const QString& name, const QString& sex, const QString& department)
{
    app::Examination e;
    e.time = time;
    e.name = name;
    e.sex = app::sexFromCaption(sex).value_or(app::Sex::Unknown);
    e.age = u"3"_s;
    e.ageUnit = app::AgeUnit::Months;
    e.addressTitle = app::AddressTitle::OutpatientNumber;
    e.address = u"MZ-001"_s;
    e.impression = u"脂肪肝（轻度）"_s;
    e.department = department;
    e.referringDoctor = u"张医生"_s;
    e.examiningDoctor = u"李医生"_s;
    e.picture = QByteArray(2000, 'p');
    return e;
}

class ExportToolTest : public ::testing::Test {
protected:
    // Files six examinations into a fresh database in the temporary folder. In date terms they are
    // 3-10 23:59, 3-01 00:00, 3-11 00:00, 3-05 09:30 and 3-05 10:00 in March, plus 2-29. Only the
    // second one is in 外科. The fourth is 王芳芳, the fifth is a male 王芳, and the sixth is 李四.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(u"超声.edb"_s);
        ASSERT_TRUE(RecordDatabase::createRecordDatabase(database));
        auto file = RecordFile::open(database);
        ASSERT_TRUE(file);
        RecordDatabase db(*file);
        // Filed out of date order: the export keeps the filing order.
        const QList<app::Examination> exams{
            exam(QDateTime(QDate(2024, 3, 10), QTime(23, 59)), u"王芳"_s, u"女"_s, u"内科"_s),
            exam(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), u"王芳"_s, u"女"_s, u"外科"_s),
            exam(QDateTime(QDate(2024, 3, 11), QTime(0, 0)), u"王芳"_s, u"女"_s, u"内科"_s),
            exam(QDateTime(QDate(2024, 3, 5), QTime(9, 30)), u"王芳芳"_s, u"女"_s, u"内科"_s),
            exam(QDateTime(QDate(2024, 3, 5), QTime(10, 0)), u"王芳"_s, u"男"_s, u"内科"_s),
            exam(QDateTime(QDate(2024, 2, 29), QTime(10, 0)), u"李四"_s, u"男"_s, u"内科"_s),
        };
        for (const app::Examination& e : exams)
            ASSERT_TRUE(db.fileExamination(e).ok());
    }

    QTemporaryDir dir;
    QString database;
};

// Case 1 traced: the range from 3-10 back to 3-01 keeps exams 1, 2, 4 and 5, including 23:59 on
// the last day. It drops 3-11 and 2-29. Case 4 keeps exams 1 to 3 only: 王芳芳 differs in name and
// exam 5 in sex.
TEST_F(ExportToolTest, FiltersTakeTheRightExaminationsInFilingOrder)
{
    const struct {
        const char* what;
        QStringList options;
        QStringList names; // column 姓名 of the data rows, in order
        QStringList days;  // column 日期
    } cases[] = {
        {"day range given backwards, the last day at any hour",
         {u"--from"_s, u"2024-03-10"_s, u"--to"_s, u"2024-03-01"_s},
         {u"王芳"_s, u"王芳"_s, u"王芳芳"_s, u"王芳"_s},
         {u"2024年3月10日23时59分"_s, u"2024年3月1日"_s, u"2024年3月5日9时30分"_s, u"2024年3月5日10时"_s}},
        {"one department, compared exactly",
         {u"--from"_s, u"2024-03-01"_s, u"--to"_s, u"2024-03-31"_s, u"--department"_s, u"外科"_s},
         {u"王芳"_s},
         {u"2024年3月1日"_s}},
        {"all departments",
         {u"--from"_s, u"2024-02-29"_s, u"--to"_s, u"2024-02-29"_s, u"--department"_s, u"所有科"_s},
         {u"李四"_s},
         {u"2024年2月29日10时"_s}},
        {"one patient: the exact name and the sex",
         {u"--patient"_s, u"王芳"_s, u"--sex"_s, u"女"_s},
         {u"王芳"_s, u"王芳"_s, u"王芳"_s},
         {u"2024年3月10日23时59分"_s, u"2024年3月1日"_s, u"2024年3月11日"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes both formats. The earlier output is removed first, so a file left by
        // another case cannot be read back in its place.
        for (const QString& suffix : {u"xls"_s, u"xlsx"_s}) {
            const QString out = dir.filePath(u"导出.%1"_s.arg(suffix));
            QFile::remove(out);
            const ToolRun run = runTool(QStringList{database, out} + c.options);
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QList<QStringList> rows = readRows(out);
            ASSERT_EQ(rows.size(), c.names.size() + 1) << suffix.toStdString();
            EXPECT_EQ(rows[0].value(0), u"日期"_s);
            for (qsizetype i = 0; i < c.names.size(); ++i) {
                EXPECT_EQ(rows[i + 1].value(0), c.days[i]);
                EXPECT_EQ(rows[i + 1].value(1), c.names[i]);
            }
            // 门诊号 column only, the age with its unit.
            EXPECT_EQ(rows[1].mid(3, 6), (QStringList{u"3月"_s, {}, {}, u"MZ-001"_s, {}, {}}));
        }
    }
}

// The export counts before it reads: the count must take exactly the
// examinations the filter takes, and the progress must start from it.
TEST_F(ExportToolTest, TheCountComesFirstAndAgreesWithTheRowsRead)
{
    // A person is filtered only when a name is given, and the sex caption is passed as it stands.
    const auto filter = [](QDate from, QDate to, const QString& department = {}, const QString& person = {},
                           const QString& sex = {}) {
        ExportFilter f;
        f.from = from;
        f.to = to;
        f.department = department;
        f.thisPerson = !person.isEmpty();
        f.personName = person;
        f.personSex = sex;
        return f;
    };
    // These bounds take in every date the fixture filed, so the rows count depends only on
    // department and person.
    const QDate all(1000, 1, 1), end(9998, 12, 31);
    const struct {
        const char* what;
        ExportFilter filter;
        qsizetype rows;
    } cases[] = {
        {"every examination", filter(all, end), 6},
        {"a day range backwards", filter(QDate(2024, 3, 10), QDate(2024, 3, 1)), 4},
        {"one department, with blanks typed", filter(all, end, u" 外 科"_s), 1},
        {"all departments", filter(all, end, u"所有科"_s), 6},
        {"one patient by name and sex", filter(all, end, {}, u"王芳"_s, u"女"_s), 3},
        {"a patient of unknown sex", filter(all, end, {}, u"王芳"_s, u"?"_s), 0},
        {"nothing in the range", filter(QDate(2023, 1, 1), QDate(2023, 12, 31)), 0},
    };
    // Opened read-only, so the same file serves the count, the read and the export in every case.
    const auto file = RecordFile::open(database, RecordFile::Sharing::ReadOnly);
    ASSERT_TRUE(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool exact = false;
        // The count must say it is exact through the flag and must equal the number of records
        // actually read.
        EXPECT_EQ(countExportRecords(*file, c.filter, &exact), c.rows);
        EXPECT_TRUE(exact);
        QList<ExportRecord> read;
        ASSERT_TRUE(readExportRecords(*file, c.filter, read));
        EXPECT_EQ(read.size(), c.rows);

        QList<std::pair<qsizetype, qsizetype>> steps;
        const QString out = dir.filePath(u"进度.xlsx"_s);
        const ExportOutcome outcome = exportExaminations(*file, c.filter, out, [&](qsizetype done, qsizetype total) {
            steps.append({done, total});
            return true;
        });
        // When the count finds nothing, the export stops with NothingFound before it reads, so the
        // progress callback is never called.
        if (c.rows == 0) {
            EXPECT_EQ(outcome.status, ExportOutcome::NothingFound);
            EXPECT_TRUE(steps.isEmpty()) << "nothing is read when the count finds nothing";
            continue;
        }
        ASSERT_TRUE(outcome.written()) << outcome.message.toStdString();
        ASSERT_FALSE(steps.isEmpty());
        // For n rows the total reported is 2n + 1. With the four rows of the backwards range,
        // progress starts at (0, 9) before any row and ends at (9, 9).
        EXPECT_EQ(steps.first(), std::make_pair(qsizetype(0), 2 * c.rows + 1)) << "progress before the first row is read";
        EXPECT_EQ(steps.last(), std::make_pair(2 * c.rows + 1, 2 * c.rows + 1));
    }

    // A cancel at the first report leaves no file.
    const QString cancelled = dir.filePath(u"取消.xls"_s);
    // Returning false from the first progress report cancels the export. Cancelled is returned and
    // no file is left at the target.
    EXPECT_EQ(exportExaminations(*file, filter(all, end), cancelled, [](qsizetype, qsizetype) { return false; }).status,
              ExportOutcome::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(cancelled));
}

TEST_F(ExportToolTest, RefusalsWriteNothingAndSayWhy)
{
    const QString out = dir.filePath(u"导出.xls"_s);
    // Exit code 2 marks a bad command line: a patient without --sex, an impossible date, or a
    // suffix that is neither .xls nor .xlsx. Exit code 1 marks a run that started but found
    // nothing, or found no database. In each case the error output names the cause and out is
    // never created.
    const struct {
        const char* what;
        QStringList args;
        int exitCode;
        QString said;
    } cases[] = {
        {"nothing passes", {database, out, u"--from"_s, u"2023-01-01"_s, u"--to"_s, u"2023-12-31"_s}, 1,
         u"数据库中没有找到符合条件的记录，不能导出。"_s},
        {"a patient without the sex", {database, out, u"--patient"_s, u"王芳"_s}, 2, u"--sex"_s},
        {"a date that is no date", {database, out, u"--from"_s, u"2024-02-30"_s}, 2, u"--from"_s},
        {"no such database", {dir.filePath(u"无.edb"_s), out}, 1, u"找不到数据库"_s},
        {"an unknown kind of file", {database, dir.filePath(u"导出.csv"_s)}, 2, u".xlsx"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST_F(ExportToolTest, ADatabaseHeldOpenIsReportedInUse)
{
    // Keeps its own RecordFile open with the default sharing for the whole test. Both the export
    // and --backup must then exit 1 with the in-use message.
    const auto held = RecordFile::open(database);
    ASSERT_TRUE(held);
    const QString out = dir.filePath(u"导出.xls"_s);
    for (const QStringList& args : {QStringList{database, out}, QStringList{database, u"--backup"_s, dir.path()}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"正被另一个程序使用"_s)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(ExportToolTest, BackupFromTheCommandLine)
{
    const QString folder = dir.filePath(u"备份"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const ToolRun run = runTool({database, u"--backup"_s, folder});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // backupsIn must find exactly one backup of this database in the folder, and it must open
    // read-only with all six examinations.
    const QStringList backups = backupsIn(folder, database);
    ASSERT_EQ(backups.size(), 1);
    const auto copy = RecordFile::open(backups[0], RecordFile::Sharing::ReadOnly);
    ASSERT_TRUE(copy);
    EXPECT_EQ(examinationCount(*copy), 6);

    // The database's own folder is refused.
    const ToolRun own = runTool({database, u"--backup"_s, dir.path()});
    // A backup aimed at the folder that holds the database is refused with exit code 1.
    EXPECT_EQ(own.exitCode, 1);
    EXPECT_TRUE(own.err.contains(u"数据库本身所在的文件夹"_s)) << own.err.toStdString();
}

} // namespace
