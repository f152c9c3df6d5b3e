#pragma once
// The tables of a record database pair, made from its field list. Internal
// to the record-file engine.

#include <QList>
#include <QString>

#include "records/record_file.h"

namespace records::detail {

// Marks in the SQLite header telling our two files from any other database.
constexpr int kFieldFileId = 0x55574442; // "UWDB"
constexpr int kDataFileId = 0x55574454;  // "UWDT"

// The field list of the .edb: position, name, type and longest text.
QString fieldTableSql();
// The .edb table of fixed-size values: one column per integer, logical,
// text or date-time field, plus the purge mark.
QString recordTableSql(const QList<FieldDef>& fields);
// The .edt table (schema "edt") of memo and bytes values.
QString dataTableSql(const QList<FieldDef>& fields);

} // namespace records::detail
