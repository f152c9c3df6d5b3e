#include <gtest/gtest.h>

#include "app/password.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(Password, NormalisationFoldsWidthAndDropsBlanks)
{
    EXPECT_EQ(normalisePassword(u("ａｂ１２　３ 4")), u("ab1234"));
    EXPECT_EQ(normalisePassword(u("  ")), QString());
}

TEST(Password, HashVerifiesOnlyTheSamePassword)
{
    const QString stored = hashPassword(u("abc123"));
    ASSERT_TRUE(stored.startsWith(u("$argon2id$")));
    EXPECT_FALSE(stored.contains(u("abc123")));
    EXPECT_TRUE(verifyPassword(stored, u("abc123")));
    EXPECT_FALSE(verifyPassword(stored, u("abc124")));
    EXPECT_FALSE(verifyPassword(stored, QString()));
    // Two hashes of one password differ (salted).
    EXPECT_NE(hashPassword(u("abc123")), stored);
}

TEST(Password, EmptyMeansNoPassword)
{
    EXPECT_TRUE(hashPassword(QString()).isEmpty());
    EXPECT_FALSE(verifyPassword(QString(), QString()));
    // A value that is not a hash accepts nothing, not even itself.
    EXPECT_FALSE(verifyPassword(u("plain"), u("plain")));
}

} // namespace
