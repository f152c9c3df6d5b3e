// Both workbook writers, read back by readers that are not ours: xlrd for
// .xls and openpyxl for .xlsx, run by the system's Python.
#include <gtest/gtest.h>

#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "records/export/export_rows.h"
#include "records/export/spreadsheet_writer.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

struct ReadBack {
    QStringList sheets;
    QList<QStringList> rows;
    qsizetype unformattedCells = -1;
    QString defaultFont;
    double defaultFontSize = 0;
    QList<double> columnWidths;
    QList<double> rowHeights; // 0: no fixed height, the reader sizes the row
    QString error;
};

ReadBack readBack(const QString& path)
{
    ReadBack out;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {QString::fromUtf8(READ_SHEET_SCRIPT), path});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        out.error = QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& name : json[u"sheets"_s].toArray())
        out.sheets.append(name.toString());
    for (const QJsonValue& row : json[u"rows"_s].toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        out.rows.append(cells);
    }
    out.unformattedCells = json[u"unformatted"_s].toArray().size();
    const QJsonArray font = json[u"defaultFont"_s].toArray();
    out.defaultFont = font[0].toString();
    out.defaultFontSize = font[1].toDouble();
    for (const QJsonValue& w : json[u"columnWidths"_s].toArray())
        out.columnWidths.append(w.toDouble());
    for (const QJsonValue& h : json[u"rowHeights"_s].toArray())
        out.rowHeights.append(h.isNull() ? 0.0 : h.toDouble());
    return out;
}

// The rows as a reader shows them: thirteen cells each, the stored CR LF
// line breaks as the spreadsheet's own line break LF.
QList<QStringList> asRead(QList<QStringList> rows)
{
    for (QStringList& row : rows) {
        while (row.size() < 13)
            row.append(QString());
        for (QString& cell : row)
            cell.replace(u"\r\n"_s, u"\n"_s);
    }
    return rows;
}

void expectSameRows(const QList<QStringList>& actual, const QList<QStringList>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r)
        ASSERT_EQ(actual[r], expected[r]) << "row " << r;
}

// A text of 300 characters over several lines, with characters beyond the
// basic plane (surrogate pairs in UTF-16).
QString longText(int seed)
{
    QString text;
    while (text.size() < 300) {
        text += u"甲状腺右叶见%1×%2mm低回声结节，边界清，𠀀𠮷。"_s.arg(seed % 17).arg(text.size());
        text += (text.size() / 40) % 2 ? u"\n"_s : u"\r\n"_s;
    }
    return text.left(300);
}

QList<QStringList> smallFixture()
{
    QList<ExportRecord> records;
    for (int title = 0; title < 5; ++title) {
        ExportRecord r;
        r.examTime = QDateTime(QDate(2024, 3, 1 + title), QTime(title * 3, title * 7));
        r.name = u"测试病人%1"_s.arg(title);
        r.sex = title % 3;
        r.age = QString::number(30 + title);
        r.ageUnit = title % 3;
        r.addressTitle = title;
        r.address = u"地址或编号 %1"_s.arg(title);
        r.impression = title == 2 ? longText(title) : u"脂肪肝（轻度）"_s;
        r.department = title == 3 ? QString() : u"内科"_s;
        r.referringDoctor = u"张医生"_s;
        r.examiningDoctor = title == 4 ? QString() : u"李医生"_s;
        records.append(r);
    }
    return exportSheetRows(records);
}

QList<QStringList> largeFixture(qsizetype dataRows)
{
    QList<QStringList> rows{exportHeader()};
    rows.reserve(dataRows + 1);
    for (qsizetype i = 0; i < dataRows; ++i) {
        QStringList row(13);
        row[0] = u"2024年%1月%2日"_s.arg(1 + i % 12).arg(1 + i % 28);
        row[1] = u"患者%1"_s.arg(i);
        row[2] = i % 2 ? u"男"_s : u"女"_s;
        row[3] = u"%1岁"_s.arg(i % 90);
        row[4 + i % 5] = QString::number(1000000 + i);
        // Unique texts of odd lengths, some made only of surrogate pairs, so
        // the shared strings cross many record boundaries at every kind of place.
        row[9] = i % 7 == 0 ? u"𠀀"_s.repeated(3 + i % 11)
                            : u"诊断%1：胆囊壁毛糙，建议复查。"_s.arg(i).repeated(1 + i % 3);
        row[10] = i % 4 ? u"内科"_s : QString();
        row[11] = u"医生%1"_s.arg(i % 50);
        row[12] = u"检查医生"_s;
        rows.append(row);
    }
    return rows;
}

QString suffix(SpreadsheetFormat format)
{
    return format == SpreadsheetFormat::Xls ? u"xls"_s : u"xlsx"_s;
}

class SpreadsheetWriter : public testing::TestWithParam<SpreadsheetFormat> {
protected:
    QString target() const { return dir.filePath(u"导出.%1"_s.arg(suffix(GetParam()))); }
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_P(SpreadsheetWriter, EveryCellReadsBack)
{
    QList<QStringList> rows = smallFixture();
    QList<QStringList> expected = asRead(rows);
    // A cell holds at most 32,767 UTF-16 units; the cut keeps a surrogate
    // pair whole.
    const QString tooLong = QString(32766, u'字') + u"𠀀"_s + QString(100, u'字');
    rows.append(QStringList{u"2024年3月9日"_s, u"长诊断"_s, {}, {}, {}, {}, {}, {}, {}, tooLong});
    expected.append(asRead({rows.last()}).first());
    expected.last()[9] = tooLong.left(32766);

    const SpreadsheetResult result = writeSpreadsheet(target(), GetParam(), rows);
    ASSERT_TRUE(result.written()) << result.message.toStdString();

    const ReadBack back = readBack(target());
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    EXPECT_EQ(back.sheets, QStringList{u"sheet1"_s});
    expectSameRows(back.rows, expected);
    EXPECT_EQ(back.unformattedCells, 0) << "cells without wrapping, the 10-point font or as text";
    EXPECT_EQ(back.defaultFont, u"宋体"_s);
    EXPECT_EQ(back.defaultFontSize, 10.0);
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(target()).fileName()}) << "no temporary file is left";

    // Patient particulars: readable by their owner only.
    EXPECT_EQ(QFileInfo(target()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

// Read where 宋体 is missing, a substitute face spaces a 10-point line up to
// 14.5 points and draws a Chinese character wider: a fixed row height must
// leave room for that, or the first line of a long diagnosis is clipped.
// The date column shows a whole date on one line.
TEST_P(SpreadsheetWriter, RowsAndDateColumnLeaveRoomForASubstituteFace)
{
    const QString diagnosis(40, u'囊'); // 80 half-width units: ten lines of a default column at best
    const QList<QStringList> rows{
        exportHeader(),
        {u"2024年12月31日23时59分"_s, u"王芳"_s, {}, {}, {}, {}, {}, {}, {}, diagnosis},
    };
    ASSERT_TRUE(writeSpreadsheet(target(), GetParam(), rows).written());
    const ReadBack back = readBack(target());
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    ASSERT_EQ(back.columnWidths.size(), 13);
    EXPECT_GE(back.columnWidths[0], 22.0) << "12 digits and 5 Chinese characters";
    ASSERT_EQ(back.rowHeights.size(), 2);
    constexpr double SubstituteLine = 14.5;
    const double lines = std::ceil(2 * diagnosis.size() / back.columnWidths[9]);
    for (int r = 0; r < 2; ++r) {
        const double height = back.rowHeights[r];
        if (height == 0)
            continue; // the reader sizes the row to its text
        EXPECT_GE(height, (r == 0 ? 1 : lines) * SubstituteLine) << "row " << r;
    }
    if (GetParam() == SpreadsheetFormat::Xlsx) {
        EXPECT_EQ(back.rowHeights, (QList<double>{0, 0})) << "an .xlsx leaves the row heights to the reader";
    }
}

TEST_P(SpreadsheetWriter, LargestXlsSheetReadsBack)
{
    const QList<QStringList> rows = largeFixture(maxDataRows(SpreadsheetFormat::Xls));
    const SpreadsheetResult result = writeSpreadsheet(target(), GetParam(), rows);
    ASSERT_TRUE(result.written()) << result.message.toStdString();
    if (GetParam() == SpreadsheetFormat::Xls) {
        // Beyond 109 FAT sectors of 128 sectors each, the file needs DIFAT sectors.
        EXPECT_GT(QFileInfo(target()).size(), 109 * 128 * 512);
    }
    const ReadBack back = readBack(target());
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    expectSameRows(back.rows, asRead(rows));
    EXPECT_EQ(back.unformattedCells, 0);
}

TEST_P(SpreadsheetWriter, TooManyRowsAreRefusedBeforeWriting)
{
    QFile existing(target());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an earlier export");
    existing.close();

    const QList<QStringList> rows(maxDataRows(GetParam()) + 2); // header and one row too many
    bool asked = false;
    const SpreadsheetResult result =
        writeSpreadsheet(target(), GetParam(), rows, [&](qsizetype, qsizetype) { return asked = true; });
    EXPECT_EQ(result.status, SpreadsheetResult::Refused);
    EXPECT_FALSE(asked);
    if (GetParam() == SpreadsheetFormat::Xls) {
        EXPECT_TRUE(result.message.contains(u"xlsx"_s)) << result.message.toStdString();
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "an earlier export");
    EXPECT_EQ(filesInFolder().size(), 1);
}

TEST_P(SpreadsheetWriter, CancelWritesNothing)
{
    QFile existing(target());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an earlier export");
    existing.close();

    qsizetype asked = 0;
    const SpreadsheetResult result = writeSpreadsheet(target(), GetParam(), largeFixture(2000),
                                                      [&](qsizetype, qsizetype) { return ++asked < 3; });
    EXPECT_EQ(result.status, SpreadsheetResult::Cancelled);
    EXPECT_EQ(asked, 3);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "an earlier export");
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(target()).fileName()});
}

// A write that fails half-way (here: the process may write no file larger
// than 4 kB, as a full disk would stop it) keeps the existing file whole.
TEST_P(SpreadsheetWriter, FailedWriteKeepsExistingFile)
{
    QFile existing(target());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an earlier export");
    existing.close();

    const QList<QStringList> rows = largeFixture(3000);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SpreadsheetResult result = writeSpreadsheet(target(), GetParam(), rows);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.status, SpreadsheetResult::Failed);
    EXPECT_TRUE(result.message.startsWith(u"导出失败"_s)) << result.message.toStdString();
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "an earlier export");
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(target()).fileName()});
}

// Exports killed part-way by earlier versions left hidden workbooks beside
// the target; the next export into that folder removes them once stale.
TEST_P(SpreadsheetWriter, StaleLeftoversOfKilledExportsGo)
{
    const QString leftover = dir.filePath(u".导出.xlsx.Ab12Cd"_s);
    const QString fresh = dir.filePath(u".导出.xlsx.Xy34Zw"_s);
    for (const QString& path : {leftover, fresh}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setFileTime(QDateTime::currentDateTime().addDays(path == leftover ? -3 : 0), QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(writeSpreadsheet(target(), GetParam(), smallFixture()).written());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(fresh)) << "another export may still be writing it";
}

TEST_P(SpreadsheetWriter, MissingFolderIsNamed)
{
    const QString path = dir.filePath(u"没有的文件夹/导出.%1"_s.arg(suffix(GetParam())));
    const SpreadsheetResult result = writeSpreadsheet(path, GetParam(), smallFixture());
    EXPECT_EQ(result.status, SpreadsheetResult::Failed);
    EXPECT_TRUE(result.message.contains(u"不存在"_s)) << result.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, SpreadsheetWriter,
                         testing::Values(SpreadsheetFormat::Xls, SpreadsheetFormat::Xlsx),
                         [](const testing::TestParamInfo<SpreadsheetFormat>& info) {
                             return suffix(info.param).toStdString();
                         });

TEST(SpreadsheetFormatFor, ChosenBySuffix)
{
    EXPECT_EQ(spreadsheetFormatFor(u"/tmp/a.xls"_s), SpreadsheetFormat::Xls);
    EXPECT_EQ(spreadsheetFormatFor(u"/tmp/a.XLSX"_s), SpreadsheetFormat::Xlsx);
}

} // namespace
