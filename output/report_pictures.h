#pragma once
// The report pictures of the desktop export as JPEG files: the first picture
// under the name the export chose, each further one (for texts too long for
// one picture) beside it as "<name><n>-2.jpg", "<name><n>-3.jpg", ...

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "output/report_values.h"

namespace output {

// The file of the report's picture number page (2, 3, ...) beside the first
// picture's file path.
QString continuedPicturePath(const QString& path, int page);

struct WrittenPictures {
    bool ok = false;
    QStringList paths;     // every file written, the first picture's first
    QList<QImage> pictures; // the pictures, in the same order
    QString reason;        // why not, in the user's words
};

// Renders the report pictures of values and writes them, the first at path:
// all of them or none (a picture that cannot be written takes back those
// written before it).
WrittenPictures writeReportPictures(const QString& path, const ReportValues& values);

} // namespace output
