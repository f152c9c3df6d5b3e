#include "records/record_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Compiled in from the header alone: nothing to link.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "records/record_check.h"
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

// Pieces compared at once; each has its own fingerprint, so reading back
// can be shared between threads. Read into a buffer that stays in the
// processor's cache: reading through a mapping costs several times more
// processor time on this kind of machine (a fault per page).
constexpr qint64 kPieceBytes = 1024 * 1024;

// A fingerprint of a piece: XXH3, as fast as the memory can be read, and
// made for telling changed bytes apart (not for adversaries).
quint64 fingerprint(const char* data, size_t length) { return XXH3_64bits(data, length); }

bool readWhole(int fd, char* data, size_t length, qint64 at);

// Fingerprints of the pieces of the first `size` bytes behind a handle (the
// pages come from the kernel's cache where the copy just put them, or from
// the disk); every stride-th piece from `first`, the others left 0. Empty
// when a piece could not be read whole.
std::vector<quint64> fingerprints(int fd, qint64 size, int stride = 1, int first = 0)
{
    const qint64 pieces = (size + kPieceBytes - 1) / kPieceBytes;
    std::vector<quint64> out(size_t(pieces), 0);
    std::vector<char> buffer(static_cast<size_t>(kPieceBytes));
    for (qint64 k = first; k < pieces; k += stride) {
        const qint64 at = k * kPieceBytes;
        const size_t length = size_t(std::min(kPieceBytes, size - at));
        if (!readWhole(fd, buffer.data(), length, at))
            return {};
        out[size_t(k)] = fingerprint(buffer.data(), length);
    }
    return out;
}

// Bytes handed to the kernel's copy at once, and copied between two looks at
// the progress (a few milliseconds). Much smaller calls cost the kernel
// several times more per byte (measured: 1 MB calls took three times as long
// as 16 MB calls for the same 3.5 GB).
constexpr qint64 kCopyBytes = 16 * kPieceBytes;

// Reads length bytes at `at` whole into data.
bool readWhole(int fd, char* data, size_t length, qint64 at)
{
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, data + got, length - got, at + qint64(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

qint64 physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : std::numeric_limits<qint64>::max();
}

// Fingerprints the pieces of a file as they are copied, on a thread of its
// own that follows the copy (each piece is read again while the kernel's
// cache still holds it), so the copy itself does not wait for it.
class TrailingPrints {
public:
    TrailingPrints(int fd, qint64 size, std::vector<quint64>& prints, bool dropCopied)
        : m_pieces((size + kPieceBytes - 1) / kPieceBytes)
    {
        prints.assign(size_t(m_pieces), 0);
        m_thread = std::thread([this, fd, size, &prints, dropCopied] {
            std::vector<char> buffer(static_cast<size_t>(kPieceBytes));
            for (qint64 k = 0; k < m_pieces; ++k) {
                {
                    std::unique_lock lock(m_mutex);
                    m_moved.wait(lock, [&] { return m_copied > k || m_stopped; });
                    if (m_copied <= k)
                        return;
                }
                const qint64 at = k * kPieceBytes;
                const size_t length = size_t(std::min(kPieceBytes, size - at));
                if (!readWhole(fd, buffer.data(), length, at)) {
                    m_failed = true;
                    return;
                }
                prints[size_t(k)] = fingerprint(buffer.data(), length);
                // A data file larger than the memory would otherwise push the
                // copy's first pages out of the kernel's cache before they
                // are read back; its pieces are not wanted there again soon.
                if (dropCopied)
                    ::posix_fadvise(fd, at, off_t(length), POSIX_FADV_DONTNEED);
            }
        });
    }
    ~TrailingPrints() { finish(); }
    TrailingPrints(const TrailingPrints&) = delete;
    TrailingPrints& operator=(const TrailingPrints&) = delete;

    // Pieces before `pieces` are copied.
    void copied(qint64 pieces)
    {
        {
            std::lock_guard lock(m_mutex);
            m_copied = pieces;
        }
        m_moved.notify_one();
    }
    // Waits for the pieces copied so far; true when every piece of the
    // file was fingerprinted.
    bool finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_moved.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return !m_failed && m_copied == m_pieces;
    }

private:
    const qint64 m_pieces;
    std::mutex m_mutex;
    std::condition_variable m_moved;
    qint64 m_copied = 0;
    bool m_stopped = false;
    std::atomic<bool> m_failed{false};
    std::thread m_thread;
};

// Starts writing the bytes just copied to the disk without waiting for it,
// so the disk is busy while the rest is copied and the sync at the end has
// little left to do (a copy followed by one sync leaves the disk idle until
// the kernel's own write-back begins, gigabytes later).
void startWriting(int fd, qint64 at, qint64 length)
{
#ifdef __linux__
    ::sync_file_range(fd, at, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)at;
    (void)length;
#endif
}

// Copies the first `size` bytes of the file behind `from` into `to`, in the
// kernel (no pass through this process's memory), and starts writing each
// part to the disk as soon as it is copied; the caller syncs it. Each
// piece's fingerprint is taken from the source just after it is copied;
// with dropCopied, a file larger than a quarter of the memory leaves the
// cache piece by piece. Progress counts bytes.
StepResult copyWholeFile(int from, int to, qint64 size, qint64 doneBefore, qint64 total,
                         const RecordFile::BackupProgress& progress, std::vector<quint64>& prints, bool dropCopied)
{
    if (to < 0)
        return StepResult::Failed;
    TrailingPrints trail(from, size, prints, dropCopied && size > physicalMemory() / 4);
    std::vector<char> buffer;
    bool kernelCopy = true;
    for (qint64 at = 0; at < size; at += kCopyBytes) {
        const size_t length = size_t(std::min(kCopyBytes, size - at));
        size_t copied = 0;
        while (kernelCopy && copied < length) {
            loff_t in = at + qint64(copied);
            loff_t out = in;
            const ssize_t n = ::copy_file_range(from, &in, to, &out, length - copied, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
                kernelCopy = false; // another file system or an older kernel: copied by hand
            else if (n <= 0)
                return StepResult::Failed; // a write error, or the file shorter than it was
            else
                copied += size_t(n);
        }
        if (copied < length) {
            buffer.resize(static_cast<size_t>(kCopyBytes));
            if (!readWhole(from, buffer.data() + copied, length - copied, at + qint64(copied)))
                return StepResult::Failed;
            for (size_t written = copied; written < length;) {
                const ssize_t w = ::pwrite(to, buffer.data() + written, length - written, at + qint64(written));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return StepResult::Failed;
                written += size_t(w);
            }
        }
        startWriting(to, at, qint64(length));
        const qint64 end = at + qint64(length);
        trail.copied(end == size ? (size + kPieceBytes - 1) / kPieceBytes : end / kPieceBytes);
        if (progress && !progress(doneBefore + end, total))
            return StepResult::Stopped;
    }
    return trail.finish() ? StepResult::Done : StepResult::Failed;
}

// ---------------------------------------------------------------------------
// Checking a copy made as files.
//
// The copy is proven whole by reading it back and comparing it, piece by
// piece, with the source as it was read while the copy was made (nothing can
// write the source meanwhile: the pair is held exclusively and a change
// through this connection starts the copy again). That catches every spoilt
// byte, pictures included, where SQLite's quick check of the copy sees only
// damage to the pages' structure. The source itself is quick-checked while
// it is copied (unless such a check passed within the last day), so damage
// already in the working pair is never saved as a backup; the copy, equal
// to it byte for byte, needs no check of its own. The copy is read back from
// the kernel's cache, which is what the sync writes to the disk; a failed
// write there is reported by the sync.

// A read-only file layer over a handle this process already holds on a
// database file, for checking the working pair without a lock. The handle is
// never closed: closing any handle on a file drops every lock this process
// holds on it. Pages are read with pread, not mapped (cheaper here, and
// SQLite alone maps at most 2 GB). The size is the one at opening: the files
// of a pair only grow, and a change while the check reads voids its answer.
struct HeldFile {
    sqlite3_file base;
    int fd;
    sqlite3_int64 size;
};

int heldClose(sqlite3_file*) { return SQLITE_OK; }

int heldRead(sqlite3_file* p, void* data, int amount, sqlite3_int64 offset)
{
    auto* f = reinterpret_cast<HeldFile*>(p);
    const sqlite3_int64 wanted = std::clamp<sqlite3_int64>(f->size - offset, 0, amount);
    sqlite3_int64 got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(f->fd, static_cast<char*>(data) + got, size_t(wanted - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SQLITE_IOERR_READ;
        if (n == 0)
            break;
        got += n;
    }
    if (got == amount)
        return SQLITE_OK;
    std::memset(static_cast<char*>(data) + got, 0, size_t(amount - got));
    return SQLITE_IOERR_SHORT_READ;
}

int heldReadOnly(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int heldTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int heldSync(sqlite3_file*, int) { return SQLITE_OK; }
int heldFileSize(sqlite3_file* p, sqlite3_int64* size)
{
    *size = reinterpret_cast<HeldFile*>(p)->size;
    return SQLITE_OK;
}
int heldLock(sqlite3_file*, int) { return SQLITE_OK; }
int heldCheckReservedLock(sqlite3_file*, int* out)
{
    *out = 0;
    return SQLITE_OK;
}
int heldFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int heldSectorSize(sqlite3_file*) { return 4096; }
int heldDeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_IMMUTABLE; }
int heldShmMap(sqlite3_file*, int, int, int, void volatile**) { return SQLITE_IOERR_SHMMAP; }
int heldShmLock(sqlite3_file*, int, int, int) { return SQLITE_IOERR_SHMLOCK; }
void heldShmBarrier(sqlite3_file*) {}
int heldShmUnmap(sqlite3_file*, int) { return SQLITE_OK; }

const sqlite3_io_methods kHeldMethods = {
    2, heldClose, heldRead, heldReadOnly, heldTruncate, heldSync, heldFileSize, heldLock, heldLock,
    heldCheckReservedLock, heldFileControl, heldSectorSize, heldDeviceCharacteristics, heldShmMap, heldShmLock,
    heldShmBarrier, heldShmUnmap, nullptr, nullptr,
};

sqlite3_vfs* systemVfs() { return sqlite3_vfs_find(nullptr); }

// The database file comes from the handle named in the name's "handle"
// parameter; anything else SQLite opens (a temporary file for sorting)
// goes to the system layer.
int heldOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* p, int flags, int* outFlags)
{
    if (!(flags & SQLITE_OPEN_MAIN_DB))
        return systemVfs()->xOpen(systemVfs(), name, p, flags, outFlags);
    auto* f = reinterpret_cast<HeldFile*>(p);
    f->base.pMethods = nullptr;
    const sqlite3_int64 fd = sqlite3_uri_int64(name, "handle", -1);
    struct stat st {};
    if (fd < 0 || ::fstat(int(fd), &st) != 0 || st.st_size <= 0)
        return SQLITE_CANTOPEN;
    f->fd = int(fd);
    f->size = st.st_size;
    f->base.pMethods = &kHeldMethods;
    if (outFlags)
        *outFlags = SQLITE_OPEN_READONLY;
    return SQLITE_OK;
}

int heldDelete(sqlite3_vfs*, const char* name, int syncDir) { return systemVfs()->xDelete(systemVfs(), name, syncDir); }
int heldAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return systemVfs()->xAccess(systemVfs(), name, flags, out);
}
int heldFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return systemVfs()->xFullPathname(systemVfs(), name, n, out);
}
int heldRandomness(sqlite3_vfs*, int n, char* out) { return systemVfs()->xRandomness(systemVfs(), n, out); }
int heldSleep(sqlite3_vfs*, int micro) { return systemVfs()->xSleep(systemVfs(), micro); }
int heldCurrentTime(sqlite3_vfs*, double* out) { return systemVfs()->xCurrentTime(systemVfs(), out); }
int heldLastError(sqlite3_vfs*, int n, char* out) { return systemVfs()->xGetLastError(systemVfs(), n, out); }

const char* heldVfsName()
{
    static const char* const name = [] {
        static sqlite3_vfs vfs {};
        vfs.iVersion = 1;
        vfs.szOsFile = std::max<int>(int(sizeof(HeldFile)), systemVfs()->szOsFile);
        vfs.mxPathname = systemVfs()->mxPathname;
        vfs.zName = "uw-held-readonly";
        vfs.xOpen = heldOpen;
        vfs.xDelete = heldDelete;
        vfs.xAccess = heldAccess;
        vfs.xFullPathname = heldFullPathname;
        vfs.xRandomness = heldRandomness;
        vfs.xSleep = heldSleep;
        vfs.xCurrentTime = heldCurrentTime;
        vfs.xGetLastError = heldLastError;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
    }();
    return name;
}

// SQLite's quick check of one file of the working pair through the handle
// held on it. Empty when it passes; otherwise what it found. running is
// told the connection while the check reads (and null after), so that it
// can be interrupted; it returns false when the check is no longer wanted.
QString quickCheckHeld(const QString& path, int fd, const std::function<bool(sqlite3*)>& running)
{
    const char* vfs = heldVfsName();
    if (!vfs)
        return u"无法检查"_s;
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(u"mode=ro&immutable=1&handle=%1"_s.arg(fd));
    sqlite3* db = nullptr;
    QString found;
    if (sqlite3_open_v2(url.toEncoded().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs) != SQLITE_OK) {
        found = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"无法打开"_s;
    } else if (!running(db)) {
        found = u"已停止"_s;
    } else {
        found = quickCheck(db, "main");
        running(nullptr);
    }
    sqlite3_close_v2(db);
    return found;
}

// The source's pages quick-checked while it is copied, each file on a
// thread of its own, unless a check of the pair passed within the last day.
// A background check under way is waited for first: its answer comes sooner
// than a second check's would.
class SourceCheck {
public:
    SourceCheck(const RecordFile& file, const int handles[2])
    {
        const QString paths[2] = {file.path(), RecordFile::dataPathFor(file.path())};
        for (int i = 0; i < 2; ++i) {
            m_threads.emplace_back([this, &file, i, path = paths[i], fd = handles[i]] {
                while (file.checkRunning() && !file.foundSoundRecently() && !m_stopped)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (file.foundSoundRecently() || m_stopped)
                    return;
                m_found[i] = quickCheckHeld(path, fd, [this, i](sqlite3* db) {
                    std::lock_guard lock(m_mutex);
                    m_dbs[i] = db;
                    return !m_stopped;
                });
                m_ran[i] = true;
            });
        }
    }
    ~SourceCheck() { wait(); }
    SourceCheck(const SourceCheck&) = delete;
    SourceCheck& operator=(const SourceCheck&) = delete;

    // Ends the check at once: the copy was stopped, failed or has to start
    // again. Its answer is void.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
            for (sqlite3* db : m_dbs) {
                if (db)
                    sqlite3_interrupt(db);
            }
        }
        wait();
    }

    void wait()
    {
        for (std::thread& t : m_threads) {
            if (t.joinable())
                t.join();
        }
    }
    // After wait(): whether this check read both files' pages, and whether
    // they passed (or needed no check).
    bool checked() const { return m_ran[0] && m_ran[1]; }
    bool sound() const { return m_found[0].isEmpty() && m_found[1].isEmpty(); }

private:
    QString m_found[2];
    bool m_ran[2] = {false, false};
    std::mutex m_mutex;
    sqlite3* m_dbs[2] = {nullptr, nullptr};
    std::atomic<bool> m_stopped{false};
    std::vector<std::thread> m_threads;
};

// Syncs both written files on a thread of its own while the copy is read
// back on two more and compared with the source (reading costs processor
// time, the sync waits for the disk), and meanwhile lets the caller count the
// copy; then waits for the source's own check. The written files are closed
// only after that count has closed its connection: closing a handle drops
// every lock this process holds on the file.
RecordFile::BackupOutcome syncWhileComparing(CopyTarget& edb, CopyTarget& edt, const qint64 sizes[2],
                                             const std::vector<quint64> sourcePrints[2], SourceCheck& source,
                                             const QString& edbPath,
                                             const RecordFile::CopyCheck& checkCopy)
{
    bool synced = false;
    std::thread syncer([&] { synced = ::fsync(edb.fd()) == 0 && ::fsync(edt.fd()) == 0; });
    // Read back through handles of their own: the written handles are
    // write-only.
    const QString paths[2] = {edbPath, RecordFile::dataPathFor(edbPath)};
    int readers[2] = {-1, -1};
    bool sizesRight = true;
    for (int i = 0; i < 2; ++i) {
        readers[i] = ::open(QFile::encodeName(paths[i]).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        sizesRight = sizesRight && readers[i] >= 0 && ::fstat(readers[i], &st) == 0 && st.st_size == sizes[i];
    }
    std::vector<quint64> halves[2][2]; // [thread][file]
    std::vector<std::thread> readingBack;
    if (sizesRight) {
        for (int t = 0; t < 2; ++t) {
            readingBack.emplace_back([&, t] {
                for (int i = 0; i < 2; ++i)
                    halves[t][i] = fingerprints(readers[i], sizes[i], 2, t);
            });
        }
    }
    const bool counted = sizesRight && (!checkCopy || checkCopy(edbPath, true));
    for (std::thread& t : readingBack)
        t.join();
    for (int fd : readers) {
        if (fd >= 0)
            ::close(fd);
    }
    source.wait();
    bool same = counted;
    for (int i = 0; i < 2 && same; ++i) {
        std::vector<quint64> copy = halves[0][i];
        same = copy.size() == halves[1][i].size();
        for (size_t k = 1; same && k < copy.size(); k += 2)
            copy[k] = halves[1][i][k];
        same = same && copy == sourcePrints[i];
    }
    const bool passed = same && source.sound();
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

namespace {

// How long a passed quick check of the working pair is trusted.
constexpr qint64 kSoundForMs = 24LL * 3600 * 1000;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void RecordFile::noteFoundSound() const { m_foundSoundAt = std::max<qint64>(1, steadyMs()); }

bool RecordFile::foundSoundRecently() const
{
    const qint64 at = m_foundSoundAt;
    return at > 0 && steadyMs() - at < kSoundForMs;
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
        if (const QString found = records::quickCheck(m_db, schema); !found.isEmpty())
            return found;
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
            for (int attempt = 0; attempt < 3; ++attempt) {
                removeTarget(edbPath);
                const sqlite3_int64 changes = sqlite3_total_changes64(m_db);
                struct stat a {}, b {};
                ::fstat(handles[0], &a);
                ::fstat(handles[1], &b);
                const qint64 total = qint64(a.st_size) + qint64(b.st_size);
                const qint64 sizes[2] = {qint64(a.st_size), qint64(b.st_size)};
                // The source is fingerprinted piece by piece as it is copied and,
                // unless found sound recently, quick-checked meanwhile.
                SourceCheck source(*this, handles);
                CopyTarget edb(edbPath);
                CopyTarget edt(edtPath);
                std::vector<quint64> prints[2];
                // Pieces copied may leave the cache only when no check of the
                // pages is to read them again.
                const bool dropCopied = foundSoundRecently() && !checkRunning();
                StepResult r =
                    copyWholeFile(handles[0], edb.fd(), sizes[0], 0, total, progress, prints[0], dropCopied);
                if (r == StepResult::Done)
                    r = copyWholeFile(handles[1], edt.fd(), sizes[1], sizes[0], total, progress, prints[1], dropCopied);
                if (r != StepResult::Done) {
                    source.stop();
                    edb.close();
                    edt.close();
                    removeTarget(edbPath);
                    return r == StepResult::Stopped ? BackupOutcome::Stopped : BackupOutcome::Failed;
                }
                if (sqlite3_total_changes64(m_db) != changes || !sqlite3_get_autocommit(m_db)) {
                    source.stop();
                    continue;
                }
                const BackupOutcome outcome = syncWhileComparing(edb, edt, sizes, prints, source, edbPath, checkCopy);
                // A change while the source was still being checked makes
                // its answer void.
                if (sqlite3_total_changes64(m_db) != changes)
                    continue;
                if (source.checked() && source.sound())
                    noteFoundSound();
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
        if (checkCopy && !checkCopy(edbPath, false)) {
            removeTarget(edbPath);
            return BackupOutcome::CheckFailed;
        }
        return BackupOutcome::Done;
    }
    removeTarget(edbPath);
    return BackupOutcome::Failed;
}

} // namespace records
