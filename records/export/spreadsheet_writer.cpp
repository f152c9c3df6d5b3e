/*
 * Picks the workbook format from the file name, holds each format to its row limit and hands the
 * rows to the .xls or .xlsx writer, after clearing stale temporary files beside the target.
 */
#include "records/export/spreadsheet_writer.h"

#include <QFileInfo>

#include "app/atomic_file.h"
#include "records/export/xls_writer.h"
#include "records/export/xlsx_writer.h"

using namespace Qt::StringLiterals;

namespace records {

qsizetype maxDataRows(SpreadsheetFormat format)
{
    // A sheet holds 65,536 rows in .xls and 1,048,576 in .xlsx; one is the header.
    return format == SpreadsheetFormat::Xls ? 65535 : 1048575;
}

QString tooManyRowsMessage(SpreadsheetFormat format, qsizetype dataRows)
{
    // The .xls message suggests switching to .xlsx; the .xlsx message can only suggest narrowing
    // the dates.
    if (format == SpreadsheetFormat::Xls)
        return u"要导出%1条检查记录，EXCEL(*.xls)文件最多只能容纳%2条，没有导出。请改用EXCEL 2007(*.xlsx)格式，或缩小日期范围。"_s
            .arg(dataRows)
            .arg(maxDataRows(format));
    return u"要导出%1条检查记录，EXCEL 2007(*.xlsx)文件最多只能容纳%2条，没有导出。请缩小日期范围分几次导出。"_s
        .arg(dataRows)
        .arg(maxDataRows(format));
}

SpreadsheetFormat spreadsheetFormatFor(const QString& path)
{
    // Only a .xlsx suffix, in any letter case, picks Xlsx; .xls, .csv or no suffix all give Xls.
    return path.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? SpreadsheetFormat::Xlsx : SpreadsheetFormat::Xls;
}

SpreadsheetResult writeSpreadsheet(const QString& path, SpreadsheetFormat format,
                                   const QList<QStringList>& rows, const ExportProgress& progress)
{
    // The first row is taken as the header; an empty list counts as zero data rows and still goes
    // to the writer.
    const qsizetype dataRows = rows.isEmpty() ? 0 : rows.size() - 1;
    // Refused before the folder is touched, so a refused export neither removes temporaries nor
    // opens a file.
    if (dataRows > maxDataRows(format))
        return {SpreadsheetResult::Refused, tooManyRowsMessage(format, dataRows)};
    // Exports killed part-way (by a power cut, say) left their temporary
    // files beside the target.
    app::atomic_file::removeStaleTemporaries(QFileInfo(path).absolutePath());
    return format == SpreadsheetFormat::Xls ? writeXls(path, rows, progress) : writeXlsx(path, rows, progress);
}

} // namespace records
