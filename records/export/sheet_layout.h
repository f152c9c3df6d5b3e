#pragma once
// Shared by both workbook writers (not part of the library's interface).

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/export/spreadsheet_writer.h"

class AtomicFile;

namespace records::sheet {

// Longest text a spreadsheet cell holds.
constexpr qsizetype MaxCellText = 32767;

// The text as a cell holds it: stored CR LF line breaks become the cell's
// own line break (LF; a CR shows as a stray mark or "_x000D_" in readers),
// and the text is cut to MaxCellText code units, never between the two
// halves of a surrogate pair.
QString cellText(const QString& text);

// Row height (in twentieths of a point) that shows every line of the row's
// wrapped texts in columns of the default width, at the 10-point font.
int rowHeightTwips(const QStringList& cells);

// How often the progress callback is asked while writing rows.
constexpr qsizetype ProgressStep = 256;
bool keepGoing(const ExportProgress& progress, qsizetype done, qsizetype total);

// The reason a write of `target` failed, in the user's words.
QString writeFailure(const QString& target, const QString& detail, bool diskFull = false);
QString saveFileFailure(const QString& target, const QFileDevice& file);
QString replaceFailure(const QString& target, const QString& detail);
// A failed AtomicFile write of target.
QString atomicFailure(const AtomicFile& file);

} // namespace records::sheet
