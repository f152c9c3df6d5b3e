/*
 * Helpers that both workbook writers share: cell text normalised and cut to the cell limit, column
 * widths, a row height estimated from how the texts wrap in those widths, progress calls thinned
 * to every ProgressStep rows, and failure messages built from the state of the target's folder.
 * rowHeightTwips depends on columnWidthCharacters, so changing a width changes the heights too.
 */
#include "records/export/sheet_layout.h"

#include "app/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace records::sheet {

QString cellText(const QString& stored)
{
    QString text = stored;
    // Only texts holding a CR are rewritten; CR LF is replaced first, so the pair becomes one LF
    // and not two.
    if (text.contains(u'\r')) {
        text.replace(u"\r\n"_s, u"\n"_s);
        text.replace(u'\r', u'\n');
    }
    if (text.size() <= MaxCellText)
        return text;
    qsizetype n = MaxCellText;
    // If the cut would keep a high surrogate without its low half, that unit is dropped too,
    // leaving 32,766 units.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

double columnWidthCharacters(qsizetype column)
{
    // 12 digits and 5 Chinese characters (two digits wide each), and a margin.
    return column == 0 ? 25.0 : DefaultColumnWidth;
}

int rowHeightTwips(const QStringList& cells)
{
    // A column shows about as many half-width characters as its width, less
    // one for the cell's margins and a wider substitute face; a Chinese
    // character takes two of them.
    constexpr int LineTwips = 300;   // one line of a 10-point substitute face (14.5 pt), and a little
    constexpr int PaddingTwips = 30;
    constexpr int MaxTwips = 8190;   // the tallest row a sheet allows (409.5 pt)
    int lines = 1;
    for (qsizetype column = 0; column < cells.size(); ++column) {
        const QString& text = cells.at(column);
        // One unit is held back for margins: the date column (25) gives 24 units, the others
        // int(8.43) − 1 = 7.
        const int columnUnits = std::max(1, int(columnWidthCharacters(column)) - 1);
        int cellLines = 0;
        int units = 0;
        for (const QChar c : text) {
            if (c == u'\n') {
                // Ceiling division: 15 units in a 7-unit column gives 3 lines; an empty line still
                // counts as one.
                cellLines += std::max(1, (units + columnUnits - 1) / columnUnits);
                units = 0;
            } else if (c == u'\r' || c.isLowSurrogate()) {
                // Low surrogates are skipped, so a surrogate pair counts once, as 2 units through
                // its high half.
                continue;
            } else {
                units += c.unicode() < 0x80 ? 1 : 2;
            }
        }
        cellLines += std::max(1, (units + columnUnits - 1) / columnUnits);
        lines = std::max(lines, cellLines);
        // Once a cell already reaches the cap, the remaining cells cannot change the result.
        if (lines * LineTwips >= MaxTwips)
            return MaxTwips;
    }
    // A row whose tallest cell wraps to 3 lines gets 3 × 300 + 30 = 930 twips.
    return std::min(MaxTwips, lines * LineTwips + PaddingTwips);
}

bool keepGoing(const ExportProgress& progress, qsizetype done, qsizetype total)
{
    // Asks the callback only at multiples of 256 and at the last row; the rows in between return
    // true without asking.
    if (!progress || (done % ProgressStep != 0 && done != total))
        return true;
    return progress(done, total);
}

QString writeFailure(const QString& target, const QString& detail, bool diskFull)
{
    const QFileInfo info(target);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QString file = QDir::toNativeSeparators(info.absoluteFilePath());
    const QFileInfo folderInfo(info.absolutePath());
    // Causes are tried from the most specific: missing folder, no write permission, a full disk
    // (reported, or under 64 KiB free), then the raw detail.
    if (!folderInfo.isDir())
        return u"导出失败：文件夹“%1”不存在。"_s.arg(folder);
    if (!folderInfo.isWritable())
        return u"导出失败：没有在文件夹“%1”中写文件的权限。"_s.arg(folder);
    const QStorageInfo storage(info.absolutePath());
    if (diskFull || (storage.isValid() && storage.bytesAvailable() < 64 * 1024))
        return u"导出失败：“%1”所在的磁盘空间不足，文件没有写成。"_s.arg(folder);
    if (detail.isEmpty())
        return u"导出失败：无法写入文件“%1”。"_s.arg(file);
    return u"导出失败：无法写入文件“%1”（%2）。"_s.arg(file, detail);
}

QString saveFileFailure(const QString& target, const QFileDevice& file)
{
    // A ResourceError from the file is taken as a full disk.
    return writeFailure(target, file.errorString(), file.error() == QFileDevice::ResourceError);
}

QString atomicFailure(const app::AtomicFile& file)
{
    // A failed replace is told apart only by the prefix of AtomicFile's error text.
    if (file.errorString().startsWith(u"无法替换"_s))
        return replaceFailure(file.target(), file.errorString());
    return writeFailure(file.target(), file.errorString(), file.diskFull());
}

QString replaceFailure(const QString& target, const QString& detail)
{
    return u"导出失败：无法替换文件“%1”，它可能正被其他程序打开（%2）。"_s
        .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()), detail);
}

} // namespace records::sheet
