#include "records/record_file.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

namespace {

// Pages copied between two looks at the progress (16 MB at the usual page
// size: a few tenths of a second, so cancelling answers promptly).
constexpr int kPagesPerStep = 4096;

// ---------------------------------------------------------------------------
// The copy's own files go through a thin layer over the system's file layer
// that gathers the page-sized writes of a copy into larger ones: a backup
// writes every page of the database in order, and one system call per page
// made it several times slower than copying the files. Anything other than a
// write that continues the gathered run (a read, a sync, a size question, a
// lock change, a truncation, a close) first writes out what was gathered, and
// a failure to write it is returned to SQLite at that point, so a full disk
// still fails the copy.

// Writes of the system layer stay below 128 KB.
constexpr int kGatherBytes = 64 * 1024;

struct GatherFile {
    sqlite3_file base;
    sqlite3_file* real;
    char* buffer;
    sqlite3_int64 start;
    int length;
};

sqlite3_vfs* g_systemVfs = nullptr;

sqlite3_file* realFile(sqlite3_file* f) { return reinterpret_cast<GatherFile*>(f)->real; }

int writeGathered(GatherFile* f)
{
    if (f->length == 0)
        return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, f->buffer, f->length, f->start);
    f->length = 0;
    return rc;
}

int gatherClose(sqlite3_file* p)
{
    auto* f = reinterpret_cast<GatherFile*>(p);
    const int rc = writeGathered(f);
    const int closed = f->real->pMethods->xClose(f->real);
    sqlite3_free(f->buffer);
    f->buffer = nullptr;
    return rc != SQLITE_OK ? rc : closed;
}

int gatherWrite(sqlite3_file* p, const void* data, int amount, sqlite3_int64 offset)
{
    auto* f = reinterpret_cast<GatherFile*>(p);
    if (f->length > 0 && (offset != f->start + f->length || f->length + amount > kGatherBytes)) {
        if (const int rc = writeGathered(f); rc != SQLITE_OK)
            return rc;
    }
    if (amount > kGatherBytes)
        return f->real->pMethods->xWrite(f->real, data, amount, offset);
    if (f->length == 0)
        f->start = offset;
    std::memcpy(f->buffer + f->length, data, size_t(amount));
    f->length += amount;
    return SQLITE_OK;
}

// Writes out what was gathered, then does what the system layer does.
template <typename Call>
int afterWriting(sqlite3_file* p, Call call)
{
    if (const int rc = writeGathered(reinterpret_cast<GatherFile*>(p)); rc != SQLITE_OK)
        return rc;
    return call(realFile(p));
}

int gatherRead(sqlite3_file* p, void* data, int amount, sqlite3_int64 offset)
{
    return afterWriting(p, [&](sqlite3_file* r) { return r->pMethods->xRead(r, data, amount, offset); });
}
int gatherTruncate(sqlite3_file* p, sqlite3_int64 size)
{
    return afterWriting(p, [&](sqlite3_file* r) { return r->pMethods->xTruncate(r, size); });
}
int gatherSync(sqlite3_file* p, int flags)
{
    return afterWriting(p, [&](sqlite3_file* r) { return r->pMethods->xSync(r, flags); });
}
int gatherFileSize(sqlite3_file* p, sqlite3_int64* size)
{
    return afterWriting(p, [&](sqlite3_file* r) { return r->pMethods->xFileSize(r, size); });
}
int gatherUnlock(sqlite3_file* p, int level)
{
    return afterWriting(p, [&](sqlite3_file* r) { return r->pMethods->xUnlock(r, level); });
}
int gatherFileControl(sqlite3_file* p, int op, void* arg)
{
    return afterWriting(p, [&](sqlite3_file* r) { return r->pMethods->xFileControl(r, op, arg); });
}
int gatherLock(sqlite3_file* p, int level) { return realFile(p)->pMethods->xLock(realFile(p), level); }
int gatherCheckReservedLock(sqlite3_file* p, int* out)
{
    return realFile(p)->pMethods->xCheckReservedLock(realFile(p), out);
}
int gatherSectorSize(sqlite3_file* p) { return realFile(p)->pMethods->xSectorSize(realFile(p)); }
int gatherDeviceCharacteristics(sqlite3_file* p)
{
    return realFile(p)->pMethods->xDeviceCharacteristics(realFile(p));
}

// Version 1: no shared memory and no memory mapping, which a copy written
// without a journal never needs.
const sqlite3_io_methods kGatherMethods = {
    1, gatherClose, gatherRead, gatherWrite, gatherTruncate, gatherSync, gatherFileSize, gatherLock,
    gatherUnlock, gatherCheckReservedLock, gatherFileControl, gatherSectorSize, gatherDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int gatherOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* p, int flags, int* outFlags)
{
    auto* f = reinterpret_cast<GatherFile*>(p);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->buffer = nullptr;
    f->start = 0;
    f->length = 0;
    p->pMethods = nullptr;
    f->buffer = static_cast<char*>(sqlite3_malloc(kGatherBytes));
    if (!f->buffer)
        return SQLITE_NOMEM;
    f->real->pMethods = nullptr;
    const int rc = g_systemVfs->xOpen(g_systemVfs, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A file the system layer left half-open is still closed.
        if (f->real->pMethods)
            f->real->pMethods->xClose(f->real);
        sqlite3_free(f->buffer);
        f->buffer = nullptr;
        return rc;
    }
    p->pMethods = &kGatherMethods;
    return SQLITE_OK;
}

// The layer's name, registered once beside the system layer (never as the
// default, so the working database never goes through it).
const char* gatherVfsName()
{
    static const char* const name = [] () -> const char* {
        static sqlite3_vfs vfs;
        g_systemVfs = sqlite3_vfs_find(nullptr);
        if (!g_systemVfs)
            return nullptr;
        vfs = *g_systemVfs;
        vfs.pNext = nullptr;
        vfs.zName = "uw-gathered-copy";
        // The system layer's file lives right after ours.
        static_assert(sizeof(GatherFile) % alignof(sqlite3_int64) == 0);
        vfs.szOsFile = int(sizeof(GatherFile)) + g_systemVfs->szOsFile;
        vfs.xOpen = gatherOpen;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
    }();
    return name;
}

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

// Copies one schema of the connection into a new file. The copy is written
// under a name of its own and only renamed into place once checked, so it
// needs neither a journal nor a sync after every step: it is synced once,
// whole, before it counts as done.
StepResult copySchema(sqlite3* source, const char* schema, const QString& target, qint64 doneBefore, qint64 total,
                      const RecordFile::BackupProgress& progress)
{
    sqlite3* dest = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(target).absoluteFilePath()).constData(), &dest,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, gatherVfsName())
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
