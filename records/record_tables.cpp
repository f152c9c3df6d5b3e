#include "records/record_tables.h"

#include "records/record_values.h"

using namespace Qt::StringLiterals;

namespace records::detail {

QString fieldTableSql()
{
    return u"CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
            "type INTEGER NOT NULL, maxlen INTEGER NOT NULL)"_s;
}

QString recordTableSql(const QList<FieldDef>& fields)
{
    QString sql = u"CREATE TABLE records(id INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0"_s;
    for (int i = 0; i < fields.size(); ++i) {
        switch (fields.at(i).type) {
        case FieldType::Integer:
        case FieldType::Logical:
            sql += u", %1 INTEGER NOT NULL DEFAULT 0"_s.arg(columnName(i));
            break;
        case FieldType::Text:
            sql += u", %1 TEXT NOT NULL DEFAULT ''"_s.arg(columnName(i));
            break;
        case FieldType::DateTime:
            sql += u", %1 TEXT"_s.arg(columnName(i));
            break;
        case FieldType::Memo:
        case FieldType::Bytes:
            break;
        }
    }
    return sql + QLatin1Char(')');
}

QString dataTableSql(const QList<FieldDef>& fields)
{
    QString sql = u"CREATE TABLE edt.data(id INTEGER PRIMARY KEY"_s;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type == FieldType::Memo)
            sql += u", %1 TEXT"_s.arg(columnName(i));
        else if (fields.at(i).type == FieldType::Bytes)
            sql += u", %1 BLOB"_s.arg(columnName(i));
    }
    return sql + QLatin1Char(')');
}

} // namespace records::detail
