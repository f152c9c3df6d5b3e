#pragma once
// Excel 97-2003 workbook (BIFF8 records in an OLE2 compound file), holding
// exactly what the export needs: one sheet of shared-string text cells.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "records/export/spreadsheet_writer.h"

namespace records {

// The whole file; empty when the progress callback cancelled.
QByteArray xlsFile(const QList<QStringList>& rows, const ExportProgress& progress = {});

SpreadsheetResult writeXls(const QString& path, const QList<QStringList>& rows,
                           const ExportProgress& progress = {});

} // namespace records
