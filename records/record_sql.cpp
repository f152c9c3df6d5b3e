#include "records/record_sql.h"

#include <string_view>

namespace records::detail {

bool rawExec(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {

void contains(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Both as blobs when both are, as instr does; otherwise both as text.
    const bool blobs = sqlite3_value_type(args[0]) == SQLITE_BLOB && sqlite3_value_type(args[1]) == SQLITE_BLOB;
    const void* text = blobs ? sqlite3_value_blob(args[0]) : sqlite3_value_text(args[0]);
    const int textBytes = sqlite3_value_bytes(args[0]);
    const void* part = blobs ? sqlite3_value_blob(args[1]) : sqlite3_value_text(args[1]);
    const int partBytes = sqlite3_value_bytes(args[1]);
    if (partBytes == 0) {
        sqlite3_result_int(context, 1);
        return;
    }
    const std::string_view haystack(static_cast<const char*>(text), text ? size_t(textBytes) : 0);
    const std::string_view needle(static_cast<const char*>(part), part ? size_t(partBytes) : 0);
    sqlite3_result_int(context, part && haystack.find(needle) != std::string_view::npos ? 1 : 0);
}

} // namespace

bool addContainsFunction(sqlite3* db)
{
    return sqlite3_create_function_v2(db, "contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, contains, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace records::detail
