#pragma once
// Writes one sheet of text cells to an Excel workbook: .xls (Excel 97-2003)
// or .xlsx (Excel 2007). Every cell wraps its text in a 10-point font; the
// workbook's default font is 宋体 10. The file is written under a temporary
// name beside the target and renamed into place, so a failed or cancelled
// write never leaves a truncated workbook nor touches an existing file.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace records {

enum class SpreadsheetFormat { Xls, Xlsx };

// Data rows each format holds below the header row.
qsizetype maxDataRows(SpreadsheetFormat format);

// Why dataRows examinations are not written in format.
QString tooManyRowsMessage(SpreadsheetFormat format, qsizetype dataRows);

// .xlsx for a name ending in .xlsx (any case), .xls otherwise.
SpreadsheetFormat spreadsheetFormatFor(const QString& path);

// Called while the rows are written; returning false cancels the export.
using ExportProgress = std::function<bool(qsizetype rowsDone, qsizetype rowsTotal)>;

struct SpreadsheetResult {
    enum Status { Written, Cancelled, Refused, Failed };
    Status status = Failed;
    QString message; // for the user; empty when written or cancelled
    bool written() const { return status == Written; }
};

// rows[0] is the header row. More data rows than the format holds are
// refused before anything is written.
SpreadsheetResult writeSpreadsheet(const QString& path, SpreadsheetFormat format,
                                   const QList<QStringList>& rows,
                                   const ExportProgress& progress = {});

} // namespace records
