// The shape of the findings catalog: regions, disease lists and their codes.

#include "report/findings_catalog.h"

#include "app/gbk_text.h"
#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace report {
namespace {


// rows covers all 34 regions in number order, so each row is compared with all.at(number - 1).
TEST(FindingsCatalog, HasThirtyFourRegionsAndTheirListSizes)
{
    // Number, name, list length; 429 options in all.
    const struct {
        int number;
        QString name;
        int diseases;
    } rows[] = {
        {1, u"右眼"_s, 13}, {2, u"左眼"_s, 13}, {3, u"颈动脉"_s, 18}, {4, u"甲状腺"_s, 8}, {5, u"右乳房"_s, 13},
        {6, u"左乳房"_s, 13}, {7, u"心脏"_s, 1}, {8, u"肝脏"_s, 25}, {9, u"胆囊"_s, 15}, {10, u"胰腺"_s, 10},
        {11, u"脾脏"_s, 13}, {12, u"右肾"_s, 24}, {13, u"左肾"_s, 24}, {14, u"膀胱"_s, 10}, {15, u"前列腺"_s, 9},
        {16, u"精囊"_s, 14}, {17, u"右睾丸"_s, 5}, {18, u"左睾丸"_s, 5}, {19, u"胃"_s, 14}, {20, u"肠"_s, 6},
        {21, u"阑尾"_s, 5}, {22, u"子宫"_s, 25}, {23, u"右附件"_s, 16}, {24, u"左附件"_s, 16}, {25, u"测排卵"_s, 0},
        {26, u"早早孕"_s, 11}, {27, u"早孕"_s, 16}, {28, u"早中孕"_s, 11}, {29, u"中晚孕"_s, 23}, {30, u"右腿血管"_s, 12},
        {31, u"左腿血管"_s, 12}, {32, u"体表检查"_s, 29}, {33, u"胸腔积液"_s, 0}, {34, u"腹腔积液"_s, 0},
    };
    const QList<OrganTemplate>& all = organTemplates();
    ASSERT_EQ(all.size(), 34);
    int total = 0;
    for (const auto& row : rows) {
        // Indexing by number - 1 depends on the catalog being stored in region-number order, which
        // the t.number check confirms.
        const OrganTemplate& t = all.at(row.number - 1);
        EXPECT_EQ(t.number, row.number);
        EXPECT_EQ(t.name, row.name);
        EXPECT_EQ(t.diseases.size(), row.diseases) << row.name;
        total += int(t.diseases.size());
    }
    // The row lengths add up to 429: 1 for the heart, 0 for the three regions with no list.
    EXPECT_EQ(total, 429);
}

// diseaseCode maps positions 1 to 63 to one character each; 0 and 64 give a null QChar.
TEST(FindingsCatalog, CodeAlphabetHasSixtyThreeDistinctSymbols)
{
    const QString& alphabet = diseaseCodeAlphabet();
    ASSERT_EQ(alphabet.size(), 63);
    // Putting the characters into a set shows that none repeats.
    EXPECT_EQ(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 63);
    EXPECT_EQ(diseaseCode(1), u'a');
    // Position 27 gives '0', so codes past position 26 are no longer lowercase letters.
    EXPECT_EQ(diseaseCode(27), u'0');
    EXPECT_EQ(diseaseCode(37), u'~');
    EXPECT_EQ(diseaseCode(53), u'\\');
    EXPECT_EQ(diseaseCode(63), QChar(u'μ'));
    EXPECT_TRUE(diseaseCode(0).isNull());
    EXPECT_TRUE(diseaseCode(64).isNull());
    // The Greek codes are stored as two-byte GBK characters.
    EXPECT_EQ(app::gbk::encode(QString(diseaseCode(54))).size(), 2);
    // diseasePosition inverts diseaseCode at every position, and a character outside the alphabet,
    // such as 'A', gives 0.
    for (int n = 1; n <= 63; ++n)
        EXPECT_EQ(diseasePosition(diseaseCode(n)), n);
    EXPECT_EQ(diseasePosition(u'A'), 0);
}

// Each option's code follows from its 1-based position, lookups by name and by code both
// round-trip, and every non-empty list starts at 'a'.
TEST(FindingsCatalog, OptionsAreCodedByTheirPlace)
{
    for (const OrganTemplate& t : organTemplates()) {
        for (const DiseaseOption& d : t.diseases) {
            EXPECT_EQ(d.code, diseaseCode(d.position)) << t.name.toStdString();
            EXPECT_EQ(diseaseCodeByName(t.number, d.name), d.code);
            ASSERT_NE(diseaseByCode(t.number, d.code), nullptr);
            EXPECT_EQ(diseaseByCode(t.number, d.code)->name, d.name);
        }
        if (!t.diseases.isEmpty()) {
            EXPECT_EQ(t.diseases.first().code, u'a');
        }
    }
    const OrganTemplate* surface = organTemplate(region::BodySurface);
    ASSERT_NE(surface, nullptr);
    // Index 26 is position 27 and so gets '0'; index 28 gets '2'. This matches the alphabet spot
    // checks.
    EXPECT_EQ(surface->diseases.at(26).name, u"腹股沟斜疝"_s);
    EXPECT_EQ(surface->diseases.at(26).code, u'0');
    EXPECT_EQ(surface->diseases.at(28).name, u"股疝"_s);
    EXPECT_EQ(surface->diseases.at(28).code, u'2');
    // A code beyond a list's end stands for nothing.
    EXPECT_EQ(diseaseByCode(region::Heart, u'b'), nullptr);
}

TEST(FindingsCatalog, RegionsWithoutAListHoldNoCodes)
{
    // These are the three regions listed with 0 options above; no code resolves in them.
    for (int r : {int(region::Ovulation), int(region::PleuralEffusion), int(region::Ascites)}) {
        EXPECT_TRUE(organTemplate(r)->diseases.isEmpty());
        EXPECT_EQ(diseaseByCode(r, u'a'), nullptr);
    }
}

TEST(FindingsCatalog, PairedListsDifferOnlyInTheSideWord)
{
    // Collects a region's option names in list order.
    auto names = [](int r) {
        QStringList out;
        for (const DiseaseOption& d : organTemplate(r)->diseases)
            out << d.name;
        return out;
    };
    // Breasts: entries 1 to 3 carry no side, 4 to 13 differ in it.
    const QStringList rightBreast = names(region::RightBreast), leftBreast = names(region::LeftBreast);
    for (int i = 0; i < rightBreast.size(); ++i) {
        // Replacing the right-side character with the left-side one must give the left entry; only
        // the first three entries are already equal.
        EXPECT_EQ(QString(rightBreast.at(i)).replace(u'右', u'左'), leftBreast.at(i));
        EXPECT_EQ(rightBreast.at(i) == leftBreast.at(i), i < 3) << i;
    }
    // Kidneys: every entry but 急性肾衰竭 differs.
    const QStringList rightKidney = names(region::RightKidney), leftKidney = names(region::LeftKidney);
    for (int i = 0; i < rightKidney.size(); ++i) {
        EXPECT_EQ(QString(rightKidney.at(i)).replace(u'右', u'左'), leftKidney.at(i));
        // The one kidney entry without a side character is the only pair that is already equal.
        EXPECT_EQ(rightKidney.at(i) == leftKidney.at(i), rightKidney.at(i) == u"急性肾衰竭"_s) << i;
    }
    // Eyes, testes, adnexa and legs share one list.
    for (auto [r, l] : {std::pair{region::RightEye, region::LeftEye}, std::pair{region::RightTestis, region::LeftTestis},
                        std::pair{region::RightAdnexa, region::LeftAdnexa}, std::pair{region::RightLeg, region::LeftLeg}})
        EXPECT_EQ(names(r), names(l));
}

TEST(FindingsCatalog, FindsRegionsByNameAndNumber)
{
    // organByName needs the full name, so a shortened one gives null.
    EXPECT_EQ(organByName(u"肝脏"_s)->number, region::Liver);
    EXPECT_EQ(organByName(u"肝"_s), nullptr);
    // twin points a left region at its right one and is 0 where there is none; 35 lies past the 34
    // regions.
    EXPECT_EQ(organTemplate(region::LeftKidney)->twin, region::RightKidney);
    EXPECT_EQ(organTemplate(region::Liver)->twin, 0);
    EXPECT_EQ(organTemplate(35), nullptr);
}

} // namespace
} // namespace report
