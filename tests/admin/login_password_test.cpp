// Changing and offering the login password.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "admin/login_password.h"
#include "app/password.h"
#include "app/settings_file.h"

using namespace Qt::StringLiterals;
using namespace admin;

using login_password::Outcome;

namespace {
}

// Each case calls change with the stored hash (an empty string when no password is set) plus the
// typed old, new and confirmation texts. The new hash is checked only when the expected outcome is
// Changed.
TEST(LoginPassword, ChangeChecksTheOldPasswordAndTheConfirmation)
{
    const QString current = app::hashPassword(u"abc1"_s);
    struct Case {
        const char* what;
        bool passwordSet; // current password "abc1"
        const char *old, *typed, *confirm;
        Outcome outcome;
        // A null value means the change removes the password, so an empty newHash is expected.
        const char* accepted; // what the new hash accepts afterwards
    };
    const Case cases[] = {
        {"no password: empty old box is right", false, "", "x9", "x9", Outcome::Changed, "x9"},
        {"no password: anything else is wrong", false, "abc1", "x9", "x9", Outcome::WrongOld, nullptr},
        {"wrong old password", true, "abc2", "x9", "x9", Outcome::WrongOld, nullptr},
        {"case counts", true, "ABC1", "x9", "x9", Outcome::WrongOld, nullptr},
        {"old typed full-width with spaces", true, "ａｂ ｃ１", "x9", "x9", Outcome::Changed, "x9"},
        {"confirmation differs", true, "abc1", "x9", "x8", Outcome::Mismatch, nullptr},
        {"full-width digits and spaces", true, "abc1", "１２ ３", "12　3", Outcome::Changed, "123"},
        {"empty new password removes it", true, "abc1", " ", "", Outcome::Changed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = login_password::change(c.passwordSet ? current : QString(), QString::fromUtf8(c.old), QString::fromUtf8(c.typed), QString::fromUtf8(c.confirm));
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome != Outcome::Changed)
            continue;
        if (c.accepted) {
            EXPECT_TRUE(app::verifyPassword(r.newHash, QString::fromUtf8(c.accepted)));
            EXPECT_EQ(r.newPassword, QString::fromUtf8(c.accepted));
        } else {
            EXPECT_EQ(r.newHash, QString());
        }
    }
}

// offer takes only the new entry and its confirmation; "１2 " and "12" count as equal once
// normalised.
TEST(LoginPassword, OfferNeedsTwoEqualEntries)
{
    EXPECT_EQ(login_password::offer(u"12"_s, u"13"_s).outcome, Outcome::Mismatch);
    const auto r = login_password::offer(u"１2 "_s, u"12"_s);
    ASSERT_EQ(r.outcome, Outcome::Changed);
    EXPECT_EQ(r.newPassword, u"12"_s);
    EXPECT_TRUE(app::verifyPassword(r.newHash, u"12"_s));
}

// The settings file must hold only the hash: the plain text is searched for in the raw bytes, and
// storing an empty hash leaves no password.
TEST(LoginPassword, StoredOnlyAsItsHash)
{
    QTemporaryDir dir;
    app::SettingsFile settings(dir.filePath(u"set.dll"_s));
    const QString hash = app::hashPassword(u"secret77"_s);
    login_password::store(settings, hash);
    EXPECT_EQ(settings.read(app::SettingKey::LoginPassword), hash);
    QFile f(settings.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("secret77"));

    login_password::store(settings, QString());
    EXPECT_EQ(settings.read(app::SettingKey::LoginPassword), QString()) << "no password asked any more";
}

TEST(LoginPassword, StoreSaysWhenTheSettingsFileCannotBeWritten)
{
    QTemporaryDir dir;
    // The folder does not exist, so the write fails; store must report false and leave nothing
    // readable.
    app::SettingsFile settings(dir.filePath(u"missing/set.dll"_s));
    EXPECT_FALSE(login_password::store(settings, app::hashPassword(u"secret77"_s)));
    EXPECT_EQ(settings.read(app::SettingKey::LoginPassword), QString());
}
