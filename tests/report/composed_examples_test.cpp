// Every composed example the report vocabulary was agreed on, as one table:
// the quick findings and impression of whole selections, and the description
// and impression phrase of single regions.

#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "report/region_rules.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

namespace report {
namespace {

using testing::selectionOf;
using testing::u8;

enum class Text { Findings, Impression, Describe, Conclude };
enum class Match { Exact, StartsWith, Contains, EndsWith };

struct Example {
    const char* selection; // regions and diseases; Describe/Conclude use its one region
    Text text;
    bool colour;
    Match match;
    const char* expected;
    const char* side = ""; // side word for the region rules that take one
};

const Example kExamples[] = {
    // Whole selections.
    {"肝脏 胆囊 胰腺 脾脏", Text::Findings, true, Match::Exact,
     "肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。"
     "胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。"
     "胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。"
     "脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。"
     "CDFI：上述脏器未探及异常血流信号。"},
    {"肝脏 胆囊 胰腺 脾脏", Text::Impression, true, Match::Exact, "肝胆胰脾未见明显异常声像。"},
    {"肝脏 胆囊 胰腺 脾脏 右肾 左肾", Text::Impression, true, Match::Exact, "肝胆胰脾双肾双输尿管未见明显异常声像。"},
    {"肝脏=脂肪肝 胆囊", Text::Impression, true, Match::Exact, "1、脂肪肝。\r\n2、胆未见明显异常声像。"},
    {"早孕", Text::Impression, true, Match::Exact, "宫内早孕。"},
    {"中晚孕 肝脏", Text::Findings, true, Match::StartsWith, "胎儿：\r\n宫内可见1个胎儿，"},
    {"中晚孕 肝脏", Text::Findings, true, Match::EndsWith,
     "显示不清。\r\n\r\n母体：\r\n肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。"},
    {"中晚孕 肝脏", Text::Impression, true, Match::Exact, "单活胎头位中晚孕。母体肝未见明显异常声像。"},
    {"胆囊=餐后胆囊不清 肝脏", Text::Impression, true, Match::Exact, "肝未见明显异常声像，餐后胆囊显示不清。"},
    {"右肾=右肾结石 左肾", Text::Impression, true, Match::Exact, "1、右肾结石。\r\n2、左肾双输尿管未见明显异常声像。"},
    {"测排卵", Text::Impression, true, Match::Exact, "侧卵巢见发展/优势/成熟卵泡。"},

    // The liver and the carotid arteries.
    {"肝脏=脂肪肝", Text::Describe, true, Match::Exact,
     "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声细密增强，深部肝组织回声衰减，"
     "肝脏管状结构无扩张/不欠清晰，门静脉主干内径mm，肝外胆管内径mm。"},
    {"肝脏=脂肪肝", Text::Conclude, true, Match::Exact, "脂肪肝。"},
    {"肝脏=脂肪肝,肝囊肿,肝内胆管结石", Text::Conclude, true, Match::Exact, "脂肪肝伴肝囊肿伴肝内胆管结石。"},
    {"颈动脉=右颈动脉IMT增厚,左颈动脉IMT增厚,右颈总动脉斑块", Text::Conclude, true, Match::Exact,
     "双侧颈动脉内中膜增厚，右颈总动脉附壁斑块。"},
    {"颈动脉=右椎动脉发育细小,左椎动脉发育细小", Text::Conclude, true, Match::Exact, "双椎动脉发育细小。"},
    {"颈动脉=右颈动脉IMT增厚,右椎动脉发育细小,左椎动脉发育细小", Text::Conclude, true, Match::Contains,
     "，双侧椎动脉发育细小"},

    // The thyroid, gallbladder, pancreas, spleen and kidneys.
    {"甲状腺=b,f", Text::Describe, true, Match::Exact,
     "甲状腺两侧叶呈非对称性增大，表面不平，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，"
     "内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，"
     "CDFI结节内血流信号明显少于其周边，侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔，"
     "CDFI无回声区内部未见血流信号。"},
    {"甲状腺=b,f", Text::Conclude, true, Match::Exact, "结节性甲状腺肿伴甲状腺囊肿。"},
    {"胆囊=f", Text::Describe, true, Match::Exact,
     "胆囊形态大小正常，壁薄光滑，胆汁透声性好，胆囊内见一等高回声团不伴声影，大小mmXmm，随体位移动。"},
    {"胆囊=f", Text::Conclude, true, Match::Exact, "胆囊结石。"},
    {"胆囊=c", Text::Describe, false, Match::Contains, "囊壁增厚呈双边影，回声粗乱，厚mm，"},
    {"胆囊=h,j", Text::Conclude, true, Match::Exact, "胆囊息肉伴胆囊充满结石。"},
    {"胰腺=a", Text::Describe, true, Match::Exact,
     "胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，边缘光滑清晰，实质回声均匀减低，主胰管无扩张，胰周未见异常回声。"},
    {"脾脏=c", Text::Describe, true, Match::EndsWith, "脾门处脾静脉内径未见增宽。"},
    {"右肾=g,d", Text::Describe, true, Match::Exact,
     "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦分离mm呈带状/鹿角状/菱角状无回声区，"
     "肾窦见一强回声团伴声影，大小mmXmm，右输尿管无扩张。",
     "右"},
    {"左肾=x,g,o", Text::Describe, true, Match::Exact, "左肾未探及。", "左"},
    {"左肾=x,g,o", Text::Conclude, true, Match::Exact, "左肾未探及。", "左"},
    {"右肾=g,d", Text::Conclude, true, Match::Exact, "右肾结石伴右肾轻度积液。", "右"},
    {"右肾=a,d", Text::Conclude, true, Match::Exact, "右输尿管段结石伴右肾轻度积液。", "右"},
    {"右肾=c,e", Text::Conclude, true, Match::Exact, "右输尿管近段扩张伴右肾中度积液(考虑右输尿管远段结石可能)。", "右"},
};

QString composed(const Example& e)
{
    const SelectionState s = selectionOf(e.selection);
    if (e.text == Text::Findings)
        return quickDescription(s, e.colour);
    if (e.text == Text::Impression)
        return quickConclusion(s, e.colour);
    int region = 0;
    for (int r = 1; r <= region::Count; ++r) {
        if (s[r].ticked)
            region = r;
    }
    const QString side = u8(e.side);
    if (e.text == Text::Describe)
        return describeRegion(region, s[region].codes, side, e.colour).text;
    return concludeRegion(region, s[region].codes, side, e.colour).phrase;
}

class ComposedExample : public ::testing::TestWithParam<Example> {};

TEST_P(ComposedExample, ReadsAsAgreed)
{
    const Example& e = GetParam();
    const QString actual = composed(e);
    const QString expected = u8(e.expected);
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
