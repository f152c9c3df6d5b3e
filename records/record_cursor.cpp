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

QVariant RecordFile::read(const QString& field) const { return readAt(m_pos, field); }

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
    const int n = firstMatch(condition, m_pos);
    if (n == 0)
        return false;
    m_pos = n;
    return true;
}

QVariant RecordFile::maxValue(const QString& field, const Condition& condition)
{
    int holder = 0;
    const QVariant value = extremeValue(field, condition, true, &holder);
    if (holder > 0)
        m_pos = holder;
    return value;
}

QVariant RecordFile::minValue(const QString& field, const Condition& condition)
{
    int holder = 0;
    const QVariant value = extremeValue(field, condition, false, &holder);
    if (holder > 0)
        m_pos = holder;
    return value;
}

} // namespace records
