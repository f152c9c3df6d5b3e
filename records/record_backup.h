#pragma once
// Backups of the record database: a checked copy of the open pair in a
// backup folder under a name with the date and time, the daily backup at
// login that keeps the last few, and the restore of a backup to a new place.
//
// A backup is written under a name of its own, opened read-only and counted
// before it takes its final name, so a failed or interrupted backup never
// leaves a half-written pair that looks like a backup. The backup folder may
// not be the open database's own folder, so removing old backups can never
// touch the database in use; a backup is never opened as the working
// database, only a restored copy of it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "records/record_file.h"

namespace records {

// Examination items of the database (year and month items not counted).
int examinationCount(const RecordFile& file);

// "<database name>_备份_yyyyMMdd_HHmmss.edb" for the database at
// databasePath, made at the given moment.
QString backupFileName(const QString& databasePath, const QDateTime& at);

// The backups of that database in the folder, oldest first.
QStringList backupsIn(const QString& folder, const QString& databasePath);

// Whether the database at path is a backup: a file in the backup folder, or
// one named as backups are ("<name>_备份_yyyyMMdd_HHmmss.edb"). Logging in to
// a backup would change it without a word; the login asks first.
bool isBackupPath(const QString& path, const QString& backupFolder);

// Why a backup cannot go to the folder; empty when it can.
QString backupFolderRefusal(const QString& folder, const QString& databasePath);

struct BackupResult {
    enum Status { Done, Stopped, Refused, Failed };
    Status status = Failed;
    QString path;          // the backup's .edb when done
    qint64 bytes = 0;      // both files
    int examinations = 0;  // counted in the copy
    QString message;       // for the user: where and how big, or why not
    bool ok() const { return status == Done; }
};

// Backs up the open pair (file, opened from databasePath) into the folder.
BackupResult backupDatabase(const RecordFile& file, const QString& databasePath, const QString& folder,
                            const QDateTime& now, const RecordFile::BackupProgress& progress = {});

// Removes all but the newest `keep` backups of the database in the folder.
// A file that is the open database (or its data file) is never removed.
// Returns the removed .edb files.
QStringList removeOldBackups(const QString& folder, const QString& databasePath, int keep,
                             const QString& openDatabasePath);

// Whether the folder already holds a backup of that database made on day.
bool hasBackupOfDay(const QString& folder, const QString& databasePath, const QDate& day);

// Copies the backup pair to target (and its .edt), checked to open and to
// hold as many examinations as the backup. Never over the open database nor
// over the backup itself; an existing pair at target is replaced only once
// the copy is complete.
BackupResult restoreBackup(const QString& backupPath, const QString& targetPath, const QString& openDatabasePath,
                           const RecordFile::BackupProgress& progress = {});

} // namespace records
