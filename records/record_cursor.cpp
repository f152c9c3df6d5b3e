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
    Query q(statement(u"SELECT MIN(id) FROM records"_s));
    m_current = (q && q.step() == SQLITE_ROW && sqlite3_column_type(q.get(), 0) != SQLITE_NULL) ? q.int64(0) : -1;
    return !atEnd();
}

bool RecordFile::goLast()
{
    Query q(statement(u"SELECT MAX(id) FROM records"_s));
    m_current = (q && q.step() == SQLITE_ROW && sqlite3_column_type(q.get(), 0) != SQLITE_NULL) ? q.int64(0) : -1;
    return !atEnd();
}

bool RecordFile::goTo(int number)
{
    if (number < 1 || number > count())
        return false;
    m_current = idAt(number);
    return true;
}

bool RecordFile::skip(int by)
{
    const int target = std::clamp(recordNumber() + by, 1, count() + 1);
    m_current = target > count() ? -1 : idAt(target);
    return !atEnd();
}

QVariant RecordFile::read(const QString& field) const { return readId(m_current, field); }

bool RecordFile::write(const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0 || atEnd())
        return false;
    const FieldDef& f = m_fields.at(i);
    const QString sql = storedInDataFile(f.type)
                            ? u"INSERT INTO %2(id, %1) VALUES(?, ?) "
                               "ON CONFLICT(id) DO UPDATE SET %1 = excluded.%1"_s
                                  .arg(columnName(i), f.type == FieldType::Bytes ? pictureTable() : u"edt.data"_s)
                            : u"UPDATE records SET %1 = ?2 WHERE id = ?1"_s.arg(columnName(i));
    Query q(statement(sql));
    if (!q)
        return false;
    q.bind(1, QVariant(currentId()));
    q.bind(2, toStorage(f, value));
    return q.step() == SQLITE_DONE || noteFailure();
}

bool RecordFile::addBlankRecord()
{
    Query q(statement(u"INSERT INTO records DEFAULT VALUES"_s));
    if (!q || q.step() != SQLITE_DONE)
        return noteFailure();
    m_current = sqlite3_last_insert_rowid(m_db);
    // Not yet counted: the count, when asked for, includes this record.
    if (m_count >= 0) {
        ++m_count;
        m_dense = m_dense && m_current == m_count;
    }
    if (m_idsRead)
        m_ids.push_back(m_current);
    return true;
}

// ---------------------------------------------------------------------------
// Finding a record, which moves the current record

bool RecordFile::find(const Condition& condition)
{
    if (atEnd())
        return false;
    const qint64 id = firstMatchId(condition, m_current);
    if (id < 0)
        return false;
    m_current = id;
    return true;
}

} // namespace records
