#include <gtest/gtest.h>

#include "app/password.h"

using namespace Qt::StringLiterals;

namespace {


TEST(Password, NormalisationFoldsWidthAndDropsBlanks)
{
    EXPECT_EQ(normalisePassword(u"ａｂ１２　３ 4"_s), u"ab1234"_s);
    EXPECT_EQ(normalisePassword(u"  "_s), QString());
}

TEST(Password, HashVerifiesOnlyTheSamePassword)
{
    const QString stored = hashPassword(u"abc123"_s);
    ASSERT_TRUE(stored.startsWith(u"$argon2id$"_s));
    EXPECT_FALSE(stored.contains(u"abc123"_s));
    EXPECT_TRUE(verifyPassword(stored, u"abc123"_s));
    EXPECT_FALSE(verifyPassword(stored, u"abc124"_s));
    EXPECT_FALSE(verifyPassword(stored, QString()));
    // Two hashes of one password differ (salted).
    EXPECT_NE(hashPassword(u"abc123"_s), stored);
}

TEST(Password, EmptyMeansNoPassword)
{
    EXPECT_TRUE(hashPassword(QString()).isEmpty());
    EXPECT_FALSE(verifyPassword(QString(), QString()));
    // A value that is not a hash accepts nothing, not even itself.
    EXPECT_FALSE(verifyPassword(u"plain"_s, u"plain"_s));
}

} // namespace
