#pragma once
// Printing the report page on the default printer without a dialog, off the
// window's thread, so the window never waits for the printer.

#include <QObject>
#include <QString>

#include <functional>

#include "output/report_values.h"

namespace output {

struct PrintOutcome {
    bool sent = false;
    QString printer; // the printer's name
    QString reason;  // why nothing was printed, in the user's words
};

// Prints values on the default printer on paper. Blocks until the job is
// handed to the spooler; safe to call on any thread.
PrintOutcome printReport(const ReportValues& values, Paper paper);

// Starts printReport on a thread of its own with a copy of the values taken
// now, and calls done on context's thread when the job was handed over or
// failed. Two quick clicks start two jobs.
void printReportInBackground(const ReportValues& values, Paper paper, QObject* context,
                             std::function<void(const PrintOutcome&)> done);

} // namespace output
