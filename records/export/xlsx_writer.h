#pragma once
// Excel 2007 workbook through libxlsxwriter.

#include <QList>
#include <QStringList>

#include "records/export/spreadsheet_writer.h"

namespace records {

SpreadsheetResult writeXlsx(const QString& path, const QList<QStringList>& rows,
                            const ExportProgress& progress = {});

} // namespace records
