/*
 * Holds the connection-level parts of RecordFile: statement caching, the field list, record
 * numbering, field renaming, the busy callback, nested transactions and the side-table statements.
 * Record numbers come from caches filled only when needed: m_count with m_dense, and the sorted id
 * list m_ids. recount resets these caches after a purge or a rollback. begin saves the current
 * record at the outermost level, so that a failed commit or a full rollback can put it back. Both
 * also reload the field list, so that a rename inside the transaction is undone.
 */
#include "records/record_file.h"

#include <algorithm>

#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

// ---------------------------------------------------------------------------
// The connection: cached statements, the field list and the record numbering

sqlite3_stmt* RecordFile::statement(const QString& sql) const
{
    // Statements are found by comparing their SQL text and are kept for the connection's life; a
    // failed prepare returns null and caches nothing.
    for (auto& [text, s] : m_statements) {
        if (text == sql)
            return s;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    m_statements.emplace_back(sql, s);
    return s;
}

bool RecordFile::exec(const QString& sql) const { return rawExec(m_db, sql); }

bool RecordFile::loadFields()
{
    // The field list, positions 1..N without gaps.
    QList<FieldDef> fields;
    Query q(statement(u"SELECT pos, name, type, maxlen FROM fields ORDER BY pos"_s));
    if (!q)
        return false;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        const int type = sqlite3_column_int(q.get(), 2);
        // Rejects positions that skip or repeat and types outside FieldType; m_fields is left
        // untouched on any failure.
        if (sqlite3_column_int(q.get(), 0) != fields.size() + 1 || type < 0 || type > int(FieldType::Bytes))
            return false;
        FieldDef d;
        d.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1)));
        d.type = FieldType(type);
        d.maxLength = sqlite3_column_int(q.get(), 3);
        fields.append(d);
    }
    // On a reload after a rollback, the list must have as many fields as the one already loaded.
    if (rc != SQLITE_DONE || fields.isEmpty() || (!m_fields.isEmpty() && fields.size() != m_fields.size()))
        return false;
    m_fields = fields;
    return true;
}

void RecordFile::recount()
{
    m_ids.clear();
    m_idsRead = false;
    m_count = -1;
    m_dense = true;
}

bool RecordFile::countRecords() const
{
    // Two questions: each alone is answered without a pass over the rows.
    Query q(statement(u"SELECT COUNT(*) FROM records"_s));
    if (!q || q.step() != SQLITE_ROW)
        return false;
    const int counted = int(q.int64(0));
    Query last(statement(u"SELECT MAX(id) FROM records"_s));
    if (!last || last.step() != SQLITE_ROW)
        return false;
    // Row ids 1..count (a file never thinned by a deletion): the record
    // number is the row id, and the row order need never be read.
    m_dense = sqlite3_column_type(last.get(), 0) == SQLITE_NULL || last.int64(0) == counted;
    m_count = counted;
    return true;
}

int RecordFile::count() const
{
    // A failed count answers 0 and leaves m_count at -1, so the next call tries again.
    if (m_count < 0 && !countRecords())
        return 0;
    return m_count;
}

bool RecordFile::dense() const
{
    // Called for its side effect: counting sets m_dense.
    count();
    return m_dense;
}

const std::vector<qint64>& RecordFile::ids() const
{
    if (m_idsRead)
        return m_ids;
    // Ids are read in ascending order, which numberOf's binary search relies on. If the statement
    // cannot be prepared, the list stays empty but is marked read until recount.
    Query q(statement(u"SELECT id FROM records ORDER BY id"_s));
    m_ids.clear();
    m_ids.reserve(size_t(count()));
    if (q) {
        while (q.step() == SQLITE_ROW)
            m_ids.push_back(q.int64(0));
    }
    m_idsRead = true;
    return m_ids;
}

int RecordFile::numberOf(qint64 id) const
{
    if (dense())
        return (id >= 1 && id <= m_count) ? int(id) : 0;
    const auto& all = ids();
    // With ids 1, 2 and 4, id 4 is record 3 and id 3 gives 0.
    const auto it = std::lower_bound(all.begin(), all.end(), id);
    if (it == all.end() || *it != id)
        return 0;
    return int(it - all.begin()) + 1;
}

qint64 RecordFile::idAt(int number) const
{
    if (number < 1 || number > count())
        return -1;
    if (dense())
        return number;
    const auto& all = ids();
    return size_t(number) <= all.size() ? all[size_t(number - 1)] : -1;
}

// The end position, stored as m_current -1, counts as count + 1.
int RecordFile::recordNumber() const { return atEnd() ? count() + 1 : numberOf(m_current); }

int RecordFile::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name == name)
            return i;
    }
    return -1;
}


// ---------------------------------------------------------------------------
// Fields

QString RecordFile::fieldName(const QString& name) const { return fieldIndex(name) >= 0 ? name : QString(); }

bool RecordFile::renameField(const QString& oldName, const QString& newName)
{
    const int i = fieldIndex(oldName);
    // Renaming a field to its own name is allowed; any other name already in use is refused.
    if (i < 0 || newName.isEmpty() || (newName != oldName && fieldIndex(newName) >= 0))
        return false;
    Query q(statement(u"UPDATE fields SET name = ? WHERE pos = ?"_s));
    if (!q)
        return false;
    q.bind(1, newName);
    // Positions in the fields table start at 1.
    q.bind(2, QVariant(qlonglong(i + 1)));
    if (q.step() != SQLITE_DONE)
        return false;
    m_fields[i].name = newName;
    return true;
}

void RecordFile::setBusyHandler(std::function<void()> busy)
{
    m_busy = std::move(busy);
    if (!m_busy) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    // SQLite calls the handler every 20000 virtual-machine steps with this as its context;
    // returning nonzero would interrupt the statement.
    sqlite3_progress_handler(
        m_db, 20000,
        [](void* self) {
            static_cast<RecordFile*>(self)->m_busy();
            return 0; // never interrupts
        },
        this);
}

// ---------------------------------------------------------------------------
// Transactions

bool RecordFile::noteFailure()
{
    // Classifies the connection's last SQLite error code for lastFailure.
    switch (sqlite3_errcode(m_db)) {
    case SQLITE_FULL:
        m_lastFailure = Failure::DiskFull;
        break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
        m_lastFailure = Failure::NotWritable;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        m_lastFailure = Failure::InUse;
        break;
    default:
        m_lastFailure = Failure::Other;
        break;
    }
    return false;
}

bool RecordFile::begin()
{
    // Savepoint names follow the depth, with t0 for the outermost, so commit and rollback address
    // the level they close; the current record is saved only when depth goes from 0 to 1.
    if (!exec(u"SAVEPOINT t%1"_s.arg(m_depth)))
        return noteFailure();
    ++m_depth;
    if (m_depth == 1)
        m_savedCurrent = m_current;
    return true;
}

bool RecordFile::commit()
{
    if (m_depth == 0)
        return false;
    // Releasing t0 ends the outermost savepoint and writes the transaction; an inner release only
    // merges into the enclosing level.
    if (exec(u"RELEASE t%1"_s.arg(m_depth - 1))) {
        --m_depth;
        return true;
    }
    // The outermost commit failed (disk full, I/O error): nothing of the
    // transaction is kept.
    noteFailure();
    exec(u"ROLLBACK"_s);
    m_depth = 0;
    // The cached fields, count and ids may describe undone changes, so all of them are read again.
    loadFields();
    recount();
    m_current = m_savedCurrent;
    return false;
}

void RecordFile::rollback()
{
    if (m_depth == 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        exec(u"ROLLBACK"_s);
    } else {
        // ROLLBACK TO leaves the savepoint open, so it is released afterwards.
        exec(u"ROLLBACK TO t%1"_s.arg(m_depth));
        exec(u"RELEASE t%1"_s.arg(m_depth));
    }
    loadFields(); // a renamed field returns to its name
    recount();
    if (m_depth == 0) {
        m_current = m_savedCurrent;
    } else if (m_current >= 0) {
        // A record added inside the rolled-back part is gone.
        Query q(statement(u"SELECT 1 FROM records WHERE id = ?"_s));
        if (q) {
            q.bind(1, QVariant(m_current));
            if (q.step() != SQLITE_ROW)
                m_current = -1;
        }
    }
}

} // namespace records

namespace records {

bool RecordFile::sideExec(const QString& sql, const QVariantList& params)
{
    if (!m_db)
        return false;
    Query q(statement(sql));
    if (!q)
        return noteFailure();
    q.bindAll(params);
    int rc;
    // Steps past any result rows so that the statement runs to completion; any error is classified
    // by noteFailure.
    while ((rc = q.step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE || noteFailure();
}

// Each value keeps its SQLite storage type for that row, so one column may give different types
// across rows. With null rows the statement runs and its results are discarded.
bool RecordFile::sideQuery(const QString& sql, const QVariantList& params, QList<QVariantList>* rows) const
{
    if (!m_db)
        return false;
    Query q(statement(sql));
    if (!q)
        return false;
    q.bindAll(params);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        QVariantList row;
        const int n = sqlite3_column_count(q.get());
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(q.get(), c)) {
            case SQLITE_INTEGER:
                row.append(qlonglong(sqlite3_column_int64(q.get(), c)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(q.get(), c));
                break;
            case SQLITE_TEXT:
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), c)),
                                             sqlite3_column_bytes(q.get(), c)));
                break;
            case SQLITE_BLOB:
                row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(q.get(), c)),
                                      sqlite3_column_bytes(q.get(), c)));
                break;
            default:
                row.append(QVariant());
            }
        }
        if (rows)
            rows->append(row);
    }
    return rc == SQLITE_DONE;
}

} // namespace records
