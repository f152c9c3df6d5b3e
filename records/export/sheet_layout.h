#pragma once
// Shared by both workbook writers (not part of the library's interface).

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/export/spreadsheet_writer.h"

namespace app {
class AtomicFile;
}

namespace records::sheet {

// Longest text a spreadsheet cell holds.
constexpr qsizetype MaxCellText = 32767;

// The text as a cell holds it: stored CR LF line breaks become the cell's
// own line break (LF; a CR shows as a stray mark or "_x000D_" in readers),
// and the text is cut to MaxCellText code units, never between the two
// halves of a surrogate pair.
QString cellText(const QString& text);

// Width of a column in characters of the default font ("0" of 宋体 10):
// the date column holds "2024年12月31日23时59分" on one line, the others
// have the default width (8.43) and wrap.
double columnWidthCharacters(qsizetype column);
constexpr double DefaultColumnWidth = 8.43;

// Row height (in twentieths of a point) that shows every line of the row's
// wrapped texts in their columns at the 10-point font. The reader may not
// have 宋体 and show a substitute face with taller lines and wider
// characters ("Noto Sans CJK SC" spaces lines 1.45 times its size), so the
// height leaves room for those.
int rowHeightTwips(const QStringList& cells);

// How often the progress callback is asked while writing rows.
constexpr qsizetype ProgressStep = 256;
bool keepGoing(const ExportProgress& progress, qsizetype done, qsizetype total);

// The reason a write of `target` failed, in the user's words.
QString writeFailure(const QString& target, const QString& detail, bool diskFull = false);
QString saveFileFailure(const QString& target, const QFileDevice& file);
QString replaceFailure(const QString& target, const QString& detail);
// A failed AtomicFile write of target.
QString atomicFailure(const app::AtomicFile& file);

} // namespace records::sheet
