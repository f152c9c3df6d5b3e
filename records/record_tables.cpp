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

namespace {

QString columnsOf(const QList<FieldDef>& fields, FieldType type)
{
    QString sql;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type == type)
            sql += u", %1 %2"_s.arg(columnName(i), type == FieldType::Bytes ? u"BLOB"_s : u"TEXT"_s);
    }
    return sql;
}

} // namespace

QString dataTableSql(const QList<FieldDef>& fields, const QString& schema)
{
    return u"CREATE TABLE %1.data(id INTEGER PRIMARY KEY%2)"_s.arg(schema, columnsOf(fields, FieldType::Memo));
}

QString picturesTableSql(const QList<FieldDef>& fields, const QString& schema)
{
    return u"CREATE TABLE %1.pictures(id INTEGER PRIMARY KEY%2)"_s.arg(schema, columnsOf(fields, FieldType::Bytes));
}

std::function<bool(UpgradeStep)>& upgradeStepCheck()
{
    static std::function<bool(UpgradeStep)> check;
    return check;
}

} // namespace records::detail
