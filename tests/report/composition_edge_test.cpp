// Assembly of the quick texts: the general Doppler sentence, the impression's
// normal sentence and its notes, paired regions, pregnancy, and what the
// selection leaves out.

#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "report/region_rules.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

namespace report {
namespace {

using testing::selectionOf;
using testing::u8;

const QString kGeneralDoppler = QStringLiteral("CDFI：上述脏器未探及异常血流信号。");

TEST(QuickDescription, GeneralDopplerSentenceOnlyWhenNoRegionStatedItsOwn)
{
    const struct {
        const char* selection;
        bool colour;
        bool expectSentence;
    } cases[] = {
        {"肝脏 胆囊 胰腺 脾脏", true, true},
        {"肝脏 胆囊 胰腺 脾脏", false, false}, // grey-scale report: no Doppler at all
        {"心脏 肝脏", true, false},           // the heart's text has its own
        {"颈动脉 肝脏", true, false},
        {"右眼 肝脏", true, false},
        {"胆囊=胆囊结石", true, true},  // a stone carries no Doppler clause
        {"胆囊=胆囊息肉", true, false}, // a polyp does
        {"胰腺=胰腺显示不清", true, false}, // not shown, so not examined with Doppler
        {"膀胱=膀胱显示不清", true, false},
        {"阑尾", true, false},
        {"测排卵", true, false},
        {"胸腔积液 腹腔积液", true, false}, // written after the sentence's place
        {"中晚孕 肝脏", true, false},      // the normal fetal text states the cord flow
    };
    for (const auto& c : cases) {
        const QString text = quickDescription(selectionOf(c.selection), c.colour);
        EXPECT_EQ(text.contains(kGeneralDoppler), c.expectSentence) << c.selection << " colour=" << c.colour;
        if (!c.colour) {
            EXPECT_FALSE(text.contains(QStringLiteral("CDFI"))) << c.selection;
        }
    }
}

TEST(QuickTexts, NothingTickedGivesEmptyTextsAndTheGeneralCaveat)
{
    const SelectionState empty;
    EXPECT_EQ(quickDescription(empty, true), QString());
    EXPECT_EQ(quickConclusion(empty, true), QString());
    EXPECT_EQ(quickRemark(empty), generalCaveat());
    EXPECT_EQ(quickRemark(selectionOf("早孕")), generalCaveat());
    EXPECT_EQ(quickRemark(selectionOf("早中孕")), pregnancyCaveat());
    EXPECT_EQ(quickRemark(selectionOf("中晚孕=脐带绕颈")), pregnancyCaveat());
}

TEST(QuickTexts, DiseasesOfAnUntickedRegionAreIgnored)
{
    // The liver's list was marked but never confirmed.
    SelectionState s = selectionOf("胆囊");
    s[region::Liver].codes = QStringLiteral("b");
    EXPECT_EQ(quickConclusion(s, true), u8("胆未见明显异常声像。"));
    EXPECT_EQ(quickDescription(s, true), normalDescription(region::Gallbladder, NormalCase::Alone, true) + kGeneralDoppler);
    // So is a uterus code that would hide the adnexa or the follicles.
    s = selectionOf("右附件 测排卵");
    s[region::Uterus].codes = QStringLiteral("wy");
    EXPECT_TRUE(quickDescription(s, true).contains(u8("右侧附件区未见明显异常回声。")));
    EXPECT_TRUE(quickConclusion(s, true).endsWith(u8("侧卵巢见发展/优势/成熟卵泡。")));
}

TEST(QuickConclusion, NormalSentenceNamesAndNotes)
{
    const struct {
        const char* selection;
        const char* impression;
    } cases[] = {
        {"肝脏 胆囊 胰腺 脾脏 右肾 左肾 膀胱 前列腺", "肝胆胰脾双肾双输尿管膀胱前列腺未见明显异常声像。"},
        {"右肾", "右肾右输尿管未见明显异常声像。"},
        {"左肾=左肾囊肿", "1、左肾囊肿。\r\n2、左输尿管未见明显异常声像。"},
        {"左肾=左肾未探及 右肾", "1、左肾未探及。\r\n2、右肾右输尿管未见明显异常声像。"},
        {"右肾=右输尿管结石 左肾=左肾囊肿", "1、右输尿管段结石。左肾囊肿。\r\n2、左输尿管未见明显异常声像。"},
        {"右肾=g 左肾=g", "1、双肾结石。\r\n2、双输尿管未见明显异常声像。"},
        {"右肾=a 左肾=a", "1、双输尿管段结石。\r\n"},
        {"肠", "肠区扫查未见明显异常声像。"},
        {"肝脏 肠", "肝未见明显异常声像，肠区扫查未发现明显异常声像。"},
        {"阑尾 肠", "右下腹未见典型阑尾肿大声像，肠区扫查未发现明显异常声像。"},
        {"胆囊=餐后胆囊不清 胰腺=胰腺显示不清 脾脏=脾显示不清",
         "餐后胆囊显示不清，胰腺因胃肠气干扰显示不清，脾因肺下界掩盖显示不清。"},
        {"脾脏=脾未探及 肝脏", "1、脾未探及。\r\n2、肝未见明显异常声像。"},
        {"胸腔积液 肝脏", "1、胸腔积液。\r\n2、肝未见明显异常声像。"},
        {"腹腔积液", "1、腹腔积液。\r\n"},
        {"体表检查", "体表肿胀处扫查未见明显异常声像。"},
        {"肝脏 右腿血管 左腿血管", "肝未见明显异常声像。双下肢血管扫查未见明显异常声像。"},
        {"颈动脉", "双侧颈动脉未见明显异常声像。"},
        {"颈动脉=右颈总动脉斑块", "1、右颈总动脉附壁斑块。\r\n2、左侧颈动脉未见明显异常声像。"},
        {"早孕 肝脏=脂肪肝", "1、脂肪肝。\r\n2、宫内早孕。"},
        {"早孕 肝脏", "宫内早孕。肝未见明显异常声像。"},
        {"中晚孕 肝脏=脂肪肝 胆囊", "1、脂肪肝。\r\n2、单活胎头位中晚孕。母体胆未见明显异常声像。"},
        {"早中孕", "单活胎头位中孕（相当于孕周天）。"},
        {"测排卵 肝脏", "肝未见明显异常声像。侧卵巢见发展/优势/成熟卵泡。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quickConclusion(selectionOf(c.selection), true), u8(c.impression)) << c.selection;
}

TEST(QuickDescription, PairedRegionsChooseTheirNormalVariant)
{
    const struct {
        const char* selection;
        const char* findings;
    } cases[] = {
        {"右肾 左肾",
         "双肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。双输尿管无扩张。"
         "CDFI：上述脏器未探及异常血流信号。"},
        {"左肾", "左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。"
                 "CDFI：上述脏器未探及异常血流信号。"},
        {"右眼", "右眼大小形态及结构正常，右眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"
                 "，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"},
        {"右附件 左附件", "双侧附件区未见明显异常回声。CDFI：上述脏器未探及异常血流信号。"},
        {"右乳房 左乳房", "双乳形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，"
                         "未见明确囊、实性占位。CDFI：上述脏器未探及异常血流信号。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quickDescription(selectionOf(c.selection), true), u8(c.findings)) << c.selection;
}

TEST(QuickDescription, KidneyBesideAnAbnormalOneKeepsItsOwnNormalText)
{
    const QString text = quickDescription(selectionOf("右肾=右肾结石 左肾"), true);
    EXPECT_TRUE(text.startsWith(describeRegion(region::RightKidney, QStringLiteral("g"), u8("右"), true).text));
    EXPECT_TRUE(text.contains(u8("。左肾形态大小正常，") ));
    EXPECT_TRUE(text.endsWith(u8("左输尿管无扩张。") + kGeneralDoppler));
}

TEST(QuickDescription, LegsStandOnTheirOwnLines)
{
    const QString leg = normalDescription(region::RightLeg, NormalCase::Alone, true);
    EXPECT_TRUE(leg.startsWith(u8("    右侧股总")));
    EXPECT_EQ(quickDescription(selectionOf("右腿血管"), true), leg);
    EXPECT_EQ(quickDescription(selectionOf("右腿血管"), false), leg); // always examined with Doppler
    EXPECT_EQ(quickDescription(selectionOf("肝脏 右腿血管"), true),
              normalDescription(region::Liver, NormalCase::Alone, true) + kGeneralDoppler + u8("\r\n") + leg);
    EXPECT_EQ(quickDescription(selectionOf("右腿血管 左腿血管"), true),
              normalDescription(region::RightLeg, NormalCase::BothNormal, true));
}

TEST(QuickDescription, FetalAndMaternalParts)
{
    const QString fetal = normalDescription(region::EarlyMidPregnancy, NormalCase::Alone, true);
    EXPECT_EQ(quickDescription(selectionOf("早中孕"), true), fetal);
    EXPECT_EQ(quickDescription(selectionOf("早中孕 胸腔积液"), true),
              u8("胎儿：\r\n") + fetal + u8("\r\n\r\n母体：\r\n") + normalDescription(region::PleuralEffusion, NormalCase::Alone, true));
    // The grey-scale fetal text leaves out the cord Doppler.
    EXPECT_FALSE(quickDescription(selectionOf("中晚孕"), false).contains(u8("S/D")));
}

TEST(QuickTexts, UterusAndAdnexaNotShownHidesTheAdnexa)
{
    const SelectionState s = selectionOf("子宫=子宫附件显示不清 右附件 左附件");
    EXPECT_FALSE(quickDescription(s, true).contains(u8("附件区")));
    const QString impression = quickConclusion(s, true);
    EXPECT_FALSE(impression.contains(u8("侧附件")));
    EXPECT_FALSE(impression.contains(u8("右附件")));
    EXPECT_FALSE(impression.contains(u8("左附件")));
}

TEST(QuickTexts, OvulationFollowsTheAdnexaAndNeedsAUterusThatCanOvulate)
{
    const QString follicles = normalDescription(region::Ovulation, NormalCase::Alone, true);
    EXPECT_EQ(quickDescription(selectionOf("测排卵"), true), follicles);
    EXPECT_EQ(quickConclusion(selectionOf("子宫=始基子宫 测排卵"), true).contains(u8("卵泡")), false);
}

// The adnexa's rules describe some findings for both ovaries; the composition
// must then neither repeat the side word nor lose the other side's findings.
class AdnexaAssembly : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rulesFor(region::RightAdnexa).conclude)
            GTEST_SKIP() << "adnexa phrase rules not written yet";
    }
};

TEST_F(AdnexaAssembly, BilateralFindingOnTheLeftKeepsTheRightFinding)
{
    const SelectionState s = selectionOf("右附件=巧克力囊肿 左附件=多囊卵巢");
    const QString right = concludeRegion(region::RightAdnexa, QStringLiteral("e"), {}, true).phrase;
    const QString left = concludeRegion(region::LeftAdnexa, QStringLiteral("c"), {}, true).phrase;
    EXPECT_EQ(quickConclusion(s, true), u8("1、右附件") + right + u8("双附件") + left + u8("\r\n"));
    const QString findings = quickDescription(s, true);
    EXPECT_TRUE(findings.contains(describeRegion(region::RightAdnexa, QStringLiteral("e"), {}, true).text));
    EXPECT_TRUE(findings.contains(describeRegion(region::LeftAdnexa, QStringLiteral("c"), {}, true).text));
}

TEST_F(AdnexaAssembly, ASideNotShownGetsItsNoteBesideTheOthersFinding)
{
    const SelectionState s = selectionOf("右附件=巧克力囊肿 左附件=显示不清");
    const QString impression = quickConclusion(s, true);
    EXPECT_TRUE(impression.startsWith(u8("1、右附件"))) << impression.toStdString();
    EXPECT_TRUE(impression.endsWith(u8("2、左附件显示不清。"))) << impression.toStdString();
    EXPECT_EQ(quickConclusion(selectionOf("右附件=显示不清 左附件=显示不清"), true), u8("膀胱不充盈，双附件显示不清。"));
}

} // namespace
} // namespace report
