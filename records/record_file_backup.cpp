#include "records/record_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Pieces of the kernel's copy between two looks at the progress.
constexpr qint64 kCopyStep = 64LL * 1024 * 1024;

// A new owner-only file a copy is written into, closed when it goes.
class CopyTarget {
public:
    explicit CopyTarget(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
    {
    }
    ~CopyTarget() { close(); }
    CopyTarget(const CopyTarget&) = delete;
    CopyTarget& operator=(const CopyTarget&) = delete;
    int fd() const { return m_fd; }
    bool close()
    {
        const bool ok = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

// Copies the whole file behind `from` into `to`, in the kernel (no pass
// through this process's memory), without a sync: the caller syncs it.
// Progress counts bytes.
StepResult copyWholeFile(int from, int to, qint64 doneBefore, qint64 total, const RecordFile::BackupProgress& progress)
{
    struct stat st {};
    if (::fstat(from, &st) != 0 || to < 0)
        return StepResult::Failed;
    loff_t in = 0;
    loff_t out = 0;
    bool kernelCopy = true;
    while (in < st.st_size) {
        const size_t want = size_t(std::min<qint64>(kCopyStep, st.st_size - in));
        ssize_t n = -1;
        if (kernelCopy) {
            n = ::copy_file_range(from, &in, to, &out, want, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                kernelCopy = false; // another file system or an older kernel: copy by hand
                continue;
            }
        } else {
            QByteArray buffer(qsizetype(std::min<size_t>(want, 4 * 1024 * 1024)), Qt::Uninitialized);
            n = ::pread(from, buffer.data(), size_t(buffer.size()), in);
            if (n > 0) {
                qsizetype written = 0;
                while (written < n) {
                    const ssize_t w = ::pwrite(to, buffer.constData() + written, size_t(n - written), out + written);
                    if (w <= 0) {
                        n = -1;
                        break;
                    }
                    written += w;
                }
                if (n > 0) {
                    in += n;
                    out += n;
                }
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return StepResult::Failed; // a write error, or the file shorter than it was
        if (progress && !progress(doneBefore + in, total))
            return StepResult::Stopped;
    }
    return out == st.st_size ? StepResult::Done : StepResult::Failed;
}

// Syncs both written files on a thread of its own while the copy is checked
// (the check reads the copy from memory and costs processor time, the sync
// waits for the disk). The files are closed only after the check has closed
// its connection: closing a handle drops every lock this process holds on
// the file.
RecordFile::BackupOutcome syncWhileChecking(CopyTarget& edb, CopyTarget& edt, const QString& edbPath,
                                            const RecordFile::CopyCheck& checkCopy)
{
    bool synced = false;
    std::thread syncer([&] { synced = ::fsync(edb.fd()) == 0 && ::fsync(edt.fd()) == 0; });
    const bool passed = !checkCopy || checkCopy(edbPath);
    syncer.join();
    const bool closed = edb.close() && edt.close();
    if (!synced || !closed)
        return RecordFile::BackupOutcome::Failed;
    return passed ? RecordFile::BackupOutcome::Done : RecordFile::BackupOutcome::CheckFailed;
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

int RecordFile::copyHandle(int which) const
{
    const QString path = which == 0 ? m_path : dataPathFor(m_path);
    struct stat onDisk {};
    if (::stat(QFile::encodeName(path).constData(), &onDisk) != 0)
        return -1;
    int& handle = m_copyHandles[which];
    struct stat held {};
    if (handle >= 0 && (::fstat(handle, &held) != 0 || held.st_ino != onDisk.st_ino || held.st_dev != onDisk.st_dev)) {
        // The file was replaced (an upgrade moves the data file): this
        // handle is on a file the connection no longer uses.
        ::close(handle);
        handle = -1;
    }
    if (handle < 0)
        handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    return handle;
}

void RecordFile::closeCopyHandles() const
{
    for (int& handle : m_copyHandles) {
        if (handle >= 0)
            ::close(handle);
        handle = -1;
    }
}

qint64 RecordFile::changeCount() const
{
    return m_db ? qint64(sqlite3_total_changes64(m_db)) : 0;
}

QString RecordFile::quickCheck() const
{
    if (!m_db)
        return u"数据库没有打开"_s;
    for (const char* schema : {"main", "edt"}) {
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = QByteArray("PRAGMA ") + schema + ".quick_check(10)";
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(s);
            return why;
        }
        QStringList found;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        if (rc != SQLITE_DONE)
            found << QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(s);
        if (found != QStringList{u"ok"_s})
            return found.join(u"; "_s);
    }
    return {};
}

RecordFile::BackupOutcome RecordFile::backupTo(const QString& edbPath, const BackupProgress& progress,
                                               const CopyCheck& checkCopy) const
{
    const QString edtPath = dataPathFor(edbPath);
    if (m_depth > 0 || sameFile(edbPath, m_path) || sameFile(edtPath, dataPathFor(m_path)))
        return BackupOutcome::Failed;
    // Held exclusively and no transaction open: every change is in the two
    // files and nothing else can write them, so they are copied as they are.
    // A change through this connection while they are copied starts it again.
    if (m_exclusive && sqlite3_get_autocommit(m_db)) {
        const int handles[2] = {copyHandle(0), copyHandle(1)};
        if (handles[0] >= 0 && handles[1] >= 0) {
            struct stat a {}, b {};
            ::fstat(handles[0], &a);
            ::fstat(handles[1], &b);
            const qint64 total = qint64(a.st_size) + qint64(b.st_size);
            for (int attempt = 0; attempt < 3; ++attempt) {
                removeTarget(edbPath);
                const sqlite3_int64 changes = sqlite3_total_changes64(m_db);
                CopyTarget edb(edbPath);
                CopyTarget edt(edtPath);
                StepResult r = copyWholeFile(handles[0], edb.fd(), 0, total, progress);
                if (r == StepResult::Done)
                    r = copyWholeFile(handles[1], edt.fd(), a.st_size, total, progress);
                if (r != StepResult::Done) {
                    edb.close();
                    edt.close();
                    removeTarget(edbPath);
                    return r == StepResult::Stopped ? BackupOutcome::Stopped : BackupOutcome::Failed;
                }
                if (sqlite3_total_changes64(m_db) != changes || !sqlite3_get_autocommit(m_db))
                    continue;
                const BackupOutcome outcome = syncWhileChecking(edb, edt, edbPath, checkCopy);
                if (outcome != BackupOutcome::Done)
                    removeTarget(edbPath);
                return outcome;
            }
            removeTarget(edbPath);
            return BackupOutcome::Failed;
        }
    }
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
        if (sqlite3_total_changes64(m_db) != changes)
            continue;
        if (checkCopy && !checkCopy(edbPath)) {
            removeTarget(edbPath);
            return BackupOutcome::CheckFailed;
        }
        return BackupOutcome::Done;
    }
    removeTarget(edbPath);
    return BackupOutcome::Failed;
}

} // namespace records
