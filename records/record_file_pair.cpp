#include "records/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QUrl>
#include <QUuid>

#include <filesystem>

#include "records/record_file_layers.h"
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

bool hasTable(sqlite3* db, const QString& schema, const QString& table)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = u"SELECT 1 FROM %1.sqlite_schema WHERE type = 'table' AND name = ?"_s.arg(schema).toUtf8();
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK) {
        bindValue(s, 1, table);
        found = sqlite3_step(s) == SQLITE_ROW;
    }
    sqlite3_finalize(s);
    return found;
}

// ", f3, f7": the columns of the fields of one type.
QString columnsOf(const QList<FieldDef>& fields, FieldType type)
{
    QString cols;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type == type)
            cols += u", "_s + columnName(i);
    }
    return cols;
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
    ok = ok && rawExec(db, dataTableSql(fields, u"edt"_s)) && rawExec(db, picturesTableSql(fields, u"edt"_s));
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

std::unique_ptr<RecordFile> RecordFile::open(const QString& edbPath, Sharing sharing, OpenError* error,
                                             const std::function<void(bool busy)>& upgradeNotice)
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
    f->m_exclusive = sharing == Sharing::Exclusive;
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
                        workingVfsName())
        != SQLITE_OK)
        return refuse();
    sqlite3_busy_timeout(db, 0);
    if (!addContainsFunction(db))
        return refuse();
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
    f->m_picturesApart = hasTable(db, u"edt"_s, u"pictures"_s);
    // Every column the field list promises is there.
    if (!f->statement(f->probeSql()))
        return fail();

    // A truncated file is refused: each file must hold every page its header counts.
    for (const auto& [schema, file] : {std::pair{u"main"_s, edbPath}, std::pair{u"edt"_s, edtPath}}) {
        bool ok1 = false, ok2 = false;
        const qint64 pages = pragmaInt(db, u"PRAGMA %1.page_count"_s.arg(schema), &ok1);
        const qint64 pageSize = pragmaInt(db, u"PRAGMA %1.page_size"_s.arg(schema), &ok2);
        if (!ok1 || !ok2 || QFileInfo(file).size() < pages * pageSize)
            return fail();
    }
    // Nothing was written: ending the transaction by a rollback spares the
    // two-file commit (a super-journal and three syncs). The exclusive
    // locking mode keeps the locks taken.
    if (!rawExec(db, u"ROLLBACK"_s))
        return fail();
    if (exclusive)
        removeOrphanSuperJournals(edbPath);
    // An older pair gets its pictures moved into their own table. Should
    // that fail (a full disk, say), the pair stays as it was and is used as
    // it is; the next exclusive opening tries again.
    if (exclusive && !f->m_picturesApart) {
        if (upgradeNotice)
            upgradeNotice(true);
        const bool upgraded = f->upgradeLayout();
        if (upgradeNotice)
            upgradeNotice(false);
        if (!upgraded && !f->m_db) {
            if (error)
                *error = OpenError::NotARecordDatabase;
            return nullptr;
        }
    }
    f->goFirst();
    return f;
}

QString RecordFile::probeSql() const
{
    QString probe = u"SELECT r.id, r.del"_s;
    for (int i = 0; i < m_fields.size(); ++i)
        probe += u", "_s + columnRef(i);
    return probe + u" FROM "_s + fromClause(AllTables) + u" LIMIT 0"_s;
}

void RecordFile::forgetStatements()
{
    for (auto& [sql, s] : m_statements)
        sqlite3_finalize(s);
    m_statements.clear();
}

bool RecordFile::upgradeLayout()
{
    // The new data file is written whole beside the old one and then put in
    // its place with one rename: at any moment the pair has either its old
    // data file or the new one, complete. Moving the pictures inside the old
    // file instead would leave it twice its size (or write all of it to the
    // journal), as the space of a table dropped stays in the file.
    const QString edtPath = dataPathFor(m_path);
    const QString newPath = edtPath + u"-upgrade"_s;
    const auto& check = upgradeStepCheck();
    const auto stepOk = [&](UpgradeStep s) { return !check || check(s); };
    QFile::remove(newPath); // left by an upgrade that was interrupted
    // Without room for a second data file it is not begun at all, rather
    // than copied until the disk is full at every opening.
    const QStorageInfo disk(QFileInfo(edtPath).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < QFileInfo(edtPath).size() + (64 << 20))
        return false;
    {
        QFile empty(newPath);
        if (!empty.open(QIODevice::WriteOnly))
            return false;
    }
    forgetStatements();
    if (!attachData(m_db, newPath, u"up"_s)) {
        QFile::remove(newPath);
        return false;
    }
    const QString memoCols = columnsOf(m_fields, FieldType::Memo);
    const QString bytesCols = columnsOf(m_fields, FieldType::Bytes);
    // Only records with a picture get a row of pictures.
    const QString bytesAny = u" WHERE COALESCE(NULL%1) IS NOT NULL"_s.arg(bytesCols);
    // Written without a journal: until the rename nobody reads it, and the
    // commit still reaches the disk before the rename.
    bool ok = rawExec(m_db, u"PRAGMA up.journal_mode=OFF; PRAGMA up.synchronous=FULL"_s)
              && rawExec(m_db, u"BEGIN"_s);
    ok = ok && rawExec(m_db, u"PRAGMA up.application_id=%1"_s.arg(kDataFileId))
         && rawExec(m_db, u"CREATE TABLE up.pair(id TEXT NOT NULL); INSERT INTO up.pair SELECT id FROM edt.pair"_s)
         && rawExec(m_db, dataTableSql(m_fields, u"up"_s)) && rawExec(m_db, picturesTableSql(m_fields, u"up"_s));
    ok = ok && rawExec(m_db, u"INSERT INTO up.data SELECT id%1 FROM edt.data ORDER BY id"_s.arg(memoCols))
         && stepOk(UpgradeStep::CopyTexts);
    ok = ok && (bytesCols.isEmpty()
                || rawExec(m_db, u"INSERT INTO up.pictures SELECT id%1 FROM edt.data%2 ORDER BY id"_s.arg(bytesCols, bytesAny)))
         && stepOk(UpgradeStep::CopyPictures);
    ok = ok && stepOk(UpgradeStep::Store) && rawExec(m_db, u"COMMIT"_s);
    if (!ok)
        rawExec(m_db, u"ROLLBACK"_s);
    rawExec(m_db, u"DETACH DATABASE up"_s);
    ok = ok && stepOk(UpgradeStep::Replace);
    if (!ok) {
        QFile::remove(newPath);
        return false;
    }
    // The old data file goes out of the connection only for the rename; the
    // .edb stays locked throughout, so no other opener gets between.
    std::error_code error;
    if (!rawExec(m_db, u"DETACH DATABASE edt"_s)) {
        QFile::remove(newPath);
        return false;
    }
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(newPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(edtPath).toStdString()), error);
    if (error)
        QFile::remove(newPath);
    // Whichever file is in place now belongs to the pair.
    const bool attached = attachData(m_db, edtPath, u"edt"_s)
                          && rawExec(m_db, u"PRAGMA edt.journal_mode=DELETE; PRAGMA edt.synchronous=FULL"_s)
                          && rawExec(m_db, u"BEGIN EXCLUSIVE"_s);
    if (!attached) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    m_picturesApart = hasTable(m_db, u"edt"_s, u"pictures"_s);
    rawExec(m_db, u"COMMIT"_s);
    return !error && m_picturesApart;
}

RecordFile::~RecordFile()
{
    forgetStatements();
    if (m_db) {
        if (m_depth > 0)
            rawExec(m_db, u"ROLLBACK"_s);
        sqlite3_close_v2(m_db);
    }
    // Only now: the connection's locks are gone with it.
    closeCopyHandles();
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
    // The copy has the pictures in their own table, whichever way this pair
    // keeps them.
    const QString memoCols = columnsOf(m_fields, FieldType::Memo);
    const QString bytesCols = columnsOf(m_fields, FieldType::Bytes);
    const QString kept = u"id IN (SELECT id FROM main.records WHERE del = 0)"_s;
    ok = ok && exec(u"INSERT INTO dst.records SELECT * FROM main.records WHERE del = 0"_s)
         && exec(u"INSERT INTO dstd.data SELECT id%1 FROM edt.data WHERE %2"_s.arg(memoCols, kept))
         && (bytesCols.isEmpty()
             || exec(u"INSERT INTO dstd.pictures SELECT id%1 FROM %2 WHERE %3"_s.arg(bytesCols, pictureTable(), kept)))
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
