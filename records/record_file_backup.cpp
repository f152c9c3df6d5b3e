#include "records/record_file.h"

#include <QFile>
#include <QFileInfo>

#include "records/record_file_layers.h"
#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

namespace {

// Pages copied between two looks at the progress (16 MB at the usual page
// size: a few tenths of a second, so cancelling answers promptly).
constexpr int kPagesPerStep = 4096;

void removeTarget(const QString& edbPath)
{
    const QString edt = RecordFile::dataPathFor(edbPath);
    for (const QString& p : {edbPath, edt, edbPath + u"-journal"_s, edt + u"-journal"_s})
        QFile::remove(p);
}

qint64 pageCount(sqlite3* db, const char* schema)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QByteArray("PRAGMA ") + schema + ".page_count";
    qint64 pages = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        pages = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return pages;
}

enum class StepResult { Done, Stopped, Failed };

// Read-ahead on one database file of the connection for as long as it lives.
class ReadAhead {
public:
    ReadAhead(sqlite3* db, const char* schema) : m_db(db), m_schema(schema) { control(1); }
    ~ReadAhead() { control(0); }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

private:
    void control(int on) { sqlite3_file_control(m_db, m_schema, kReadAheadControl, &on); }
    sqlite3* m_db;
    const char* m_schema;
};

// Copies one schema of the connection into a new file. The copy is written
// under a name of its own and only renamed into place once checked, so it
// needs neither a journal nor a sync after every step: it is synced once,
// whole, before it counts as done.
StepResult copySchema(sqlite3* source, const char* schema, const QString& target, qint64 doneBefore, qint64 total,
                      const RecordFile::BackupProgress& progress)
{
    sqlite3* dest = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(target).absoluteFilePath()).constData(), &dest,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, gatheredCopyVfsName())
        != SQLITE_OK) {
        sqlite3_close_v2(dest);
        return StepResult::Failed;
    }
    auto closeDest = [&dest](StepResult r) {
        if (sqlite3_close_v2(dest) != SQLITE_OK && r == StepResult::Done)
            r = StepResult::Failed;
        return r;
    };
    if (!rawExec(dest, u"PRAGMA journal_mode=OFF"_s) || !rawExec(dest, u"PRAGMA synchronous=OFF"_s))
        return closeDest(StepResult::Failed);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, schema);
    if (!b)
        return closeDest(StepResult::Failed);
    // The source is read in large pieces while this connection holds its
    // lock; without the working layer it is read page by page as before.
    ReadAhead readAhead(source, schema);
    StepResult result = StepResult::Done;
    for (;;) {
        const int rc = sqlite3_backup_step(b, kPagesPerStep);
        if (rc != SQLITE_DONE && rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
            result = StepResult::Failed;
            break;
        }
        const qint64 done = doneBefore + (sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b));
        if (progress && !progress(done, total)) {
            result = StepResult::Stopped;
            break;
        }
        if (rc == SQLITE_DONE)
            break;
    }
    if (sqlite3_backup_finish(b) != SQLITE_OK && result == StepResult::Done)
        result = StepResult::Failed;
    if (result == StepResult::Done) {
        // Everything written reaches the disk before the copy is counted.
        sqlite3_file* written = nullptr;
        if (sqlite3_file_control(dest, "main", SQLITE_FCNTL_FILE_POINTER, &written) != SQLITE_OK || !written
            || !written->pMethods || written->pMethods->xSync(written, SQLITE_SYNC_FULL) != SQLITE_OK)
            result = StepResult::Failed;
    }
    return closeDest(result);
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

RecordFile::BackupOutcome RecordFile::backupTo(const QString& edbPath, const BackupProgress& progress) const
{
    const QString edtPath = dataPathFor(edbPath);
    if (m_depth > 0 || sameFile(edbPath, m_path) || sameFile(edtPath, dataPathFor(m_path)))
        return BackupOutcome::Failed;
    // Filing touches both files in one transaction; the copies belong
    // together only when no change came in between. Nothing else can write
    // the pair while this connection holds it, so counting this connection's
    // changes is enough; a change starts the copy again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        removeTarget(edbPath);
        const sqlite3_int64 changes = sqlite3_total_changes64(m_db);
        const qint64 mainPages = pageCount(m_db, "main");
        const qint64 total = mainPages + pageCount(m_db, "edt");
        StepResult r = copySchema(m_db, "main", edbPath, 0, total, progress);
        if (r == StepResult::Done)
            r = copySchema(m_db, "edt", edtPath, mainPages, total, progress);
        if (r != StepResult::Done) {
            removeTarget(edbPath);
            return r == StepResult::Stopped ? BackupOutcome::Stopped : BackupOutcome::Failed;
        }
        if (sqlite3_total_changes64(m_db) == changes)
            return BackupOutcome::Done;
    }
    removeTarget(edbPath);
    return BackupOutcome::Failed;
}

} // namespace records
