#pragma once
// Where an exported report goes: the folder "导出报告" on the desktop, a
// folder per examination date inside it, and the patient's name with the
// smallest free number.

#include <QDate>
#include <QString>

namespace output {

// "24年3月7日": the folder of the reports of one examination date.
QString exportDateFolderName(const QDate& date);

// A patient name made safe as part of a file name: blanks removed, and every
// character that would change the path or that a file name cannot hold
// (separators, drive colons, control characters, reserved marks, leading
// dots) replaced by "_".
QString fileNameSafe(const QString& name);

// The patient's name as the record keeps it (cut to the name field's 30
// bytes at a whole character), for file names.
QString nameForFileName(const QString& name);

struct ExportPathResult {
    QString path;   // empty when the folders could not be made
    QString reason; // why, in the user's words
};

// Makes the export folder (with its "说明.txt", written once) and the date
// folder, and returns the first free "<name><n>.<suffix>" in it, n from 1
// (free: neither that file nor a second picture "<name><n>-2.<suffix>").
ExportPathResult exportPath(const QString& desktopFolder, const QDate& date, const QString& name,
                            const QString& suffix);

} // namespace output
