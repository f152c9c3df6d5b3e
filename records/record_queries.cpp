/*
 * Implements RecordFile's read-only queries over SQLite. Most queries compile a Condition into SQL
 * text, table flags and parameters, then build a FROM clause from the flags, prepare, bind and
 * step. Counting, existence, first match, first-row reads and smallest or largest values all
 * follow that path. readAt and readId fetch one field by id from the table its type lives in, and
 * select runs a caller's read-only SQL with {field} placeholders. A failure to compile, prepare or
 * find a row yields a neutral value (0, -1, false, empty or blank) rather than an error.
 */
#include "records/record_file.h"

#include <algorithm>

#include <QRegularExpression>

#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

int RecordFile::count(const Condition& condition) const
{
    Compiled c;
    // A condition that fails to compile counts as 0 records, the same as no match.
    if (!compile(condition, c))
        return 0;
    Query q(statement(u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(fromClause(c.tables), c.sql)));
    if (!q)
        return 0;
    q.bindAll(c.params);
    return q.step() == SQLITE_ROW ? int(q.int64(0)) : 0;
}

qint64 RecordFile::firstMatchId(const Condition& condition, qint64 fromId) const
{
    Compiled c;
    if (!compile(condition, c))
        return -1;
    Query q(statement(u"SELECT r.id FROM %1 WHERE r.id >= ? AND (%2) ORDER BY r.id LIMIT 1"_s
                          .arg(fromClause(c.tables), c.sql)));
    if (!q)
        return -1;
    // fromId takes parameter 1 and the condition's parameters start at 2, matching the order of
    // the placeholders in the SQL.
    q.bind(1, QVariant(fromId));
    q.bindAll(c.params, 2);
    if (q.step() != SQLITE_ROW)
        return -1;
    return q.int64(0);
}

int RecordFile::firstMatch(const Condition& condition, int from) const
{
    // Record numbers start at 1; a smaller from is raised to 1, and a from beyond count() finds
    // nothing. For from 3, where record 3 has id 17, ids 17 and up are searched, and the hit's id
    // is turned back into a record number.
    from = std::max(from, 1);
    if (from > count())
        return 0;
    const qint64 id = firstMatchId(condition, from == 1 ? 0 : idAt(from));
    return id < 0 ? 0 : numberOf(id);
}

bool RecordFile::exists(const Condition& condition) const
{
    Compiled c;
    if (!compile(condition, c))
        return false;
    // Any record will do: no order, so an index answers at its first entry.
    Query q(statement(u"SELECT 1 FROM %1 WHERE %2 LIMIT 1"_s.arg(fromClause(c.tables), c.sql)));
    if (!q)
        return false;
    q.bindAll(c.params);
    return q.step() == SQLITE_ROW;
}

// Returns the requested fields of the lowest-id match, in the order asked for through idx, or an
// empty list when nothing matches.
QVariantList RecordFile::readFirst(const QStringList& fields, const Condition& condition) const
{
    Compiled c;
    if (!compile(condition, c))
        return {};
    QList<int> idx;
    // This starts from the condition's tables; selectList adds the ones the requested fields need,
    // so the FROM clause joins them all.
    int tables = c.tables;
    QString sql = selectList(fields, idx, tables);
    sql += u" FROM "_s + fromClause(tables) + u" WHERE "_s + c.sql + u" ORDER BY r.id LIMIT 1"_s;
    Query q(statement(sql));
    if (!q)
        return {};
    q.bindAll(c.params);
    QVariantList values;
    if (q.step() == SQLITE_ROW)
        readRow(q.get(), idx, false, values);
    return values;
}

QVariant RecordFile::largestValue(const QString& field, const Condition& condition) const
{
    return extremeValue(field, condition, true);
}

QVariant RecordFile::smallestValue(const QString& field, const Condition& condition) const
{
    return extremeValue(field, condition, false);
}

// An unknown field, a compile failure, no row or only NULLs all give QVariant(0),
// indistinguishable from a stored 0.
QVariant RecordFile::extremeValue(const QString& field, const Condition& condition, bool largest) const
{
    const int i = fieldIndex(field);
    Compiled c;
    if (i < 0 || !compile(condition, c))
        return QVariant(0);
    const QString col = columnRef(i);
    // The field's own table is joined in addition to the condition's tables.
    const QString from = fromClause(c.tables | tableOf(m_fields.at(i).type));
    // An index on the field answers it.
    // A blank date-time (NULL) is no value: MIN and MAX pass over it.
    const QString where = c.params.isEmpty() && c.sql == u"1"_s ? QString() : u" WHERE "_s + c.sql;
    Query q(statement(u"SELECT %1(%2) FROM %3%4"_s.arg(largest ? u"MAX"_s : u"MIN"_s, col, from, where)));
    if (!q)
        return QVariant(0);
    q.bindAll(c.params);
    if (q.step() != SQLITE_ROW || sqlite3_column_type(q.get(), 0) == SQLITE_NULL)
        return QVariant(0);
    return columnValue(q.get(), 0, m_fields.at(i).type);
}

QVariant RecordFile::readAt(int number, const QString& field) const { return readId(idAt(number), field); }

// An unknown field gives an invalid QVariant, and a negative id gives the blank value of the
// field's type. Memo values come from edt.data, Bytes from pictureTable(), and the rest from
// records, all keyed by id.
QVariant RecordFile::readId(qint64 id, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return QVariant();
    const FieldType t = m_fields.at(i).type;
    if (id < 0)
        return blankValue(t);
    const QString table = t == FieldType::Memo ? u"edt.data"_s : t == FieldType::Bytes ? pictureTable() : u"records"_s;
    const QString sql = u"SELECT %1 FROM %2 WHERE id = ?"_s.arg(columnName(i), table);
    Query q(statement(sql));
    if (!q)
        return blankValue(t);
    q.bind(1, QVariant(id));
    if (q.step() != SQLITE_ROW)
        return blankValue(t);
    return columnValue(q.get(), 0, t);
}

// Runs caller SQL in which {name} becomes a column and {from} becomes a FROM clause over the
// tables those fields need. values are bound from position 1, and each row goes to visit, which
// returns false to stop. It returns true when stepping ends or the visitor stops, and false for an
// unknown field, a failed prepare, a writing statement or a step error.
bool RecordFile::select(const QString& statement, const QVariantList& values, const ValueRowVisitor& visit) const
{
    // {name} → the field's column; the tables follow from the fields named.
    static const QRegularExpression placeholder(u"\\{([^{}]*)\\}"_s);
    QString sql;
    // The records table is always part of the FROM clause.
    int tables = RecordTable;
    qsizetype last = 0;
    bool fromWanted = false;
    for (auto it = placeholder.globalMatch(statement); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sql += statement.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1);
        if (name == u"from"_s) {
            // A marker is used because the tables are known only after every placeholder is read;
            // replace fills each {from}.
            sql += u"\x01"_s; // filled in once every field is known
            fromWanted = true;
            continue;
        }
        const int i = fieldIndex(name);
        if (i < 0)
            return false;
        tables |= tableOf(m_fields.at(i).type);
        sql += columnRef(i);
    }
    sql += statement.mid(last);
    if (fromWanted)
        sql.replace(u"\x01"_s, fromClause(tables));

    sqlite3_stmt* s = nullptr;
    const QByteArray text = sql.toUtf8();
    // sqlite3_stmt_readonly refuses any statement that would change the file.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK || !s
        || !sqlite3_stmt_readonly(s)) {
        sqlite3_finalize(s);
        return false;
    }
    for (int k = 0; k < values.size(); ++k)
        bindValue(s, k + 1, values.at(k));
    const int columns = sqlite3_column_count(s);
    QVariantList row;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        row.clear();
        for (int c = 0; c < columns; ++c) {
            // Values are converted by the column's SQLite type, not the field type; any other type
            // is read as UTF-8 text.
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                row.append(QVariant(qlonglong(sqlite3_column_int64(s, c))));
                break;
            case SQLITE_FLOAT:
                row.append(QVariant(sqlite3_column_double(s, c)));
                break;
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            default: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row.append(QVariant(QString::fromUtf8(p, sqlite3_column_bytes(s, c))));
                break;
            }
            }
        }
        if (!visit(row)) {
            // A stop by the visitor counts as a normal end.
            rc = SQLITE_DONE;
            break;
        }
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

} // namespace records
