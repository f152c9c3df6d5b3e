#include "records/export/xlsxwriter_on_demand.h"

#include <xlsxwriter.h>

#include "app/modules.h"

using namespace Qt::StringLiterals;

namespace {

// The entry points of the library this program calls.
#define UW_XLSX_ENTRIES(X)                                                                                             \
    X(workbook_new_opt)                                                                                                \
    X(workbook_add_worksheet)                                                                                          \
    X(workbook_add_format)                                                                                             \
    X(workbook_close)                                                                                                  \
    X(worksheet_set_column)                                                                                            \
    X(worksheet_write_string)                                                                                          \
    X(format_set_font_name)                                                                                            \
    X(format_set_font_size)                                                                                            \
    X(format_set_text_wrap)                                                                                            \
    X(lxw_strerror)

// The library as loaded (once, on first use): all its entry points, or none
// and the reason.
struct Library {
// Each field is typed from the declaration in xlsxwriter.h and starts null.
#define UW_XLSX_POINTER(name) decltype(&::name) name = nullptr;
    UW_XLSX_ENTRIES(UW_XLSX_POINTER)
#undef UW_XLSX_POINTER
    QString problem;
};

Library load()
{
    Library lib;
    // Used only in the message; the lookup itself is given the base name and a number.
    const char* const soname = "libxlsxwriter.so.4";
    // The library's own symbols stay its own; the stand-ins below are the
    // only ones this program sees.
    QString reason;
// Once one lookup fails, the later ones are skipped, so reason holds the first failure.
#define UW_XLSX_RESOLVE(name)                                                                                         \
    if (reason.isEmpty())                                                                                              \
        lib.name = reinterpret_cast<decltype(&::name)>(app::modules::resolveSystem(u"xlsxwriter"_s, 4, #name, &reason));
    UW_XLSX_ENTRIES(UW_XLSX_RESOLVE)
#undef UW_XLSX_RESOLVE
    if (!reason.isEmpty()) {
        // Half a library is no library: every call then fails the same way.
        lib = Library{};
        lib.problem = u"无法载入写 .xlsx 文件所需的程序库 %1（%2）"_s.arg(QLatin1StringView(soname), reason);
    }
    return lib;
}

const Library& library()
{
    // A function-local static: load runs once, and a failed load is kept for the process's
    // lifetime, never retried.
    static const Library lib = load();
    return lib;
}

} // namespace

namespace records {

// Empty when every entry point resolved.
QString xlsxLibraryProblem()
{
    return library().problem;
}

} // namespace records

// The stand-ins. Without the library no workbook can exist: creating one
// fails, and the others are never reached with one.
extern "C" {

lxw_workbook* workbook_new_opt(const char* filename, lxw_workbook_options* options)
{
    const auto f = library().workbook_new_opt;
    return f ? f(filename, options) : nullptr;
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname)
{
    const auto f = library().workbook_add_worksheet;
    return f ? f(workbook, sheetname) : nullptr;
}

lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    const auto f = library().workbook_add_format;
    return f ? f(workbook) : nullptr;
}

lxw_error workbook_close(lxw_workbook* workbook)
{
    const auto f = library().workbook_close;
    return f ? f(workbook) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t firstCol, lxw_col_t lastCol, double width,
                               lxw_format* format)
{
    const auto f = library().worksheet_set_column;
    return f ? f(worksheet, firstCol, lastCol, width, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format)
{
    const auto f = library().worksheet_write_string;
    return f ? f(worksheet, row, col, string, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

void format_set_font_name(lxw_format* format, const char* fontName)
{
    if (const auto f = library().format_set_font_name)
        f(format, fontName);
}

void format_set_font_size(lxw_format* format, double size)
{
    if (const auto f = library().format_set_font_size)
        f(format, size);
}

void format_set_text_wrap(lxw_format* format)
{
    if (const auto f = library().format_set_text_wrap)
        f(format);
}

char* lxw_strerror(lxw_error error)
{
    const auto f = library().lxw_strerror;
    // The fallback is a string literal; callers must not write through the returned pointer.
    return f ? f(error) : const_cast<char*>("");
}

} // extern "C"
