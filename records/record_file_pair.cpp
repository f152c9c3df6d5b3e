#include "records/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include "records/record_sql.h"
#include "records/record_tables.h"
#include "records/record_values.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

namespace {

// A read-write URI for the data file, so that attaching never creates it.
QString dataFileUri(const QString& path, bool readOnly = false)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    return u"file:"_s + QString::fromLatin1(QUrl::toPercentEncoding(abs, "/")) + (readOnly ? u"?mode=ro"_s : u"?mode=rw"_s);
}

bool attachData(sqlite3* db, const QString& edtPath, const QString& schema, bool readOnly = false)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = u"ATTACH DATABASE ? AS %1"_s.arg(schema).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        return false;
    bindValue(s, 1, dataFileUri(edtPath, readOnly));
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

qint64 pragmaInt(sqlite3* db, const QString& sql, bool* ok)
{
    sqlite3_stmt* s = nullptr;
    *ok = false;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return 0;
    qint64 v = 0;
    if (sqlite3_step(s) == SQLITE_ROW) {
        v = sqlite3_column_int64(s, 0);
        *ok = true;
    }
    sqlite3_finalize(s);
    return v;
}

void removePair(const QString& edbPath)
{
    const QString edt = RecordFile::dataPathFor(edbPath);
    for (const QString& p : {edbPath, edt, edbPath + u"-journal"_s, edt + u"-journal"_s})
        QFile::remove(p);
}

// Super-journals of interrupted two-file transactions are never removed by
// SQLite itself. They may only go once both files were read under our lock:
// by then any hot journal that pointed to one has been rolled back.
void removeOrphanSuperJournals(const QString& edbPath)
{
    const QFileInfo fi(edbPath);
    QDir dir = fi.absoluteDir();
    const QString prefix = fi.fileName() + u"-mj"_s;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.startsWith(prefix))
            dir.remove(name);
    }
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString RecordFile::dataPathFor(const QString& edbPath)
{
    const QFileInfo fi(edbPath);
    const QString suffix = fi.suffix();
    if (suffix.isEmpty())
        return edbPath + u".edt"_s;
    return edbPath.left(edbPath.size() - suffix.size()) + u"edt"_s;
}

bool RecordFile::create(const QString& edbPath, const QList<FieldDef>& fields)
{
    QSet<QString> names;
    for (const FieldDef& f : fields) {
        if (f.name.isEmpty() || names.contains(f.name))
            return false;
        names.insert(f.name);
    }
    if (fields.isEmpty())
        return false;

    removePair(edbPath);
    sqlite3* db = nullptr;
    // Absolute, so that a name is never taken for a URI.
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(edbPath).absoluteFilePath()).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        removePair(edbPath);
        return false;
    }
    // The data file is created empty first so that the read-write attach finds it.
    QFile edt(dataPathFor(edbPath));
    bool ok = edt.open(QIODevice::WriteOnly | QIODevice::Truncate);
    edt.close();
    ok = ok && attachData(db, dataPathFor(edbPath), u"edt"_s);
    ok = ok && rawExec(db, u"PRAGMA main.synchronous=FULL; PRAGMA edt.synchronous=FULL"_s);
    ok = ok && rawExec(db, u"BEGIN"_s);
    ok = ok && rawExec(db, u"PRAGMA main.application_id=%1; PRAGMA edt.application_id=%2"_s
                               .arg(kFieldFileId)
                               .arg(kDataFileId));
    ok = ok && rawExec(db, fieldTableSql());
    ok = ok && rawExec(db, recordTableSql(fields));
    ok = ok && rawExec(db, dataTableSql(fields));
    // A random mark shared by both files: an .edb never opens with the .edt
    // of another database.
    const QString pairId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ok = ok && rawExec(db, u"CREATE TABLE main.pair(id TEXT NOT NULL); CREATE TABLE edt.pair(id TEXT NOT NULL); "
                            "INSERT INTO main.pair VALUES('%1'); INSERT INTO edt.pair VALUES('%1')"_s
                               .arg(pairId));
    if (ok) {
        sqlite3_stmt* s = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO fields(pos, name, type, maxlen) VALUES(?,?,?,?)", -1, &s, nullptr)
             == SQLITE_OK;
        for (int i = 0; ok && i < fields.size(); ++i) {
            sqlite3_bind_int(s, 1, i + 1);
            bindValue(s, 2, fields.at(i).name);
            sqlite3_bind_int(s, 3, int(fields.at(i).type));
            sqlite3_bind_int(s, 4, fields.at(i).maxLength);
            ok = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    ok = ok && rawExec(db, u"COMMIT"_s);
    sqlite3_close_v2(db);
    if (!ok)
        removePair(edbPath);
    return ok;
}

std::unique_ptr<RecordFile> RecordFile::open(const QString& edbPath, Sharing sharing, OpenError* error)
{
    const QString edtPath = dataPathFor(edbPath);
    if (error)
        *error = OpenError::None;
    if (!QFileInfo(edbPath).isFile() || !QFileInfo(edtPath).isFile()) {
        if (error)
            *error = OpenError::Missing;
        return nullptr;
    }

    std::unique_ptr<RecordFile> f(new RecordFile);
    f->m_path = edbPath;
    sqlite3*& db = f->m_db;
    // A lock held by another connection is told apart from a file that is
    // not ours, so that the user is not sent to replace a database in use.
    auto refuse = [&]() -> std::unique_ptr<RecordFile> {
        if (error) {
            const int code = db ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
            *error = code == SQLITE_BUSY || code == SQLITE_LOCKED ? OpenError::InUse : OpenError::NotARecordDatabase;
        }
        return nullptr;
    };
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(edbPath).absoluteFilePath()).constData(), &db,
                        (sharing == Sharing::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI,
                        nullptr)
        != SQLITE_OK)
        return refuse();
    sqlite3_busy_timeout(db, 0);
    const bool exclusive = sharing == Sharing::Exclusive;
    const bool readOnly = sharing == Sharing::ReadOnly;
    if (exclusive && !rawExec(db, u"PRAGMA locking_mode=EXCLUSIVE"_s))
        return refuse();
    if (!attachData(db, edtPath, u"edt"_s, readOnly))
        return refuse();
    if (!readOnly
        && !rawExec(db, u"PRAGMA main.journal_mode=DELETE; PRAGMA edt.journal_mode=DELETE; "
                         "PRAGMA main.synchronous=FULL; PRAGMA edt.synchronous=FULL"_s))
        return refuse();
    if (!rawExec(db, u"PRAGMA main.cache_size=-16000; PRAGMA temp_store=MEMORY"_s))
        return refuse();

    // Take the lock at once: with the exclusive locking mode another process
    // is shut out only from the first transaction on.
    if (!rawExec(db, exclusive ? u"BEGIN EXCLUSIVE"_s : u"BEGIN"_s))
        return refuse();
    bool ok = false;
    const bool valid = pragmaInt(db, u"PRAGMA main.application_id"_s, &ok) == kFieldFileId && ok
                       && pragmaInt(db, u"PRAGMA edt.application_id"_s, &ok) == kDataFileId && ok;
    auto fail = [&]() -> std::unique_ptr<RecordFile> {
        refuse();
        rawExec(db, u"ROLLBACK"_s);
        return nullptr;
    };
    if (!valid)
        return fail();

    // Both files belong to one pair.
    QString ids[2];
    const char* pairSql[2] = {"SELECT id FROM main.pair", "SELECT id FROM edt.pair"};
    for (int i = 0; i < 2; ++i) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, pairSql[i], -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            ids[i] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    if (ids[0].isEmpty() || ids[0] != ids[1])
        return fail();

    if (!f->loadFields())
        return fail();
    // Every column the field list promises is there.
    QString probe = u"SELECT r.id, r.del"_s;
    for (int i = 0; i < f->m_fields.size(); ++i)
        probe += u", "_s + f->columnRef(i);
    probe += u" FROM "_s + f->fromClause(true) + u" LIMIT 0"_s;
    if (!f->statement(probe))
        return fail();

    // A truncated file is refused: each file must hold every page its header counts.
    for (const auto& [schema, file] : {std::pair{u"main"_s, edbPath}, std::pair{u"edt"_s, edtPath}}) {
        bool ok1 = false, ok2 = false;
        const qint64 pages = pragmaInt(db, u"PRAGMA %1.page_count"_s.arg(schema), &ok1);
        const qint64 pageSize = pragmaInt(db, u"PRAGMA %1.page_size"_s.arg(schema), &ok2);
        if (!ok1 || !ok2 || QFileInfo(file).size() < pages * pageSize)
            return fail();
    }
    if (!f->reloadIds())
        return fail();
    if (!rawExec(db, u"COMMIT"_s))
        return fail();
    if (exclusive)
        removeOrphanSuperJournals(edbPath);
    f->m_pos = 1;
    return f;
}

RecordFile::~RecordFile()
{
    for (auto& [sql, s] : m_statements)
        sqlite3_finalize(s);
    m_statements.clear();
    if (m_db) {
        if (m_depth > 0)
            rawExec(m_db, u"ROLLBACK"_s);
        sqlite3_close_v2(m_db);
    }
}


bool RecordFile::copyTo(const QString& edbPath) const
{
    if (m_depth > 0 || sameFile(edbPath, m_path) || sameFile(dataPathFor(edbPath), dataPathFor(m_path)))
        return false;
    if (!create(edbPath, m_fields))
        return false;
    if (!attachData(m_db, edbPath, u"dst"_s))
        return false;
    bool ok = attachData(m_db, dataPathFor(edbPath), u"dstd"_s);
    ok = ok && exec(u"PRAGMA dst.synchronous=FULL; PRAGMA dstd.synchronous=FULL"_s);
    ok = ok && exec(u"BEGIN"_s);
    ok = ok && exec(u"INSERT INTO dst.records SELECT * FROM main.records WHERE del = 0"_s)
         && exec(u"INSERT INTO dstd.data SELECT * FROM edt.data WHERE id IN (SELECT id FROM main.records WHERE del = 0)"_s)
         && exec(u"COMMIT"_s);
    if (!ok)
        exec(u"ROLLBACK"_s);
    exec(u"DETACH DATABASE dstd"_s);
    exec(u"DETACH DATABASE dst"_s);
    if (!ok)
        removePair(edbPath);
    return ok;
}

} // namespace records
