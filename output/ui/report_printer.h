#pragma once
// Printing the report page on the default printer without a dialog, off the
// window's thread, so the window never waits for the printer.

#include <QMarginsF>
#include <QObject>
#include <QPageSize>
#include <QString>

#include <functional>

#include "output/report_values.h"

class QPagedPaintDevice;
class QPainter;

namespace output {

struct PrintOutcome {
    bool sent = false;
    QString printer; // the printer's name
    QString reason;  // why nothing was printed, in the user's words
};

// A printed document on the default printer without a dialog: the report
// and every other sheet the workstation prints (the statistics) go this way,
// with the same checks and messages.
struct PrintJob {
    QString docName;
    QString what = QStringLiteral("报告"); // the document in the messages ("报告未能打印")
    QPageSize pageSize;
    QMarginsF marginMillimetres;
    // Paints with one unit = 0.01 mm, origin inside the margins; may start
    // further pages on the device.
    std::function<void(QPainter&, QPagedPaintDevice&)> paint;
};

// Prints the job; blocks until it is handed to the spooler; safe on any thread.
PrintOutcome printPages(const PrintJob& job);

// printPages on a thread of its own; done is called on context's thread
// (and dropped when context has gone meanwhile).
void printInBackground(PrintJob job, QObject* context, std::function<void(const PrintOutcome&)> done);

// Prints values on the default printer on paper. Blocks until the job is
// handed to the spooler; safe to call on any thread.
PrintOutcome printReport(const ReportValues& values, Paper paper);

// Starts printReport on a thread of its own with a copy of the values taken
// now, and calls done on context's thread when the job was handed over or
// failed. Two quick clicks start two jobs.
void printReportInBackground(const ReportValues& values, Paper paper, QObject* context,
                             std::function<void(const PrintOutcome&)> done);

} // namespace output
