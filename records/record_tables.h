#pragma once
// The tables of a record database pair, made from its field list. Internal
// to the record-file engine.

#include <QList>
#include <QString>

#include <functional>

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
// The .edt tables: memo values in "data", bytes values (the pictures) in
// "pictures", each row keyed by its record's id. Pairs written before the
// pictures had their own table keep both kinds in "data".
QString dataTableSql(const QList<FieldDef>& fields, const QString& schema);
QString picturesTableSql(const QList<FieldDef>& fields, const QString& schema);

// The steps of moving an older pair's pictures into their own table. A test
// can make one of them fail (return false) to see the pair left as it was.
enum class UpgradeStep { CopyTexts, CopyPictures, Store, Replace };
std::function<bool(UpgradeStep)>& upgradeStepCheck();

} // namespace records::detail
