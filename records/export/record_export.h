#pragma once
// The export of examinations from a record database: the examination rows
// that pass the filter read into ExportRecords (never the pictures), and the
// whole export to a workbook as the records page and ultrasound-export run it.

#include <QList>
#include <QString>

#include <functional>

#include "records/export/export_rows.h"
#include "records/export/spreadsheet_writer.h"
#include "records/record_file.h"

namespace records {
class ExaminationStore;
}

namespace records {

// The examinations of the database that pass the filter, in file order.
// False when the database could not be read. progress(examinationsRead) is
// asked every few hundred examinations; returning false stops the reading
// (false, nothing read).
bool readExportRecords(const RecordFile& file, const ExportFilter& filter, QList<ExportRecord>& out,
                       const std::function<bool(qsizetype)>& progress = {});

// How many examinations pass the filter, from one count by the database.
// exact is false for a day range the database cannot be asked about (a
// year outside 1000..9998): the number is then at least the true one.
qsizetype countExportRecords(const RecordFile& file, const ExportFilter& filter, bool* exact = nullptr);

struct ExportOutcome {
    enum Status { Written, NothingFound, Cancelled, Refused, Failed };
    Status status = Failed;
    qsizetype rows = 0; // examinations written
    QString message;    // for the user; empty when written or cancelled
    bool written() const { return status == Written; }
};

// The message when no examination passes the filter.
QString nothingToExportMessage();

// Counts, reads and writes the examinations that pass to path (.xlsx by its
// name, .xls otherwise). Nothing is written when none passes, when there
// are more than the format holds (known from the count, before any row is
// read), on cancel and on failure. progress(done, total) runs from the
// start over the reading and the writing.
ExportOutcome exportExaminations(const RecordFile& file, const ExportFilter& filter, const QString& path,
                                 const ExportProgress& progress = {});

// The same export from an examination store (the department server's): the
// examinations of the day range asked for, each read and filtered as a
// stored row is, in the order of their time. The store is asked on the
// calling thread.
ExportOutcome exportExaminations(ExaminationStore& store, const ExportFilter& filter, const QString& path,
                                 const ExportProgress& progress = {});

} // namespace records
