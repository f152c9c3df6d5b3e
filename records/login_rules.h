#pragma once
// The decisions of the login page, on plain values: what the page shows at
// start, which password is accepted, which database path is used, and when
// the data file is close to its limit.

#include <QString>

#include "app/layout_kind.h"

namespace records {

class RecordFile;

namespace login {

// Texts of the login page.
QString noPasswordPrompt();   // 未设密码可直接登录
QString noDatabaseText();     // 数据库未指定
QString firstUseHint();
QString upgradeNoticeText();
QString databaseFilter();     // 数据库文件（*.edb）

// Messages.
QString wrongPasswordMessage();
QString wrongUnlockPasswordMessage();
QString noDatabaseMessage();
QString openFailedMessage();
// Why the database at path did not open, told apart as the command-line tool
// does: missing .edb, missing .edt, not a database of ours, or damaged. A
// damaged database is never met with an invitation to 新建 that does not say
// the old one stays.
enum class OpenFailure { MissingDatabase, MissingDataFile, Foreign, Damaged };
OpenFailure openFailure(const QString& edbPath);
QString openFailedMessage(const QString& edbPath);
// Shown when another program holds the database open.
QString databaseInUseMessage(const QString& path);
QString upgradeQuestion();
QString upgradeQuestionTitle(); // 提示：
QString upgradeFailedMessage();
// A pair "NAME(升级前备份)" lies beside a whole working pair; both were
// left as they are.
QString upgradeBackupPresentMessage(const QString& edbPath);
// The background check after login found damage in the open pair.
QString damagedDatabaseWarning(const QString& found);
QString replaceDatabaseQuestion(const QString& path);

// Asked before logging in to a backup (a file in the backup folder or named
// as backups are) as the working database.
QString backupLoginQuestion(const QString& path);

// Shown when 新建 could not create the database files.
QString createFailedMessage(const QString& path);

struct StartState {
    bool passwordMasked = false;
    QString passwordText;
    QString databaseText;
    bool firstUseHintVisible = false;
};
StartState startState(const QString& passwordHash, const QString& databasePath);

// ".edb" appended unless the path already contains it (in any letter case).
QString withEdbSuffix(const QString& path);

// The path a new database is created at: the chosen name as typed (letter
// case kept), with ".edb" appended when missing.
QString newDatabasePath(const QString& chosen);

// 新建 would replace a database the file dialog never asked about: the
// name was completed with ".edb", and that pair exists.
bool replacesUnconfirmedDatabase(const QString& chosen, const QString& path);

// The login password check. entered is already normalised. With no password
// set, the untouched prompt or an empty box logs in.
bool passwordAccepted(const QString& passwordHash, const QString& entered, bool boxShowsPrompt);

// Unlocking: the same password, no prompt.
bool unlockAccepted(const QString& passwordHash, const QString& entered);

// The database box names no database.
bool noDatabaseGiven(const QString& path);

// The disk holding the database is running short: less than 1 GB free, or
// less than thirty days of filing at the recent rate (bytes a day).
bool diskSpaceShort(qint64 freeBytes, double bytesPerDay);
QString diskSpaceWarning(qint64 freeBytes, double bytesPerDay);
// Bytes the database grew by per day of examinations lately: the pair's size
// per record times the examinations a day among the last thousand rows.
double recentBytesPerDay(const records::RecordFile& file);
// The free bytes of the disk holding path; -1 when unknown.
qint64 freeDiskBytes(const QString& path);

} // namespace login

} // namespace records
