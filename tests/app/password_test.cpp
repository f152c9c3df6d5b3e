#include <gtest/gtest.h>

#include "app/password.h"

using namespace Qt::StringLiterals;

namespace {


TEST(Password, NormalisationFoldsWidthAndDropsBlanks)
{
    EXPECT_EQ(app::normalisePassword(u"ａｂ１２　３ 4"_s), u"ab1234"_s);
    EXPECT_EQ(app::normalisePassword(u"  "_s), QString());
}

TEST(Password, HashVerifiesOnlyTheSamePassword)
{
    const QString stored = app::hashPassword(u"abc123"_s);
    ASSERT_TRUE(stored.startsWith(u"$argon2id$"_s));
    EXPECT_FALSE(stored.contains(u"abc123"_s));
    EXPECT_TRUE(app::verifyPassword(stored, u"abc123"_s));
    EXPECT_FALSE(app::verifyPassword(stored, u"abc124"_s));
    EXPECT_FALSE(app::verifyPassword(stored, QString()));
    // Two hashes of one password differ (salted).
    EXPECT_NE(app::hashPassword(u"abc123"_s), stored);
}

TEST(Password, EmptyMeansNoPassword)
{
    EXPECT_TRUE(app::hashPassword(QString()).isEmpty());
    EXPECT_FALSE(app::verifyPassword(QString(), QString()));
    // A value that is not a hash accepts nothing, not even itself.
    EXPECT_FALSE(app::verifyPassword(u"plain"_s, u"plain"_s));
}

} // namespace
