#include "records/record_file_layers.h"

#include <algorithm>
#include <cstring>

namespace records::detail {

namespace {

// ---------------------------------------------------------------------------
// What both layers share: our file in front, the system layer's file right
// after it, and the calls that always go straight through.

struct LayerFile {
    sqlite3_file base;
    sqlite3_file* real;
    // Gathered writes or read-ahead, [start, start + length) of the file;
    // the read-ahead buffer exists only while read-ahead is on.
    char* buffer;
    sqlite3_int64 start;
    int length;
};

sqlite3_vfs* g_systemVfs = nullptr;

LayerFile* layer(sqlite3_file* p) { return reinterpret_cast<LayerFile*>(p); }
sqlite3_file* realFile(sqlite3_file* p) { return layer(p)->real; }

int passLock(sqlite3_file* p, int level) { return realFile(p)->pMethods->xLock(realFile(p), level); }
int passCheckReservedLock(sqlite3_file* p, int* out)
{
    return realFile(p)->pMethods->xCheckReservedLock(realFile(p), out);
}
int passFileSize(sqlite3_file* p, sqlite3_int64* size) { return realFile(p)->pMethods->xFileSize(realFile(p), size); }
int passSectorSize(sqlite3_file* p) { return realFile(p)->pMethods->xSectorSize(realFile(p)); }
int passDeviceCharacteristics(sqlite3_file* p) { return realFile(p)->pMethods->xDeviceCharacteristics(realFile(p)); }
int passShmMap(sqlite3_file* p, int region, int size, int extend, void volatile** out)
{
    return realFile(p)->pMethods->xShmMap(realFile(p), region, size, extend, out);
}
int passShmLock(sqlite3_file* p, int offset, int n, int flags)
{
    return realFile(p)->pMethods->xShmLock(realFile(p), offset, n, flags);
}
void passShmBarrier(sqlite3_file* p) { realFile(p)->pMethods->xShmBarrier(realFile(p)); }
int passShmUnmap(sqlite3_file* p, int deleteFlag) { return realFile(p)->pMethods->xShmUnmap(realFile(p), deleteFlag); }
int passFetch(sqlite3_file* p, sqlite3_int64 offset, int amount, void** out)
{
    return realFile(p)->pMethods->xFetch(realFile(p), offset, amount, out);
}
int passUnfetch(sqlite3_file* p, sqlite3_int64 offset, void* page)
{
    return realFile(p)->pMethods->xUnfetch(realFile(p), offset, page);
}

// Opens the system layer's file behind ours, with a buffer of bufferBytes
// (none if 0). On failure nothing stays open or allocated and our file has no
// methods, so SQLite does not close it.
int openBelow(sqlite3_file* p, sqlite3_filename name, int flags, int* outFlags, int bufferBytes)
{
    LayerFile* f = layer(p);
    p->pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->buffer = nullptr;
    f->start = 0;
    f->length = 0;
    if (bufferBytes > 0) {
        f->buffer = static_cast<char*>(sqlite3_malloc(bufferBytes));
        if (!f->buffer)
            return SQLITE_NOMEM;
    }
    f->real->pMethods = nullptr;
    const int rc = g_systemVfs->xOpen(g_systemVfs, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A file the system layer left half-open is still closed.
        if (f->real->pMethods)
            f->real->pMethods->xClose(f->real);
        sqlite3_free(f->buffer);
        f->buffer = nullptr;
    }
    return rc;
}

int closeBelow(LayerFile* f, int rc)
{
    const int closed = f->real->pMethods->xClose(f->real);
    sqlite3_free(f->buffer);
    f->buffer = nullptr;
    return rc != SQLITE_OK ? rc : closed;
}

// ---------------------------------------------------------------------------
// The working connection's files. Read-ahead serves a backup, which reads
// every page of a database in order: one system call per page made it twice
// as slow as copying the files. Switched on only around such a copy, by a
// reader that holds the lock, and dropped at anything that could change what
// the file holds, so the buffer never serves a page older than the file.

void dropReadAhead(sqlite3_file* p) { layer(p)->length = 0; }

int workingClose(sqlite3_file* p) { return closeBelow(layer(p), SQLITE_OK); }

int workingRead(sqlite3_file* p, void* data, int amount, sqlite3_int64 offset)
{
    LayerFile* f = layer(p);
    sqlite3_file* r = f->real;
    if (f->buffer) {
        auto held = [&] { return offset >= f->start && offset + amount <= f->start + f->length; };
        if (!held()) {
            // One large read from here on, but never past the end of the file:
            // a short read is the caller's to see, not ours to hide.
            f->length = 0;
            sqlite3_int64 size = 0;
            if (r->pMethods->xFileSize(r, &size) == SQLITE_OK) {
                const sqlite3_int64 n = std::min<sqlite3_int64>(kReadAheadBytes, size - offset);
                if (n >= amount && r->pMethods->xRead(r, f->buffer, int(n), offset) == SQLITE_OK) {
                    f->start = offset;
                    f->length = int(n);
                }
            }
        }
        if (held()) {
            std::memcpy(data, f->buffer + (offset - f->start), size_t(amount));
            return SQLITE_OK;
        }
    }
    return r->pMethods->xRead(r, data, amount, offset);
}

int workingWrite(sqlite3_file* p, const void* data, int amount, sqlite3_int64 offset)
{
    dropReadAhead(p);
    return realFile(p)->pMethods->xWrite(realFile(p), data, amount, offset);
}
int workingTruncate(sqlite3_file* p, sqlite3_int64 size)
{
    dropReadAhead(p);
    return realFile(p)->pMethods->xTruncate(realFile(p), size);
}
int workingSync(sqlite3_file* p, int flags)
{
    dropReadAhead(p);
    return realFile(p)->pMethods->xSync(realFile(p), flags);
}
int workingUnlock(sqlite3_file* p, int level)
{
    // Below the level held another process may write the file.
    dropReadAhead(p);
    return realFile(p)->pMethods->xUnlock(realFile(p), level);
}
int workingFileControl(sqlite3_file* p, int op, void* arg)
{
    LayerFile* f = layer(p);
    if (op == kReadAheadControl) {
        f->length = 0;
        if (*static_cast<int*>(arg) == 0) {
            sqlite3_free(f->buffer);
            f->buffer = nullptr;
        } else if (!f->buffer) {
            f->buffer = static_cast<char*>(sqlite3_malloc(kReadAheadBytes));
            if (!f->buffer)
                return SQLITE_NOMEM;
        }
        return SQLITE_OK;
    }
    // Size hints, chunk sizes and the like may change the file.
    dropReadAhead(p);
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

const sqlite3_io_methods kWorkingMethods = {
    3, workingClose, workingRead, workingWrite, workingTruncate, workingSync, passFileSize, passLock,
    workingUnlock, passCheckReservedLock, workingFileControl, passSectorSize, passDeviceCharacteristics,
    passShmMap, passShmLock, passShmBarrier, passShmUnmap, passFetch, passUnfetch,
};
// Over a system layer without shared memory or memory mapping.
const sqlite3_io_methods kWorkingMethodsV1 = {
    1, workingClose, workingRead, workingWrite, workingTruncate, workingSync, passFileSize, passLock,
    workingUnlock, passCheckReservedLock, workingFileControl, passSectorSize, passDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int workingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* p, int flags, int* outFlags)
{
    // Journals, temporary files and the rest are the system layer's own
    // files, opened in our place with their own methods.
    if (!(flags & SQLITE_OPEN_MAIN_DB))
        return g_systemVfs->xOpen(g_systemVfs, name, p, flags, outFlags);
    const int rc = openBelow(p, name, flags, outFlags, 0);
    if (rc == SQLITE_OK)
        p->pMethods = layer(p)->real->pMethods->iVersion >= 3 ? &kWorkingMethods : &kWorkingMethodsV1;
    return rc;
}

// ---------------------------------------------------------------------------
// The copy's own files gather the page-sized writes of a backup into larger
// ones: a backup writes every page of the database in order, and one system
// call per page made it several times slower than copying the files.
// Anything other than a write that continues the gathered run (a read, a
// sync, a size question, a lock change, a truncation, a close) first writes
// out what was gathered, and a failure to write it is returned to SQLite at
// that point, so a full disk still fails the copy.

// Writes of the system layer stay below 128 KB.
constexpr int kGatherBytes = 64 * 1024;

int writeGathered(LayerFile* f)
{
    if (f->length == 0)
        return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, f->buffer, f->length, f->start);
    f->length = 0;
    return rc;
}

int gatherClose(sqlite3_file* p) { return closeBelow(layer(p), writeGathered(layer(p))); }

int gatherWrite(sqlite3_file* p, const void* data, int amount, sqlite3_int64 offset)
{
    LayerFile* f = layer(p);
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
    if (const int rc = writeGathered(layer(p)); rc != SQLITE_OK)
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

// Version 1: no shared memory and no memory mapping, which a copy written
// without a journal never needs.
const sqlite3_io_methods kGatherMethods = {
    1, gatherClose, gatherRead, gatherWrite, gatherTruncate, gatherSync, gatherFileSize, passLock,
    gatherUnlock, passCheckReservedLock, gatherFileControl, passSectorSize, passDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int gatherOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* p, int flags, int* outFlags)
{
    const int rc = openBelow(p, name, flags, outFlags, kGatherBytes);
    if (rc == SQLITE_OK)
        p->pMethods = &kGatherMethods;
    return rc;
}

// ---------------------------------------------------------------------------
// Both layers are registered once beside the system layer, never as the
// default.

struct Layers {
    const char* working = nullptr;
    const char* gatheredCopy = nullptr;
};

const char* registerLayer(sqlite3_vfs& vfs, const char* name,
                          int (*open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*))
{
    vfs = *g_systemVfs;
    vfs.pNext = nullptr;
    vfs.zName = name;
    static_assert(sizeof(LayerFile) % alignof(sqlite3_int64) == 0);
    vfs.szOsFile = int(sizeof(LayerFile)) + g_systemVfs->szOsFile;
    vfs.xOpen = open;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
}

const Layers& layers()
{
    static const Layers registered = [] {
        static sqlite3_vfs working, gatheredCopy;
        Layers l;
        g_systemVfs = sqlite3_vfs_find(nullptr);
        if (!g_systemVfs)
            return l;
        l.working = registerLayer(working, "uw-working", workingOpen);
        l.gatheredCopy = registerLayer(gatheredCopy, "uw-gathered-copy", gatherOpen);
        return l;
    }();
    return registered;
}

} // namespace

const char* workingVfsName() { return layers().working; }
const char* gatheredCopyVfsName() { return layers().gatheredCopy; }

} // namespace records::detail
