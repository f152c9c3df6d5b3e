#pragma once
// Thin layers over the system's file layer for the record-file engine: the
// working connection's files, which can read ahead while a backup copies
// them, and the files a backup writes, whose page-sized writes are gathered
// into larger ones. Internal to the record-file engine.

#include <sqlite3.h>

namespace records::detail {

// The layer the working connection opens its files through. It passes every
// call straight to the system layer; only a database file (never a journal)
// on which read-ahead was switched on with kReadAheadControl serves its reads
// from a buffer filled by one large read. Null if it could not be registered.
const char* workingVfsName();

// File control of the working layer: the argument is an int*, nonzero to
// switch read-ahead on for that database file, zero to switch it off and free
// the buffer. Only for a reader that holds the file's lock throughout (the
// buffer is dropped whenever the file is written, truncated, synced or
// unlocked, so the connection's own changes are always read back).
constexpr int kReadAheadControl = 0x5577a001;

// Bytes read at once while read-ahead is on.
constexpr int kReadAheadBytes = 2 * 1024 * 1024;

// The layer a backup writes its copy through. Null if it could not be
// registered.
const char* gatheredCopyVfsName();

} // namespace records::detail
