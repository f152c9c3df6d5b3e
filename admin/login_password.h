#pragma once
// The shared login password: changing it on the settings page, and setting
// one right after a new database was created. What the user types is
// normalised (full-width characters to half-width, every space removed) and
// kept only as its hash, in the settings file.

#include <QString>

namespace app {
class SettingsFile;
}

namespace admin {

namespace login_password {

// Texts of the change group and the offer window.
QString wrongOldMessage();  // 原密码不正确，请重新输入。
QString mismatchMessage();  // 新密码与确认码不一致，请重新填写。
QString changedMessage();   // 修改密码成功
QString failedMessage();

enum class Outcome {
    WrongOld, // the old password is not the current one
    Mismatch, // new and confirmation differ
    Changed,  // newHash holds the hash to store (empty: no password)
    Failed,   // the password could not be hashed; nothing changes
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString newHash;
    QString newPassword; // normalised
};

// Change on the settings page. With no password set, an empty old box is
// the right old password.
Result change(const QString& currentHash, const QString& oldTyped, const QString& newTyped, const QString& confirmTyped);

// The offer after a new database: the two boxes must agree.
Result offer(const QString& typed, const QString& confirmTyped);

// Makes hash the login password from now on (the settings file is read at
// every login). False when the settings file could not be written: the old
// password stays.
bool store(app::SettingsFile& settings, const QString& hash);

} // namespace login_password

} // namespace admin
