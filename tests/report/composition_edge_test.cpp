// Assembly of the quick texts: the general Doppler sentence, the impression's
// normal sentence and its notes, paired regions, pregnancy, and what the
// selection leaves out.

#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "report/region_rules.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace report {
namespace {

using testing::selectionOf;

// Whole texts are compared against this sentence, both by exact equality and by containment, so it
// must match the composed Doppler sentence character for character.
const QString kGeneralDoppler = u"CDFI：上述脏器未探及异常血流信号。"_s;

TEST(QuickDescription, GeneralDopplerSentenceOnlyWhenNoRegionStatedItsOwn)
{
    const struct {
        QString selection;
        bool colour;
        bool expectSentence;
    } cases[] = {
        {u"肝脏 胆囊 胰腺 脾脏"_s, true, true},
        {u"肝脏 胆囊 胰腺 脾脏"_s, false, false}, // grey-scale report: no Doppler at all
        {u"心脏 肝脏"_s, true, false},           // the heart's text has its own
        {u"颈动脉 肝脏"_s, true, false},
        {u"右眼 肝脏"_s, true, false},
        {u"胆囊=胆囊结石"_s, true, true},  // a stone carries no Doppler clause
        {u"胆囊=胆囊息肉"_s, true, false}, // a polyp does
        {u"胰腺=胰腺显示不清"_s, true, false}, // not shown, so not examined with Doppler
        {u"膀胱=膀胱显示不清"_s, true, false},
        {u"阑尾"_s, true, false},
        {u"测排卵"_s, true, false},
        {u"胸腔积液 腹腔积液"_s, true, false}, // written after the sentence's place
        {u"中晚孕 肝脏"_s, true, false},      // the normal fetal text states the cord flow
    };
    // For a grey-scale report the check is stronger than the table row: no "CDFI" may appear
    // anywhere in the text, not just the general sentence.
    for (const auto& c : cases) {
        const QString text = quickDescription(selectionOf(c.selection), c.colour);
        EXPECT_EQ(text.contains(kGeneralDoppler), c.expectSentence) << c.selection << " colour=" << c.colour;
        if (!c.colour) {
            EXPECT_FALSE(text.contains(u"CDFI"_s)) << c.selection;
        }
    }
}

// An empty SelectionState yields empty findings and impression, yet the remark is never empty. The
// remark falls back to the general caveat, and 早孕 keeps it; 早中孕 and 中晚孕 switch it to the pregnancy
// caveat.
TEST(QuickTexts, NothingTickedGivesEmptyTextsAndTheGeneralCaveat)
{
    const SelectionState empty;
    EXPECT_EQ(quickDescription(empty, true), QString());
    EXPECT_EQ(quickConclusion(empty, true), QString());
    EXPECT_EQ(quickRemark(empty), generalCaveat());
    EXPECT_EQ(quickRemark(selectionOf(u"早孕"_s)), generalCaveat());
    EXPECT_EQ(quickRemark(selectionOf(u"早中孕"_s)), pregnancyCaveat());
    EXPECT_EQ(quickRemark(selectionOf(u"中晚孕=脐带绕颈"_s)), pregnancyCaveat());
}

// Codes are written straight onto the liver's entry, but only the gallbladder was ticked. The
// impression therefore stays the gallbladder-only normal sentence "胆未见明显异常声像。", and the findings
// stay its normal text followed by the general Doppler sentence.
TEST(QuickTexts, DiseasesOfAnUntickedRegionAreIgnored)
{
    // The liver's list was marked but never confirmed.
    SelectionState s = selectionOf(u"胆囊"_s);
    s[region::Liver].codes = u"b"_s;
    EXPECT_EQ(quickConclusion(s, true), u"胆未见明显异常声像。"_s);
    EXPECT_EQ(quickDescription(s, true), normalDescription(region::Gallbladder, NormalCase::Alone, true) + kGeneralDoppler);
    // So is a uterus code that would hide the adnexa or the follicles.
    s = selectionOf(u"右附件 测排卵"_s);
    // The uterus code "wy" sits on an unticked uterus. So it must neither drop the right adnexa's
    // normal sentence nor remove the follicle sentence that closes the impression.
    s[region::Uterus].codes = u"wy"_s;
    EXPECT_TRUE(quickDescription(s, true).contains(u"右侧附件区未见明显异常回声。"_s));
    EXPECT_TRUE(quickConclusion(s, true).endsWith(u"侧卵巢见发展/优势/成熟卵泡。"_s));
}

// Once any region has a finding, the findings come first as "1、" and the normal regions follow as
// "2、", joined by "\r\n". When every region is normal, the result is one unnumbered sentence. A
// kidney with a finding still leaves its ureter in the normal part, as in "左肾=左肾囊肿". When both
// kidneys carry "a", nothing normal is left and the text ends in "\r\n" with no item 2.
TEST(QuickConclusion, NormalSentenceNamesAndNotes)
{
    const struct {
        QString selection;
        QString impression;
    } cases[] = {
        {u"肝脏 胆囊 胰腺 脾脏 右肾 左肾 膀胱 前列腺"_s, u"肝胆胰脾、双肾双输尿管、膀胱、前列腺未见明显异常声像。"_s},
        {u"右肾"_s, u"右肾右输尿管未见明显异常声像。"_s},
        {u"左肾=左肾囊肿"_s, u"1、左肾囊肿。\r\n2、左输尿管未见明显异常声像。"_s},
        {u"左肾=左肾未探及 右肾"_s, u"1、左肾未探及。\r\n2、右肾、右输尿管未见明显异常声像。"_s},
        {u"右肾=右输尿管结石 左肾=左肾囊肿"_s, u"1、右输尿管段结石。左肾囊肿。\r\n2、左输尿管未见明显异常声像。"_s},
        {u"右肾=g 左肾=g"_s, u"1、双肾结石。\r\n2、双输尿管未见明显异常声像。"_s},
        {u"右肾=a 左肾=a"_s, u"1、双输尿管段结石。\r\n"_s},
        {u"肠"_s, u"肠区扫查未见明显异常声像。"_s},
        {u"肝脏 肠"_s, u"肝未见明显异常声像，肠区扫查未发现明显异常声像。"_s},
        {u"阑尾 肠"_s, u"右下腹未见典型阑尾肿大声像，肠区扫查未发现明显异常声像。"_s},
        {u"胆囊=餐后胆囊不清 胰腺=胰腺显示不清 脾脏=脾显示不清"_s,
         u"餐后胆囊显示不清，胰腺因胃肠气干扰显示不清，脾因肺下界掩盖显示不清。"_s},
        {u"脾脏=脾未探及 肝脏"_s, u"1、脾未探及。\r\n2、肝未见明显异常声像。"_s},
        {u"胸腔积液 肝脏"_s, u"1、胸腔积液。\r\n2、肝未见明显异常声像。"_s},
        {u"腹腔积液"_s, u"1、腹腔积液。\r\n"_s},
        {u"体表检查"_s, u"体表肿胀处扫查未见明显异常声像。"_s},
        {u"肝脏 右腿血管 左腿血管"_s, u"肝未见明显异常声像。双下肢血管扫查未见明显异常声像。"_s},
        {u"颈动脉"_s, u"双侧颈动脉未见明显异常声像。"_s},
        {u"颈动脉=右颈总动脉斑块"_s, u"1、右颈总动脉附壁斑块。\r\n2、左侧颈动脉未见明显异常声像。"_s},
        {u"早孕 肝脏=脂肪肝"_s, u"1、脂肪肝。\r\n2、宫内早孕。"_s},
        {u"早孕 肝脏"_s, u"宫内早孕。肝未见明显异常声像。"_s},
        {u"中晚孕 肝脏=脂肪肝 胆囊"_s, u"1、脂肪肝。\r\n2、单活胎头位中晚孕。母体胆未见明显异常声像。"_s},
        {u"早中孕"_s, u"单活胎头位中孕（相当于孕周天）。"_s},
        {u"测排卵 肝脏"_s, u"肝未见明显异常声像。侧卵巢见发展/优势/成熟卵泡。"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quickConclusion(selectionOf(c.selection), true), c.impression) << c.selection;
}

// Two ticked sides that are both normal collapse into one "双" paragraph, for example
// "双肾…双输尿管无扩张。". The eye has its own Doppler clause, so the general sentence is left out there.
TEST(QuickDescription, PairedRegionsChooseTheirNormalVariant)
{
    const struct {
        QString selection;
        QString findings;
    } cases[] = {
        {u"右肾 左肾"_s,
         u"双肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。双输尿管无扩张。"
         "CDFI：上述脏器未探及异常血流信号。"_s},
        {u"左肾"_s, u"左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。"
                 "CDFI：上述脏器未探及异常血流信号。"_s},
        {u"右眼"_s, u"右眼大小形态及结构正常，右眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰"
                 "，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s},
        {u"右附件 左附件"_s, u"双侧附件区未见明显异常回声。CDFI：上述脏器未探及异常血流信号。"_s},
        {u"右乳房 左乳房"_s, u"双乳形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，"
                         "未见明确囊、实性占位。CDFI：上述脏器未探及异常血流信号。"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quickDescription(selectionOf(c.selection), true), c.findings) << c.selection;
}

TEST(QuickDescription, KidneyBesideAnAbnormalOneKeepsItsOwnNormalText)
{
    // The abnormal right kidney's text, from describeRegion with code "g" and side word "右",
    // leads. The left kidney then adds its full normal text, and the left ureter sentence plus the
    // general Doppler sentence close the whole text.
    const QString text = quickDescription(selectionOf(u"右肾=右肾结石 左肾"_s), true);
    EXPECT_TRUE(text.startsWith(describeRegion(region::RightKidney, u"g"_s, u"右"_s, true).text));
    EXPECT_TRUE(text.contains(u"。左肾形态大小正常，"_s ));
    EXPECT_TRUE(text.endsWith(u"左输尿管无扩张。"_s + kGeneralDoppler));
}

TEST(QuickDescription, LegsStandOnTheirOwnLines)
{
    const QString leg = normalDescription(region::RightLeg, NormalCase::Alone, true);
    // The leg text opens with a four-space indent. A leg alone gives exactly its normal text, with
    // no general Doppler sentence appended.
    EXPECT_TRUE(leg.startsWith(u"    右侧股总"_s));
    EXPECT_EQ(quickDescription(selectionOf(u"右腿血管"_s), true), leg);
    // A grey-scale report keeps the grey-scale sentences only.
    const QString bModeLeg = normalDescription(region::RightLeg, NormalCase::Alone, false);
    EXPECT_EQ(quickDescription(selectionOf(u"右腿血管"_s), false), bModeLeg);
    EXPECT_FALSE(bModeLeg.contains(u"CDFI"_s) || bModeLeg.contains(u"血流"_s) || bModeLeg.contains(u"PW"_s));
    // Dropping the flow clauses must not drop the compression finding, which is a grey-scale
    // observation.
    EXPECT_TRUE(bModeLeg.contains(u"探头加压后管腔能被完全压瘪。"_s));
    // After other regions, the leg comes last on a new line ("\r\n"), following the general
    // Doppler sentence.
    EXPECT_EQ(quickDescription(selectionOf(u"肝脏 右腿血管"_s), true),
              normalDescription(region::Liver, NormalCase::Alone, true) + kGeneralDoppler + u"\r\n"_s + leg);
    // Both legs normal use the right leg's BothNormal variant in place of two single-leg texts.
    EXPECT_EQ(quickDescription(selectionOf(u"右腿血管 左腿血管"_s), true),
              normalDescription(region::RightLeg, NormalCase::BothNormal, true));
}

TEST(QuickDescription, FetalAndMaternalParts)
{
    const QString fetal = normalDescription(region::EarlyMidPregnancy, NormalCase::Alone, true);
    EXPECT_EQ(quickDescription(selectionOf(u"早中孕"_s), true), fetal);
    // Once a maternal region joins the fetus, the text splits under "胎儿：" and "母体：" headings,
    // separated by a blank line.
    EXPECT_EQ(quickDescription(selectionOf(u"早中孕 胸腔积液"_s), true),
              u"胎儿：\r\n"_s + fetal + u"\r\n\r\n母体：\r\n"_s + normalDescription(region::PleuralEffusion, NormalCase::Alone, true));
    // The grey-scale fetal text leaves out the cord Doppler.
    EXPECT_FALSE(quickDescription(selectionOf(u"中晚孕"_s), false).contains(u"S/D"_s));
}

TEST(QuickTexts, UterusAndAdnexaNotShownHidesTheAdnexa)
{
    // The uterus code for "uterus and adnexa not shown" removes every adnexa mention from the
    // findings and the impression, even though both adnexa were ticked.
    const SelectionState s = selectionOf(u"子宫=子宫附件显示不清 右附件 左附件"_s);
    EXPECT_FALSE(quickDescription(s, true).contains(u"附件区"_s));
    const QString impression = quickConclusion(s, true);
    EXPECT_FALSE(impression.contains(u"侧附件"_s));
    EXPECT_FALSE(impression.contains(u"右附件"_s));
    EXPECT_FALSE(impression.contains(u"左附件"_s));
}

TEST(QuickTexts, OvulationFollowsTheAdnexaAndNeedsAUterusThatCanOvulate)
{
    const QString follicles = normalDescription(region::Ovulation, NormalCase::Alone, true);
    EXPECT_EQ(quickDescription(selectionOf(u"测排卵"_s), true), follicles);
    // A 始基子宫 uterus removes the follicle finding from the impression, even though 测排卵 was ticked.
    EXPECT_EQ(quickConclusion(selectionOf(u"子宫=始基子宫 测排卵"_s), true).contains(u"卵泡"_s), false);
}

// The adnexa's rules describe some findings for both ovaries; the composition
// must then neither repeat the side word nor lose the other side's findings.
class AdnexaAssembly : public ::testing::Test {
protected:
    // The adnexa have rules of their own: without them these cases would
    // pass on the common assembly and prove nothing.
    void SetUp() override { ASSERT_TRUE(rulesFor(region::RightAdnexa).conclude); }
};

TEST_F(AdnexaAssembly, BilateralFindingOnTheLeftKeepsTheRightFinding)
{
    const SelectionState s = selectionOf(u"右附件=巧克力囊肿 左附件=多囊卵巢"_s);
    // Each side's phrase is built alone, with an empty side word. The combined impression puts the
    // right's phrase after "右附件" and the left's after "双附件", on a single numbered line.
    const QString right = concludeRegion(region::RightAdnexa, u"e"_s, {}, true).phrase;
    const QString left = concludeRegion(region::LeftAdnexa, u"c"_s, {}, true).phrase;
    EXPECT_EQ(quickConclusion(s, true), u"1、右附件"_s + right + u"双附件"_s + left + u"\r\n"_s);
    const QString findings = quickDescription(s, true);
    // The right ovary is measured once, in the description of both.
    const QString rightFinding = describeRegion(region::RightAdnexa, u"e"_s, {}, true).text;
    // The right finding opens with its ovary-size clause. mid() skips that clause's length, and
    // the remainder, prefixed with "右侧", must still appear; the ovary size itself must appear
    // exactly once.
    EXPECT_TRUE(findings.contains(u"右侧"_s + rightFinding.mid(QString(u"侧卵巢大小mmXmm，"_s).size())));
    EXPECT_EQ(findings.count(u"右侧卵巢大小"_s), 1) << findings;
    EXPECT_TRUE(findings.contains(describeRegion(region::LeftAdnexa, u"c"_s, {}, true).text));
}

TEST_F(AdnexaAssembly, ASideNotShownGetsItsNoteBesideTheOthersFinding)
{
    const SelectionState s = selectionOf(u"右附件=巧克力囊肿 左附件=显示不清"_s);
    const QString impression = quickConclusion(s, true);
    EXPECT_TRUE(impression.startsWith(u"1、右附件"_s)) << impression.toStdString();
    EXPECT_TRUE(impression.endsWith(u"2、左附件显示不清。"_s)) << impression.toStdString();
    // When neither adnexa is shown, the two notes merge into one unnumbered sentence that begins
    // with the bladder note "膀胱不充盈".
    EXPECT_EQ(quickConclusion(selectionOf(u"右附件=显示不清 左附件=显示不清"_s), true), u"膀胱不充盈，双附件显示不清。"_s);
}

} // namespace
} // namespace report
