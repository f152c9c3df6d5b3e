#include "records/record_file.h"

#include <algorithm>

#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

// ---------------------------------------------------------------------------
// Changes by condition

bool RecordFile::increase(const QString& field, int by, const Condition& condition)
{
    const int i = fieldIndex(field);
    Compiled c;
    if (i < 0 || m_fields.at(i).type != FieldType::Integer || !compile(condition, c))
        return false;
    Query q(statement(c.tables ? u"UPDATE records SET %1 = %1 + ? WHERE id IN (SELECT r.id FROM %2 WHERE %3)"_s
                                       .arg(columnName(i), fromClause(c.tables), c.sql)
                                 : u"UPDATE records AS r SET %1 = %1 + ? WHERE %2"_s.arg(columnName(i), c.sql)));
    if (!q)
        return false;
    q.bind(1, QVariant(qlonglong(by)));
    q.bindAll(c.params, 2);
    return q.step() == SQLITE_DONE;
}

bool RecordFile::markDeleted(const Condition& condition)
{
    Compiled c;
    if (!compile(condition, c))
        return false;
    Query q(statement(c.tables ? u"UPDATE records SET del = 1 WHERE id IN (SELECT r.id FROM %1 WHERE %2)"_s
                                       .arg(fromClause(c.tables), c.sql)
                                 : u"UPDATE records AS r SET del = 1 WHERE %1"_s.arg(c.sql)));
    if (!q)
        return false;
    q.bindAll(c.params);
    return q.step() == SQLITE_DONE;
}

bool RecordFile::purge()
{
    if (!begin())
        return false;
    bool ok = exec(u"DELETE FROM edt.data WHERE id IN (SELECT id FROM records WHERE del = 1)"_s)
              && (!m_picturesApart || exec(u"DELETE FROM edt.pictures WHERE id IN (SELECT id FROM records WHERE del = 1)"_s))
              && exec(u"DELETE FROM records WHERE del = 1"_s);
    if (!ok) {
        rollback();
        return false;
    }
    // Later records move up; the current record goes back to the first.
    recount();
    ok = countRecords();
    if (!ok) {
        rollback();
        return false;
    }
    if (!commit())
        return false;
    goFirst();
    return true;
}


bool RecordFile::appendFrom(const RecordFile& source, const std::function<void()>& afterEachRecord)
{
    if (&source == this)
        return false;
    // Field pairs by name: (position here, position there).
    QList<std::pair<int, int>> pairs;
    for (int i = 0; i < m_fields.size(); ++i) {
        const int j = source.fieldIndex(m_fields.at(i).name);
        if (j >= 0)
            pairs.append({i, j});
    }
    QString select = u"SELECT r.id"_s;
    for (const auto& p : pairs)
        select += u", "_s + source.columnRef(p.second);
    select += u" FROM "_s + source.fromClause(AllTables) + u" ORDER BY r.id"_s;

    // Columns, marks and value order of the records, texts and pictures.
    QString cols[3], marks[3];
    QList<int> order[3]; // indices into pairs
    for (int k = 0; k < pairs.size(); ++k) {
        const int t = tableOf(m_fields.at(pairs.at(k).first).type);
        cols[t] += u", "_s + columnName(pairs.at(k).first);
        marks[t] += u", ?"_s;
        order[t].append(k);
    }
    const QList<int>& fixedOrder = order[RecordTable];
    const QString insertFixed = u"INSERT INTO records(del%1) VALUES(0%2)"_s.arg(cols[RecordTable], marks[RecordTable]);
    const QString insertData[3] = {
        {},
        u"INSERT INTO edt.data(id%1) VALUES(?%2)"_s.arg(cols[TextTable], marks[TextTable]),
        u"INSERT INTO %1(id%2) VALUES(?%3)"_s.arg(pictureTable(), cols[PictureTable], marks[PictureTable]),
    };

    Query src(source.statement(select));
    if (!src || !begin())
        return false;
    int rc;
    bool ok = true;
    while (ok && (rc = src.step()) == SQLITE_ROW) {
        QVariantList values;
        for (int k = 0; k < pairs.size(); ++k) {
            const QVariant v = columnValue(src.get(), k + 1, source.m_fields.at(pairs.at(k).second).type);
            values.append(toStorage(m_fields.at(pairs.at(k).first), v));
        }
        Query ins(statement(insertFixed));
        ok = bool(ins);
        if (ok) {
            for (int k = 0; k < fixedOrder.size(); ++k)
                ins.bind(k + 1, values.at(fixedOrder.at(k)));
            ok = ins.step() == SQLITE_DONE;
        }
        if (ok) {
            const qint64 id = sqlite3_last_insert_rowid(m_db);
            // Not yet counted: the count, when asked for, includes this record.
            if (m_count >= 0) {
                ++m_count;
                m_dense = m_dense && id == m_count;
            }
            if (m_idsRead)
                m_ids.push_back(id);
            for (const int t : {int(TextTable), int(PictureTable)}) {
                if (!ok || order[t].isEmpty())
                    continue;
                Query d(statement(insertData[t]));
                ok = bool(d);
                if (ok) {
                    d.bind(1, QVariant(id));
                    for (int k = 0; k < order[t].size(); ++k)
                        d.bind(k + 2, values.at(order[t].at(k)));
                    ok = d.step() == SQLITE_DONE;
                }
            }
        }
        if (ok && afterEachRecord)
            afterEachRecord();
    }
    if (!ok || rc != SQLITE_DONE) {
        rollback();
        return false;
    }
    return commit();
}


// ---------------------------------------------------------------------------
// Bulk reading and indexes

QString RecordFile::selectList(const QStringList& fields, QList<int>& idx, int& tables) const
{
    QString sql = u"SELECT r.id"_s;
    for (const QString& name : fields) {
        const int i = fieldIndex(name);
        idx.append(i);
        if (i >= 0) {
            tables |= tableOf(m_fields.at(i).type);
            sql += u", "_s + columnRef(i);
        } else {
            sql += u", NULL"_s;
        }
    }
    return sql;
}

void RecordFile::readRow(sqlite3_stmt* s, const QList<int>& idx, bool storedDateTimes, QVariantList& values) const
{
    values.clear();
    for (int k = 0; k < idx.size(); ++k) {
        FieldType t = idx.at(k) < 0 ? FieldType::Integer : m_fields.at(idx.at(k)).type;
        if (storedDateTimes && t == FieldType::DateTime)
            t = FieldType::Memo; // read as plain text
        values.append(idx.at(k) < 0 ? QVariant() : columnValue(s, k + 1, t));
    }
}

bool RecordFile::scan(const QStringList& fields, const RowVisitor& visit) const
{
    return scan(fields, Condition(), visit);
}

bool RecordFile::scan(const QStringList& fields, const Condition& condition, const RowVisitor& visit,
                      bool storedDateTimes, bool numbered) const
{
    Compiled c;
    if (!compile(condition, c))
        return false;
    QList<int> idx;
    int tables = c.tables;
    QString sql = selectList(fields, idx, tables);
    sql += u" FROM "_s + fromClause(tables) + u" WHERE "_s + c.sql + u" ORDER BY r.id"_s;
    Query q(statement(sql));
    if (!q)
        return false;
    q.bindAll(c.params);
    const bool every = !condition.node();
    int n = 0;
    int rc;
    QVariantList values;
    while ((rc = q.step()) == SQLITE_ROW) {
        readRow(q.get(), idx, storedDateTimes, values);
        visit(every ? ++n : numbered ? numberOf(q.int64(0)) : 0, values);
    }
    return rc == SQLITE_DONE;
}

bool RecordFile::scanBackward(const QStringList& fields, int from, int limit, const RowVisitor& visit,
                              bool storedDateTimes, const Condition& condition) const
{
    from = std::min(from, count());
    if (from < 1 || limit <= 0)
        return true;
    Compiled c;
    if (!compile(condition, c))
        return false;
    QList<int> idx;
    int tables = c.tables;
    QString sql = selectList(fields, idx, tables);
    // The records from..from-limit+1 by their ids, so that a step reads
    // that many records however few of them satisfy the condition.
    sql += u" FROM "_s + fromClause(tables) + u" WHERE r.id <= ? AND r.id >= ? AND ("_s + c.sql
           + u") ORDER BY r.id DESC"_s;
    Query q(statement(sql));
    if (!q)
        return false;
    q.bind(1, QVariant(idAt(from)));
    q.bind(2, QVariant(idAt(std::max(from - limit + 1, 1))));
    q.bindAll(c.params, 3);
    const bool every = !condition.node();
    int n = from;
    int rc;
    QVariantList values;
    while ((rc = q.step()) == SQLITE_ROW) {
        readRow(q.get(), idx, storedDateTimes, values);
        visit(every ? n-- : numberOf(q.int64(0)), values);
    }
    return rc == SQLITE_DONE;
}

bool RecordFile::ensureIndex(const QStringList& fields)
{
    QStringList cols;
    for (const QString& name : fields) {
        const int i = fieldIndex(name);
        if (i < 0 || storedInDataFile(m_fields.at(i).type))
            return false;
        cols.append(columnName(i));
    }
    if (cols.isEmpty())
        return false;
    return exec(u"CREATE INDEX IF NOT EXISTS ix_%1 ON records(%2)"_s
                    .arg(cols.join(QLatin1Char('_')), cols.join(u", "_s)));
}

} // namespace records
