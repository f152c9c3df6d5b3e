/*
 * Decides the outcome of a login password change, or of a first password, and stores the accepted
 * hash. change checks the old password against the current hash, then passes the two new boxes to
 * the shared newPassword step, which offer calls directly. Both new boxes are normalised before
 * they are compared, so texts that differ only in what normalising removes still match. Callers
 * call store with Result::newHash only when the outcome is Changed.
 */
#include "admin/login_password.h"

#include "app/password.h"
#include "app/settings_file.h"

using namespace Qt::StringLiterals;

namespace admin {

namespace login_password {

QString wrongOldMessage() { return u"原密码不正确，请重新输入。"_s; }
QString mismatchMessage() { return u"新密码与确认码不一致，请重新填写。"_s; }
QString changedMessage() { return u"修改密码成功"_s; }
QString failedMessage() { return u"密码未能保存，原密码不变，请重试。"_s; }

namespace {

Result newPassword(const QString& typed, const QString& confirmTyped)
{
    Result r;
    r.newPassword = app::normalisePassword(typed);
    if (r.newPassword != app::normalisePassword(confirmTyped)) {
        r.outcome = Outcome::Mismatch;
        return r;
    }
    // An empty new password is hashed too; if that hash is empty, the outcome is still Changed,
    // and storing it leaves no password.
    r.newHash = app::hashPassword(r.newPassword);
    // An empty hash for a real password would silently remove the password.
    r.outcome = (r.newHash.isEmpty() && !r.newPassword.isEmpty()) ? Outcome::Failed : Outcome::Changed;
    return r;
}

} // namespace

Result change(const QString& currentHash, const QString& oldTyped, const QString& newTyped, const QString& confirmTyped)
{
    const QString old = app::normalisePassword(oldTyped);
    // With no stored hash, the old password is right only when its normalised text is empty, for
    // example an untouched box.
    const bool oldRight = currentHash.isEmpty() ? old.isEmpty() : app::verifyPassword(currentHash, old);
    if (!oldRight) {
        Result r;
        r.outcome = Outcome::WrongOld;
        return r;
    }
    return newPassword(newTyped, confirmTyped);
}

Result offer(const QString& typed, const QString& confirmTyped) { return newPassword(typed, confirmTyped); }

bool store(app::SettingsFile& settings, const QString& hash)
{
    return settings.write(app::SettingKey::LoginPassword, hash);
}

} // namespace login_password

} // namespace admin
