#include "records/record_file.h"

#include <algorithm>

#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

// ---------------------------------------------------------------------------
// Navigation, reading and writing

bool RecordFile::goFirst()
{
    m_pos = 1;
    return !atEnd();
}

bool RecordFile::goLast()
{
    m_pos = std::max(1, count());
    return !atEnd();
}

bool RecordFile::goTo(int number)
{
    if (number < 1 || number > count())
        return false;
    m_pos = number;
    return true;
}

bool RecordFile::skip(int by)
{
    m_pos = std::clamp(m_pos + by, 1, count() + 1);
    return !atEnd();
}

QVariant RecordFile::read(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return QVariant();
    const FieldType t = m_fields.at(i).type;
    if (atEnd())
        return blankValue(t);
    const QString sql = storedInDataFile(t)
                            ? u"SELECT %1 FROM edt.data WHERE id = ?"_s.arg(columnName(i))
                            : u"SELECT %1 FROM records WHERE id = ?"_s.arg(columnName(i));
    Query q(statement(sql));
    if (!q)
        return blankValue(t);
    q.bind(1, QVariant(currentId()));
    if (q.step() != SQLITE_ROW)
        return blankValue(t);
    return columnValue(q.get(), 0, t);
}

bool RecordFile::write(const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0 || atEnd())
        return false;
    const FieldDef& f = m_fields.at(i);
    const QString sql = storedInDataFile(f.type)
                            ? u"INSERT INTO edt.data(id, %1) VALUES(?, ?) "
                                             "ON CONFLICT(id) DO UPDATE SET %1 = excluded.%1"_s
                                  .arg(columnName(i))
                            : u"UPDATE records SET %1 = ?2 WHERE id = ?1"_s.arg(columnName(i));
    Query q(statement(sql));
    if (!q)
        return false;
    q.bind(1, QVariant(currentId()));
    q.bind(2, toStorage(f, value));
    return q.step() == SQLITE_DONE;
}

bool RecordFile::addBlankRecord()
{
    Query q(statement(u"INSERT INTO records DEFAULT VALUES"_s));
    if (!q || q.step() != SQLITE_DONE)
        return false;
    m_ids.push_back(sqlite3_last_insert_rowid(m_db));
    m_pos = count();
    return true;
}

// ---------------------------------------------------------------------------
// Finding a record, which moves the current record

bool RecordFile::find(const Condition& condition)
{
    if (atEnd())
        return false;
    Compiled c;
    if (!compile(condition, c))
        return false;
    Query q(statement(u"SELECT r.id FROM %1 WHERE r.id >= ? AND (%2) ORDER BY r.id LIMIT 1"_s
                          .arg(fromClause(c.usesData), c.sql)));
    if (!q)
        return false;
    q.bind(1, QVariant(currentId()));
    q.bindAll(c.params, 2);
    if (q.step() != SQLITE_ROW)
        return false;
    const int n = numberOf(q.int64(0));
    if (n == 0)
        return false;
    m_pos = n;
    return true;
}

QVariant RecordFile::extremeValue(const QString& field, const Condition& condition, bool largest)
{
    const int i = fieldIndex(field);
    Compiled c;
    if (i < 0 || !compile(condition, c))
        return QVariant(0);
    const bool usesData = c.usesData || storedInDataFile(m_fields.at(i).type);
    const QString col = columnRef(i);
    const QString from = fromClause(usesData);
    // Two steps, so that an index on the field answers both: the value first,
    // then the first record holding it.
    // A blank date-time (NULL) is no value: MIN and MAX pass over it.
    QVariant value;
    {
        const QString where = c.params.isEmpty() && c.sql == u"1"_s ? QString() : u" WHERE "_s + c.sql;
        Query q(statement(u"SELECT %1(%2) FROM %3%4"_s
                              .arg(largest ? u"MAX"_s : u"MIN"_s, col, from, where)));
        if (!q)
            return QVariant(0);
        q.bindAll(c.params);
        if (q.step() != SQLITE_ROW || sqlite3_column_type(q.get(), 0) == SQLITE_NULL)
            return QVariant(0);
        value = columnValue(q.get(), 0, m_fields.at(i).type);
    }
    Query q(statement(u"SELECT r.id FROM %1 WHERE %2 = ? AND (%3) ORDER BY r.id LIMIT 1"_s.arg(from, col, c.sql)));
    if (!q)
        return value;
    FieldDef asBound = m_fields.at(i);
    asBound.maxLength = 0;
    q.bind(1, toStorage(asBound, value));
    q.bindAll(c.params, 2);
    if (q.step() == SQLITE_ROW) {
        const int n = numberOf(q.int64(0));
        if (n > 0)
            m_pos = n;
    }
    return value;
}

QVariant RecordFile::maxValue(const QString& field, const Condition& condition)
{
    return extremeValue(field, condition, true);
}

QVariant RecordFile::minValue(const QString& field, const Condition& condition)
{
    return extremeValue(field, condition, false);
}

} // namespace records
