#pragma once
// How field values are kept in SQLite: the conversion of a value to its
// field's type on the way in, the blank value of each type, and reading and
// binding statement columns. Internal to the record-file engine.

#include <QString>
#include <QVariant>

#include "records/record_file.h"

struct sqlite3_stmt;

namespace records::detail {

// Memo and bytes values live in the .edt data file, the others in the .edb.
bool storedInDataFile(FieldType t);

// The tables a statement reads, as a set: the .edb's records, the .edt's
// texts (memo values) and its pictures (bytes values). The pictures have a
// table of their own so that reading the texts never walks their pages.
enum TableSet { RecordTable = 0, TextTable = 1, PictureTable = 2, AllTables = 3 };
int tableOf(FieldType t);

// Column of the field at 0-based position i. Generated from the position,
// so renaming a field never touches the table and no field name is ever
// part of a statement.
QString columnName(int i);

// The text cut at a whole character to at most maxBytes GBK bytes (no limit
// when maxBytes <= 0).
QString cutToBytes(const QString& text, int maxBytes);

// The value as it is kept in SQLite: null, qlonglong, QString or QByteArray.
QVariant toStorage(const FieldDef& f, const QVariant& v);

// 0, false, empty text, invalid date-time or no bytes.
QVariant blankValue(FieldType t);

// Column col of the statement's current row as a value of type t.
QVariant columnValue(sqlite3_stmt* s, int col, FieldType t);

void bindValue(sqlite3_stmt* s, int i, const QVariant& v);

} // namespace records::detail
