// Times the spreadsheet export of 10,000 and 65,535 examinations to .xls and
// .xlsx (rows built from sample examinations, not read from a database).
//
//   export-bench [FOLDER]   writes into FOLDER (default: a temporary folder)
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include "records/export/export_rows.h"
#include "records/export/spreadsheet_writer.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

// The examinations cycle through the department and impression lists, so rows vary in length, and
// one impression holds CR LF line breaks.
QList<ExportRecord> sampleExaminations(int count)
{
    const QStringList departments{u"内科"_s, u"外科"_s, u"妇产科"_s, u"儿科"_s, u"体检中心"_s};
    const QStringList impressions{
        u"肝、胆、胰、脾未见明显异常。"_s,
        u"1.脂肪肝（轻度）\r\n2.胆囊息肉样病变\r\n3.双肾未见明显异常"_s,
        u"甲状腺右叶低回声结节，TI-RADS 3类，建议定期复查。"_s,
    };
    QList<ExportRecord> out;
    out.reserve(count);
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        ExportRecord r;
        // Eight minutes apart: 65,535 examinations span about 364 days from 2024-01-01 08:00.
        r.examTime = start.addSecs(qint64(i) * 480);
        r.name = u"患者%1"_s.arg(i);
        // Alternates codes 1 and 2, male and female by ExportRecord's codes.
        r.sex = 1 + i % 2;
        r.age = QString::number(20 + i % 60);
        // Codes 0 to 4 in turn, so the address falls into each of the five address columns.
        r.addressTitle = i % 5;
        r.address = QString::number(100000 + i);
        r.impression = impressions.at(i % impressions.size());
        r.department = departments.at(i % departments.size());
        r.referringDoctor = u"张医生"_s;
        r.examiningDoctor = u"李医生"_s;
        out.append(r);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The temporary folder and the files written into it are removed when temp goes out of scope
    // at the end of main; a folder given as the argument keeps them.
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    // 65,535 is the most data rows maxDataRows allows for .xls, so both formats are timed at that
    // limit.
    for (int count : {10000, 65535}) {
        QElapsedTimer rowsTimer;
        rowsTimer.start();
        // The rows are built and timed once per count, and that time is printed on both format
        // lines.
        const QList<QStringList> rows = exportSheetRows(sampleExaminations(count));
        const qint64 rowsMs = rowsTimer.elapsed();
        for (SpreadsheetFormat format : {SpreadsheetFormat::Xls, SpreadsheetFormat::Xlsx}) {
            const QString suffix = format == SpreadsheetFormat::Xls ? u"xls"_s : u"xlsx"_s;
            const QString path = QDir(folder).filePath(u"export-%1.%2"_s.arg(count).arg(suffix));
            QElapsedTimer timer;
            timer.start();
            const SpreadsheetResult result = writeSpreadsheet(path, format, rows);
            const qint64 ms = timer.elapsed();
            // The size is read back from the file, so a write that left no file shows 0.0 MB.
            std::printf("%-5s %6d rows: %6lld ms to write (%lld ms to build the rows), %.1f MB%s\n",
                        qPrintable(suffix), count, static_cast<long long>(ms), static_cast<long long>(rowsMs),
                        QFileInfo(path).size() / 1e6, result.written() ? "" : " FAILED");
            if (!result.written())
                std::printf("  %s\n", result.message.toUtf8().constData());
        }
    }
    // Returns 0 even when a write failed; failures show only in the printed lines.
    return 0;
}
