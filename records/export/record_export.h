#pragma once
// The export of examinations from a record database: the examination rows
// that pass the filter read into ExportRecords (never the pictures), and the
// whole export to a workbook as the records page and ultrasound-export run it.

#include <QList>
#include <QString>

#include "records/export/export_rows.h"
#include "records/export/spreadsheet_writer.h"
#include "records/record_file.h"

namespace records {

// The examinations of the database that pass the filter, in file order.
// False when the database could not be read.
bool readExportRecords(const RecordFile& file, const ExportFilter& filter, QList<ExportRecord>& out);

struct ExportOutcome {
    enum Status { Written, NothingFound, Cancelled, Refused, Failed };
    Status status = Failed;
    qsizetype rows = 0; // examinations written
    QString message;    // for the user; empty when written or cancelled
    bool written() const { return status == Written; }
};

// The message when no examination passes the filter.
QString nothingToExportMessage();

// Reads the examinations that pass and writes them to path (.xlsx by its
// name, .xls otherwise). Nothing is written when none passes, when there
// are more than the format holds, on cancel and on failure.
ExportOutcome exportExaminations(const RecordFile& file, const ExportFilter& filter, const QString& path,
                                 const ExportProgress& progress = {});

} // namespace records
