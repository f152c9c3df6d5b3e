#pragma once
// The statistics on paper and in files: the A4 sheet (title, period, what
// counts as positive, the chart, the group table and the commonest phrases;
// further pages as the tables need) painted by one routine for the printer
// and the PDF, and the tables written to .xlsx or .xls.

#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include "records/export/spreadsheet_writer.h"

class QPainter;
class QPagedPaintDevice;

namespace stats {

struct Statistics;

QString sheetTitle(); // "超声检查工作量统计"

// A4 portrait with 15 mm margins.
QPageSize sheetPageSize();
QMarginsF sheetMarginsMillimetres();

// Paints the sheet with painter in 0.01 mm, origin inside the margins.
// With pages, tables too long for one page go on to new pages; without, they
// stop at the page's foot.
void paintStatisticsSheet(QPainter& painter, const Statistics& s, QPagedPaintDevice* pages);

// The sheet as a PDF file (searchable text). False with the reason in the
// user's words when it cannot be written; an existing file is replaced only
// by a complete one.
bool writeStatisticsPdf(const QString& path, const Statistics& s, QString* reason = nullptr);

// The group table, an empty row and the phrase table in one sheet; the
// format follows the name (.xlsx, otherwise .xls).
records::SpreadsheetResult exportStatistics(const QString& path, const Statistics& s);

} // namespace stats
