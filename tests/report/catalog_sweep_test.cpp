// Every region with a disease list, every single disease, both report types:
// the rules give text with the right closing mark, and Doppler clauses follow
// the report type.

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/regions/region.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report {
namespace {

// Rules ask for diseases by name; a name their region does not list is
// reported as a warning, which fails the sweep.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

std::vector<int> regionsWithLists()
{
    std::vector<int> out;
    for (const OrganTemplate& t : organTemplates()) {
        if (!t.diseases.isEmpty())
            out.push_back(t.number);
    }
    return out;
}

class RegionSweep : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const RegionRules rules = rulesFor(GetParam());
        // Every region with a disease list must have both rules: a region
        // missing from the rule registry would leave its diseases unwritten.
        if (!rules.describe || !rules.conclude)
            FAIL() << "region " << GetParam() << " has a disease list but no phrase rules";
        g_warnings.clear();
        previousHandler = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override
    {
        if (previousHandler)
            qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }

    // Checks one code text under both report types.
    // With every disease at once a "not shown" entry may replace the text
    // while a lesion still counts as stated with Doppler; only single
    // diseases must show their clause.
    void check(const OrganTemplate& organ, const QString& codes, const QString& what, bool single)
    {
        const int r = organ.number;
        const std::string label = organ.name.toStdString() + " " + what.toStdString();
        // The leg vessels are always examined with colour Doppler.
        const bool dopplerAlways = r == region::RightLeg || r == region::LeftLeg;
        bool ownDoppler[2] = {};
        QString text[2];
        for (bool colour : {true, false}) {
            const Description d = describeRegion(r, codes, ruleSideWordOf(r), colour);
            ASSERT_FALSE(d.text.isEmpty()) << label;
            EXPECT_TRUE(d.text.endsWith(u'。')) << label << ": " << d.text.toStdString();
            EXPECT_FALSE(d.text.contains(u"，，"_s) || d.text.contains(u"。。"_s)) << label;
            ownDoppler[colour] = d.ownDoppler;
            text[colour] = d.text;
            if (!colour && !dopplerAlways) {
                EXPECT_FALSE(d.text.contains(u"CDFI"_s)) << label << u" (B超报告): "_s << d.text.toStdString();
            }

            const Conclusion c = concludeRegion(r, codes, ruleSideWordOf(r), colour);
            if (c.produced) {
                EXPECT_TRUE(c.phrase.endsWith(u'。')) << label << ": " << c.phrase.toStdString();
                EXPECT_GT(c.phrase.size(), 1) << label;
            } else {
                // Only a "not shown" entry may leave the impression to a note,
                // and a pouch effusion to its own line.
                const bool hasNote = !notShownNote(r).isEmpty() || r == region::RightAdnexa || r == region::LeftAdnexa;
                EXPECT_TRUE(hasNote || !regions::effusionLine(r, codes).isEmpty()) << label << " gives no impression phrase";
            }
        }
        EXPECT_EQ(ownDoppler[0], ownDoppler[1]) << label << ": OwnDoppler follows the report type";
        // A text that states its own Doppler findings reads differently
        // without them.
        if (single && ownDoppler[1] && !dopplerAlways) {
            EXPECT_NE(text[1], text[0]) << label << " has no Doppler clause: " << text[1].toStdString();
        }
    }

    QtMessageHandler previousHandler = nullptr;
};

TEST_P(RegionSweep, EverySingleDiseaseGivesClosedTexts)
{
    const OrganTemplate& organ = *organTemplate(GetParam());
    for (const DiseaseOption& d : organ.diseases)
        check(organ, QString(d.code), d.name, true);
}

TEST_P(RegionSweep, AllDiseasesAtOnceGiveClosedTexts)
{
    const OrganTemplate& organ = *organTemplate(GetParam());
    QString all;
    for (const DiseaseOption& d : organ.diseases)
        all += d.code;
    check(organ, all, u"(all)"_s, false);
}

INSTANTIATE_TEST_SUITE_P(Catalog, RegionSweep, ::testing::ValuesIn(regionsWithLists()),
                         [](const ::testing::TestParamInfo<int>& info) { return "region" + std::to_string(info.param); });

} // namespace
} // namespace report
