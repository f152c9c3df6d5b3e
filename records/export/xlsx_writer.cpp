#include "records/export/xlsx_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include "app/atomic_file.h"
#include "records/export/sheet_layout.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// The end-of-central-directory record of a zip without a comment: the last
// 22 bytes, starting "PK\5\6".
bool endsWithZipDirectory(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 22 || !f.seek(f.size() - 22))
        return false;
    return f.read(4) == QByteArray("PK\x05\x06", 4);
}

} // namespace

SpreadsheetResult writeXlsx(const QString& path, const QList<QStringList>& rows, const ExportProgress& progress)
{
    // libxlsxwriter writes the file itself: it writes into the helper's
    // temporary file (owner-only), which is checked and renamed over the
    // target only when whole.
    app::AtomicFile out(path);
    if (!out.open())
        return {SpreadsheetResult::Failed, sheet::atomicFailure(out)};
    const QString tempPath = out.temporaryPath();

    lxw_workbook_options options{};
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    if (!book)
        return {SpreadsheetResult::Failed, sheet::writeFailure(path, {})};

    // The first format of a workbook is its default: 宋体 10.
    lxw_format* defaultFormat = STAILQ_FIRST(book->formats);
    format_set_font_name(defaultFormat, "宋体");
    format_set_font_size(defaultFormat, 10);

    lxw_worksheet* sheet = workbook_add_worksheet(book, "sheet1");
    lxw_format* cell = workbook_add_format(book);
    format_set_font_name(cell, "宋体");
    format_set_font_size(cell, 10);
    format_set_text_wrap(cell);

    // Rows have no fixed height: the reader sizes each to its wrapped text
    // in whatever face it shows, so no line is clipped.
    lxw_error error = LXW_NO_ERROR;
    const qsizetype columns = rows.isEmpty() ? 0 : rows.first().size();
    for (qsizetype c = 0; c < columns && error == LXW_NO_ERROR; ++c) {
        const double width = sheet::columnWidthCharacters(c);
        if (width != sheet::DefaultColumnWidth)
            error = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
    bool cancelled = false;
    const qsizetype total = rows.size();
    for (qsizetype r = 0; r < total && error == LXW_NO_ERROR; ++r) {
        const QStringList& row = rows.at(r);
        for (qsizetype c = 0; c < row.size() && error == LXW_NO_ERROR; ++c) {
            const QByteArray text = sheet::cellText(row.at(c)).toUtf8();
            error = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), cell);
        }
        if (!sheet::keepGoing(progress, r + 1, total)) {
            cancelled = true;
            break;
        }
    }

    // The workbook is only freed by closing it, which writes the temporary
    // file; a cancelled or failed export then removes it.
    const lxw_error closeError = workbook_close(book);
    if (cancelled)
        return {SpreadsheetResult::Cancelled, {}};
    if (error != LXW_NO_ERROR)
        return {SpreadsheetResult::Failed, sheet::writeFailure(path, QString::fromUtf8(lxw_strerror(error)))};
    if (closeError != LXW_NO_ERROR)
        return {SpreadsheetResult::Failed, sheet::writeFailure(path, QString::fromUtf8(lxw_strerror(closeError)),
                                                                closeError == LXW_ERROR_ZIP_FILE_OPERATION)};

    // A whole workbook ends with the zip directory's closing record; a short
    // write the library did not notice ends elsewhere.
    if (!endsWithZipDirectory(tempPath))
        return {SpreadsheetResult::Failed, sheet::writeFailure(path, u"文件没有写完整"_s, true)};
    if (!out.commit())
        return {SpreadsheetResult::Failed, sheet::atomicFailure(out)};
    return {SpreadsheetResult::Written, {}};
}

} // namespace records
