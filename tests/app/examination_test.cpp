/*
 * Pins the enum values of an examination to their stored integer codes and their shown captions in
 * both directions. AgeUnit and AddressTitle give nullopt for an unknown code or caption. Sex
 * instead maps any unknown code to Sex::Unknown, and Examination::ageText adds the unit only when
 * an age is set.
 */
#include <gtest/gtest.h>

#include "app/examination.h"

using namespace Qt::StringLiterals;
using namespace app;

namespace {

// The codes below are what record databases and settings files already hold:
// a change here would misread every stored examination.
TEST(ExaminationCodes, AgeUnitsMatchStoredCodesAndCaptions)
{
    // Each case is checked four ways (enum to code, code to enum, enum to caption, caption to
    // enum), so a mismatch in either direction fails.
    const struct { int code; AgeUnit unit; const char16_t* caption; } cases[] = {
        {0, AgeUnit::Years, u"岁"}, {1, AgeUnit::Months, u"月"}, {2, AgeUnit::Days, u"天"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ageUnitCode(c.unit), c.code);
        EXPECT_EQ(ageUnitFromCode(c.code), c.unit);
        EXPECT_EQ(ageUnitCaption(c.unit), QString::fromUtf16(c.caption));
        EXPECT_EQ(ageUnitFromCaption(QString::fromUtf16(c.caption)), c.unit);
    }
    // Codes outside 0–2 give no unit at all rather than falling back to years.
    EXPECT_EQ(ageUnitFromCode(-1), std::nullopt);
    EXPECT_EQ(ageUnitFromCode(3), std::nullopt);
    EXPECT_EQ(ageUnitFromCaption(u"年"_s), std::nullopt);
}

TEST(ExaminationCodes, AddressTitlesMatchStoredCodesAndCaptions)
{
    const struct { int code; AddressTitle title; const char16_t* caption; } cases[] = {
        {0, AddressTitle::Address, u"地址"},         {1, AddressTitle::InpatientNumber, u"住院号"},
        {2, AddressTitle::OutpatientNumber, u"门诊号"}, {3, AddressTitle::BedNumber, u"床号"},
        {4, AddressTitle::BodyPart, u"部位"}};
    for (const auto& c : cases) {
        EXPECT_EQ(addressTitleCode(c.title), c.code);
        EXPECT_EQ(addressTitleFromCode(c.code), c.title);
        EXPECT_EQ(addressTitleCaption(c.title), QString::fromUtf16(c.caption));
        EXPECT_EQ(addressTitleFromCaption(QString::fromUtf16(c.caption)), c.title);
    }
    EXPECT_EQ(addressTitleFromCode(5), std::nullopt);
    EXPECT_EQ(addressTitleFromCaption(QString()), std::nullopt);
}

TEST(ExaminationCodes, SexCodesAndCaptions)
{
    EXPECT_EQ(sexCode(Sex::Male), 1);
    EXPECT_EQ(sexCode(Sex::Female), 2);
    // Unlike age units, any unknown code, 0 or 7 alike, becomes Sex::Unknown instead of nullopt.
    EXPECT_EQ(sexFromCode(0), Sex::Unknown);
    EXPECT_EQ(sexFromCode(7), Sex::Unknown);
    // Blanks around a caption are ignored when reading it back.
    EXPECT_EQ(sexFromCaption(u" 男 "_s), Sex::Male);
    // 未知 is not accepted as a caption, since the caption of Sex::Unknown is empty.
    EXPECT_EQ(sexFromCaption(u"未知"_s), std::nullopt);
    EXPECT_EQ(sexCaption(Sex::Unknown), QString());
}

TEST(ExaminationCodes, AgeTextCarriesTheUnitOnlyWithAnAge)
{
    Examination e;
    EXPECT_EQ(e.ageText(), QString());
    e.age = u"3"_s;
    e.ageUnit = AgeUnit::Months;
    // The age text is followed directly by the unit's caption: "3" with Months gives "3月".
    EXPECT_EQ(e.ageText(), u"3月"_s);
}

} // namespace
