#pragma once
// Moving a room's history to the department server: every examination of a
// file pair, picture included, each in its own transaction by UUID. An
// examination already queued for upload keeps its queue's UUID; any other
// gets the one the queue would give it (uploadUuid), so a migration stopped
// half way and started again (or run twice, or after the queue uploaded
// the history) stores nothing twice.
// The migrated examinations are marked uploaded in the pair's upload table,
// so the record page shows them as "已上传".

#include <QString>

#include <functional>

#include "department/server_settings.h"
#include "department/server_store.h"

namespace records {
class RecordFile;
}

namespace department {

struct MigrationCounts {
    int local = 0;        // examinations in the pair
    int stored = 0;       // newly stored on the server by this run
    int alreadyThere = 0; // found there from an earlier run or upload
    qlonglong serverRoom = 0;  // the server's examinations of this room afterwards (deleted ones too)
    qlonglong serverTotal = 0; // the server's examinations of every room
};

struct MigrationResult {
    ServerError error; // the first failure; the examinations before it are stored
    MigrationCounts counts;
    bool stopped = false;
    bool ok() const { return error.ok() && !stopped; }
};

// progress(done, total) after each examination; returning false stops
// (what was stored stays stored). The pair must be open exclusively; the
// connection is opened here.
MigrationResult migrateFilePair(records::RecordFile& file, const ServerSettings& settings,
                                const std::function<bool(int done, int total)>& progress = {});

} // namespace department
