#include "admin/login_password.h"

#include "app/password.h"
#include "app/settings_file.h"

namespace login_password {

QString wrongOldMessage() { return QStringLiteral("原密码不正确，请重新输入。"); }
QString mismatchMessage() { return QStringLiteral("新密码与确认码不一致，请重新填写。"); }
QString changedMessage() { return QStringLiteral("修改密码成功"); }
QString failedMessage() { return QStringLiteral("密码未能保存，原密码不变，请重试。"); }

namespace {

Result newPassword(const QString& typed, const QString& confirmTyped)
{
    Result r;
    r.newPassword = normalisePassword(typed);
    if (r.newPassword != normalisePassword(confirmTyped)) {
        r.outcome = Outcome::Mismatch;
        return r;
    }
    r.newHash = hashPassword(r.newPassword);
    // An empty hash for a real password would silently remove the password.
    r.outcome = (r.newHash.isEmpty() && !r.newPassword.isEmpty()) ? Outcome::Failed : Outcome::Changed;
    return r;
}

} // namespace

Result change(const QString& currentHash, const QString& oldTyped, const QString& newTyped, const QString& confirmTyped)
{
    const QString old = normalisePassword(oldTyped);
    const bool oldRight = currentHash.isEmpty() ? old.isEmpty() : verifyPassword(currentHash, old);
    if (!oldRight) {
        Result r;
        r.outcome = Outcome::WrongOld;
        return r;
    }
    return newPassword(newTyped, confirmTyped);
}

Result offer(const QString& typed, const QString& confirmTyped) { return newPassword(typed, confirmTyped); }

void store(SettingsFile& settings, const QString& hash)
{
    settings.write(SettingKey::LoginPassword, hash);
}

} // namespace login_password
