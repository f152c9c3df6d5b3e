// Every composed example the report vocabulary was agreed on, as one table:
// the quick findings and impression of whole selections, and the description
// and impression phrase of single regions.

#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "report/region_rules.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace report {
namespace {

using testing::selectionOf;

// Findings and Impression run the quick composers on the whole selection; Describe and Conclude
// run the single-region rules.
enum class Text { Findings, Impression, Describe, Conclude };
// How the composed text is compared with expected.
enum class Match { Exact, StartsWith, Contains, EndsWith };

// One agreed example. selection uses the table's form: space-separated regions, each optionally
// followed by = and comma-separated disease names or codes.
struct Example {
    QString selection; // regions and diseases; Describe/Conclude use its one region
    Text text;
    // Passed as the colour flag to every composer; false only in one gallbladder Describe row.
    bool colour;
    Match match;
    QString expected;
    // Empty unless given; only the kidney rows pass a side word.
    QString side = {}; // side word for the region rules that take one
};

// Each row becomes its own test instance; a failure names the row's index.
const Example kExamples[] = {
    // Whole selections.
    {u"肝脏 胆囊 胰腺 脾脏"_s, Text::Findings, true, Match::Exact,
     u"肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。"
     "胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。"
     "胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。"
     "脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。"
     "CDFI：上述脏器未探及异常血流信号。"_s},
    {u"肝脏 胆囊 胰腺 脾脏"_s, Text::Impression, true, Match::Exact, u"肝胆胰脾未见明显异常声像。"_s},
    {u"肝脏 胆囊 胰腺 脾脏 右肾 左肾"_s, Text::Impression, true, Match::Exact, u"肝胆胰脾、双肾双输尿管未见明显异常声像。"_s},
    {u"肝脏=脂肪肝 胆囊"_s, Text::Impression, true, Match::Exact, u"1、脂肪肝。\r\n2、胆未见明显异常声像。"_s},
    {u"早孕"_s, Text::Impression, true, Match::Exact, u"宫内早孕。"_s},
    {u"中晚孕 肝脏"_s, Text::Findings, true, Match::StartsWith, u"胎儿：\r\n宫内可见1个胎儿，"_s},
    {u"中晚孕 肝脏"_s, Text::Findings, true, Match::EndsWith,
     u"显示不清。\r\n\r\n母体：\r\n肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。"_s},
    {u"中晚孕 肝脏"_s, Text::Impression, true, Match::Exact, u"单活胎头位中晚孕。母体肝未见明显异常声像。"_s},
    {u"胆囊=餐后胆囊不清 肝脏"_s, Text::Impression, true, Match::Exact, u"肝未见明显异常声像，餐后胆囊显示不清。"_s},
    {u"右肾=右肾结石 左肾"_s, Text::Impression, true, Match::Exact, u"1、右肾结石。\r\n2、左肾、双输尿管未见明显异常声像。"_s},
    {u"测排卵"_s, Text::Impression, true, Match::Exact, u"侧卵巢见发展/优势/成熟卵泡。"_s},

    // The liver and the carotid arteries.
    {u"肝脏=脂肪肝"_s, Text::Describe, true, Match::Exact,
     u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声细密增强，深部肝组织回声衰减，"
     "肝脏管状结构无扩张/不欠清晰，门静脉主干内径mm，肝外胆管内径mm。"_s},
    {u"肝脏=脂肪肝"_s, Text::Conclude, true, Match::Exact, u"脂肪肝。"_s},
    {u"肝脏=脂肪肝,肝囊肿,肝内胆管结石"_s, Text::Conclude, true, Match::Exact, u"脂肪肝伴肝囊肿伴肝内胆管结石。"_s},
    {u"颈动脉=右颈动脉IMT增厚,左颈动脉IMT增厚,右颈总动脉斑块"_s, Text::Conclude, true, Match::Exact,
     u"双侧颈动脉内中膜增厚，右颈总动脉附壁斑块。"_s},
    {u"颈动脉=右椎动脉发育细小,左椎动脉发育细小"_s, Text::Conclude, true, Match::Exact, u"双椎动脉发育细小。"_s},
    {u"颈动脉=右颈动脉IMT增厚,右椎动脉发育细小,左椎动脉发育细小"_s, Text::Conclude, true, Match::Contains,
     u"，双侧椎动脉发育细小"_s},

    // The thyroid, gallbladder, pancreas, spleen and kidneys.
    {u"甲状腺=b,f"_s, Text::Describe, true, Match::Exact,
     u"甲状腺两侧叶呈非对称性增大，表面不平，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，"
     "内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，"
     "CDFI结节内血流信号明显少于其周边，侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔，"
     "CDFI无回声区内部未见血流信号。"_s},
    {u"甲状腺=b,f"_s, Text::Conclude, true, Match::Exact, u"结节性甲状腺肿伴甲状腺囊肿。"_s},
    {u"胆囊=f"_s, Text::Describe, true, Match::Exact,
     u"胆囊形态大小正常，壁薄光滑，胆汁透声性好，胆囊内见一强回声团伴声影，大小mmXmm，随体位移动。"_s},
    {u"胆囊=f"_s, Text::Conclude, true, Match::Exact, u"胆囊结石。"_s},
    {u"胆囊=c"_s, Text::Describe, false, Match::Contains, u"囊壁增厚呈双边影，回声粗乱，厚mm，"_s},
    {u"胆囊=h,j"_s, Text::Conclude, true, Match::Exact, u"胆囊息肉伴胆囊充满结石。"_s},
    {u"胰腺=a"_s, Text::Describe, true, Match::Exact,
     u"胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，边缘光滑清晰，实质回声均匀减低，主胰管无扩张，胰周未见异常回声。"_s},
    {u"脾脏=c"_s, Text::Describe, true, Match::EndsWith, u"脾门处脾静脉内径未见增宽。"_s},
    {u"右肾=g,d"_s, Text::Describe, true, Match::Exact,
     u"右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦分离mm呈带状/鹿角状/菱角状无回声区，"
     "肾窦见一强回声团伴声影，大小mmXmm，右输尿管无扩张。"_s,
     u"右"_s},
    {u"左肾=x,g,o"_s, Text::Describe, true, Match::Exact, u"左肾未探及。"_s, u"左"_s},
    {u"左肾=x,g,o"_s, Text::Conclude, true, Match::Exact, u"左肾未探及。"_s, u"左"_s},
    {u"右肾=g,d"_s, Text::Conclude, true, Match::Exact, u"右肾结石伴右肾轻度积液。"_s, u"右"_s},
    {u"右肾=a,d"_s, Text::Conclude, true, Match::Exact, u"右输尿管段结石伴右肾轻度积液。"_s, u"右"_s},
    {u"右肾=c,e"_s, Text::Conclude, true, Match::Exact, u"右输尿管近段扩张伴右肾中度积液（考虑右输尿管远段结石可能）。"_s, u"右"_s},
};

// Builds the selection, then dispatches on text.
QString composed(const Example& e)
{
    const SelectionState s = selectionOf(e.selection);
    if (e.text == Text::Findings)
        return quickDescription(s, e.colour);
    if (e.text == Text::Impression)
        return quickConclusion(s, e.colour);
    int region = 0;
    // Keeps the last ticked region in 1..Count, so with several regions the highest-numbered one
    // would win; Describe and Conclude rows tick one region. If nothing is ticked, region stays 0.
    for (int r = 1; r <= region::Count; ++r) {
        if (s[r].ticked)
            region = r;
    }
    const QString side = e.side;
    if (e.text == Text::Describe)
        return describeRegion(region, s[region].codes, side, e.colour).text;
    return concludeRegion(region, s[region].codes, side, e.colour).phrase;
}

class ComposedExample : public ::testing::TestWithParam<Example> {};

TEST_P(ComposedExample, ReadsAsAgreed)
{
    const Example& e = GetParam();
    const QString actual = composed(e);
    const QString expected = e.expected;
    // The partial matches print the actual text when they fail, since only a part of it is
    // compared.
    switch (e.match) {
    case Match::Exact: EXPECT_EQ(actual, expected); break;
    case Match::StartsWith: EXPECT_TRUE(actual.startsWith(expected)) << actual.toStdString(); break;
    case Match::Contains: EXPECT_TRUE(actual.contains(expected)) << actual.toStdString(); break;
    case Match::EndsWith: EXPECT_TRUE(actual.endsWith(expected)) << actual.toStdString(); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Report, ComposedExample, ::testing::ValuesIn(kExamples));

} // namespace
} // namespace report
