#include "records/record_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/atomic_file.h"
#include "records/record_check.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

QString backupMark() { return u"_备份_"_s; }

// Where a backup is written before it is checked: a temporary name of the
// kind every file of ours is written under, found and removed when a killed
// backup left it.
QString unfinishedPath(const QString& finalPath)
{
    return app::atomic_file::temporaryPathFor(finalPath, u".edb"_s);
}

// What killed backups of this database left in the folder: temporary pairs
// of ours whose program has ended, and the "_未完成" pairs earlier versions
// wrote.
void removeLeftovers(const QString& folder, const QString& databasePath)
{
    app::atomic_file::removeStaleTemporaries(folder);
    const QRegularExpression older(u"^"_s
                                   + QRegularExpression::escape(QFileInfo(databasePath).completeBaseName() + backupMark())
                                   + u"\\d{8}_\\d{6}_未完成\\.ed[bt]$"_s);
    const QDir dir(folder);
    for (const QString& name : dir.entryList({u"*_未完成.ed?"_s}, QDir::Files)) {
        if (older.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

QString canonicalFolder(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

bool samePath(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void removePair(const QString& edbPath)
{
    QFile::remove(edbPath);
    QFile::remove(RecordFile::dataPathFor(edbPath));
}

qint64 pairSize(const QString& edbPath)
{
    return QFileInfo(edbPath).size() + QFileInfo(RecordFile::dataPathFor(edbPath)).size();
}

QString sizeText(qint64 bytes)
{
    if (bytes >= 1024LL * 1024 * 1024)
        return u"%1 GB"_s.arg(double(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 2);
    if (bytes >= 1024LL * 1024)
        return u"%1 MB"_s.arg(double(bytes) / (1024.0 * 1024), 0, 'f', 1);
    return u"%1 KB"_s.arg((bytes + 1023) / 1024);
}

// Renames the data file first: an .edb under the final name is only ever
// there with its data file beside it.
bool renamePair(const QString& from, const QString& to)
{
    const QString fromData = RecordFile::dataPathFor(from);
    const QString toData = RecordFile::dataPathFor(to);
    removePair(to);
    if (!QFile::rename(fromData, toData))
        return false;
    if (!QFile::rename(from, to)) {
        QFile::rename(toData, fromData);
        return false;
    }
    app::atomic_file::syncFolder(QFileInfo(to).absolutePath());
    return true;
}

// Opens the copy read-only, checks both files page by page (unless the copy
// was found equal to a source that passed that check) and counts it.
bool checkCopy(const QString& edbPath, bool comparedWithSource, int examinations, int records)
{
    // Owner-only, whichever way the copy was made.
    QFile::setPermissions(edbPath, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(RecordFile::dataPathFor(edbPath), QFile::ReadOwner | QFile::WriteOwner);
    if (!comparedWithSource && !quickCheckCopy(edbPath).isEmpty())
        return false;
    const auto copy = RecordFile::open(edbPath, RecordFile::Sharing::ReadOnly);
    return copy && copy->count() == records && examinationCount(*copy) == examinations;
}

QString damagedSourceText(const QString& found)
{
    return u"没有备份：正在使用的数据库已损坏（SQLite检查发现：%1），损坏的数据不能当作备份保存，已有的备份都原样保留。\n"
           u"请先从最新的完好备份恢复（备份页的“恢复备份”），恢复前不要再删除旧备份。"_s
        .arg(found.left(200));
}

BackupResult failure(BackupResult::Status status, const QString& message)
{
    BackupResult r;
    r.status = status;
    r.message = message;
    return r;
}

QString failureReason(const QString& folder)
{
    const QFileInfo fi(folder);
    if (!fi.isWritable())
        return u"文件夹不可写入。"_s;
    return u"磁盘空间可能不足，或文件夹不可写入。"_s;
}

// Renames a checked copy to its final name. doneText takes the path, the
// number of examinations and the size.
BackupResult putInPlace(const QString& partial, const QString& target, int examinations, const QString& doneText,
                        const QString& failedText)
{
    if (!renamePair(partial, target)) {
        removePair(partial);
        return failure(BackupResult::Failed, failedText);
    }
    BackupResult r;
    r.status = BackupResult::Done;
    r.path = target;
    r.bytes = pairSize(target);
    r.examinations = examinations;
    r.message = doneText.arg(QDir::toNativeSeparators(target)).arg(examinations).arg(sizeText(r.bytes));
    return r;
}

} // namespace

int examinationCount(const RecordFile& file)
{
    return file.count(Field(fieldname::icon()) < FolderClosedIcon);
}

QString backupFileName(const QString& databasePath, const QDateTime& at)
{
    return QFileInfo(databasePath).completeBaseName() + backupMark() + at.toString(u"yyyyMMdd_HHmmss"_s) + u".edb"_s;
}

QStringList backupsIn(const QString& folder, const QString& databasePath)
{
    const QRegularExpression pattern(
        u"^"_s + QRegularExpression::escape(QFileInfo(databasePath).completeBaseName() + backupMark())
        + u"\\d{8}_\\d{6}\\.edb$"_s);
    QStringList out;
    const QDir dir(folder);
    // The stamp in the name sorts by time.
    for (const QString& name : dir.entryList({u"*.edb"_s}, QDir::Files, QDir::Name)) {
        if (pattern.match(name).hasMatch())
            out.append(dir.filePath(name));
    }
    return out;
}

bool isBackupPath(const QString& path, const QString& backupFolder)
{
    static const QRegularExpression named(u"_备份_\\d{8}_\\d{6}\\.edb$"_s, QRegularExpression::CaseInsensitiveOption);
    if (named.match(QFileInfo(path).fileName()).hasMatch())
        return true;
    return !backupFolder.trimmed().isEmpty() && QFileInfo(backupFolder).isDir()
        && canonicalFolder(QFileInfo(path).absolutePath()) == canonicalFolder(backupFolder);
}

QString backupFolderRefusal(const QString& folder, const QString& databasePath)
{
    if (folder.trimmed().isEmpty())
        return u"还没有选择备份文件夹。"_s;
    if (!QFileInfo(folder).isDir())
        return u"备份文件夹“%1”不存在。"_s.arg(QDir::toNativeSeparators(folder));
    if (canonicalFolder(folder) == canonicalFolder(QFileInfo(databasePath).absolutePath()))
        return u"备份文件夹不能是数据库本身所在的文件夹，请另选一个文件夹（最好在另一块磁盘上）。"_s;
    return {};
}

BackupResult backupDatabase(const RecordFile& file, const QString& databasePath, const QString& folder,
                            const QDateTime& now, const RecordFile::BackupProgress& progress)
{
    const QString refusal = backupFolderRefusal(folder, databasePath);
    if (!refusal.isEmpty())
        return failure(BackupResult::Refused, u"没有备份：%1"_s.arg(refusal));

    removeLeftovers(folder, databasePath);
    const QString target = QDir(folder).filePath(backupFileName(databasePath, now));
    const QString partial = unfinishedPath(target);
    // Counted when the copy is known to be of one moment (backupTo has made
    // sure nothing changed since it began), then compared with the copy.
    int examinations = 0;
    const RecordFile::BackupOutcome outcome = file.backupTo(partial, progress, [&](const QString& copy, bool compared) {
        examinations = examinationCount(file);
        return checkCopy(copy, compared, examinations, file.count());
    });
    if (outcome == RecordFile::BackupOutcome::Stopped)
        return failure(BackupResult::Stopped, u"备份已取消，没有留下备份文件。"_s);
    if (outcome == RecordFile::BackupOutcome::CheckFailed) {
        // A copy that fails its check: the working pair itself is damaged, or
        // the copy was spoilt on its way to the backup disk.
        const QString found = file.quickCheck();
        if (!found.isEmpty())
            return failure(BackupResult::Failed, damagedSourceText(found));
        return failure(BackupResult::Failed,
                       u"备份失败：备份文件打开检查时与数据库不一致，已删除。请检查备份文件夹所在的磁盘。"_s);
    }
    if (outcome != RecordFile::BackupOutcome::Done)
        return failure(BackupResult::Failed, u"备份失败，没有留下备份文件：%1"_s.arg(failureReason(folder)));
    return putInPlace(partial, target, examinations, u"数据库已备份到：\n%1\n（%2条检查记录，%3）"_s,
                      u"备份失败，没有留下备份文件：%1"_s.arg(failureReason(folder)));
}

QStringList removeOldBackups(const QString& folder, const QString& databasePath, int keep,
                             const QString& openDatabasePath)
{
    QStringList removed;
    const QStringList backups = backupsIn(folder, databasePath);
    const QString openData = RecordFile::dataPathFor(openDatabasePath);
    for (qsizetype i = 0; i + qMax(keep, 1) < backups.size(); ++i) {
        const QString& edb = backups.at(i);
        const QString edt = RecordFile::dataPathFor(edb);
        if (samePath(edb, openDatabasePath) || samePath(edt, openData) || samePath(edb, openData)
            || samePath(edt, openDatabasePath))
            continue;
        // The .edb goes first: should it stay, its data file stays with it
        // and the backup is still whole.
        if (!QFile::remove(edb))
            continue;
        removed.append(edb);
        QFile::remove(edt);
    }
    return removed;
}

bool hasBackupOfDay(const QString& folder, const QString& databasePath, const QDate& day)
{
    const QString stamp = backupMark() + day.toString(u"yyyyMMdd"_s) + u"_"_s;
    for (const QString& path : backupsIn(folder, databasePath)) {
        if (QFileInfo(path).fileName().contains(stamp))
            return true;
    }
    return false;
}

BackupResult restoreBackup(const QString& backupPath, const QString& targetPath, const QString& openDatabasePath,
                           const RecordFile::BackupProgress& progress)
{
    const QString backupData = RecordFile::dataPathFor(backupPath);
    const QString targetData = RecordFile::dataPathFor(targetPath);
    const QString absTarget = QFileInfo(targetPath).absoluteFilePath();
    const QString absTargetData = QFileInfo(targetData).absoluteFilePath();
    auto same = [](const QString& a, const QString& b) {
        return samePath(a, b) || (!b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath());
    };
    if (!openDatabasePath.isEmpty()
        && (same(absTarget, openDatabasePath) || same(absTargetData, RecordFile::dataPathFor(openDatabasePath))))
        return failure(BackupResult::Refused, u"不能恢复到正在使用的数据库上，请另选一个文件名。"_s);
    if (same(absTarget, backupPath) || same(absTargetData, backupData))
        return failure(BackupResult::Refused, u"不能恢复到备份文件本身上，请另选一个文件名。"_s);

    RecordFile::OpenError error = RecordFile::OpenError::None;
    const auto backup = RecordFile::open(backupPath, RecordFile::Sharing::ReadOnly, &error);
    if (!backup)
        return failure(BackupResult::Failed, error == RecordFile::OpenError::Missing
                                                 ? u"备份不完整：找不到它的数据文件（.edt），没有恢复。"_s
                                                 : u"所选文件不是可用的数据库备份，没有恢复。"_s);
    const int examinations = examinationCount(*backup);
    const int records = backup->count();
    const QString partial = unfinishedPath(absTarget);
    const RecordFile::BackupOutcome outcome = backup->backupTo(
        partial, progress, [&](const QString& copy, bool compared) { return checkCopy(copy, compared, examinations, records); });
    if (outcome == RecordFile::BackupOutcome::Stopped)
        return failure(BackupResult::Stopped, u"恢复已取消。"_s);
    const QString folder = QFileInfo(absTarget).absolutePath();
    if (outcome != RecordFile::BackupOutcome::Done) {
        removePair(partial);
        return failure(BackupResult::Failed, u"恢复失败：%1"_s.arg(failureReason(folder)));
    }
    return putInPlace(partial, absTarget, examinations, u"备份已恢复到：\n%1\n（%2条检查记录，%3）"_s,
                      u"恢复失败：%1"_s.arg(failureReason(folder)));
}

} // namespace records
