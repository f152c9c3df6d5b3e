#include "records/record_tables.h"

#include "records/record_values.h"

namespace records::detail {

QString fieldTableSql()
{
    return QStringLiteral("CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
                          "type INTEGER NOT NULL, maxlen INTEGER NOT NULL)");
}

QString recordTableSql(const QList<FieldDef>& fields)
{
    QString sql = QStringLiteral("CREATE TABLE records(id INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0");
    for (int i = 0; i < fields.size(); ++i) {
        switch (fields.at(i).type) {
        case FieldType::Integer:
        case FieldType::Logical:
            sql += QStringLiteral(", %1 INTEGER NOT NULL DEFAULT 0").arg(columnName(i));
            break;
        case FieldType::Text:
            sql += QStringLiteral(", %1 TEXT NOT NULL DEFAULT ''").arg(columnName(i));
            break;
        case FieldType::DateTime:
            sql += QStringLiteral(", %1 TEXT").arg(columnName(i));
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
    QString sql = QStringLiteral("CREATE TABLE edt.data(id INTEGER PRIMARY KEY");
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type == FieldType::Memo)
            sql += QStringLiteral(", %1 TEXT").arg(columnName(i));
        else if (fields.at(i).type == FieldType::Bytes)
            sql += QStringLiteral(", %1 BLOB").arg(columnName(i));
    }
    return sql + QLatin1Char(')');
}

} // namespace records::detail
