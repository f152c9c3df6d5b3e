// Phrase rules of the eyes, breasts, heart, urinary and genital organs,
// digestive tract, pregnancy, body surface and leg vessels: the side handling,
// the special entries, the joins and the flags each region is known by; and
// the rule registry that maps every region to its rules.

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/regions/region.h"
#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace report {
namespace {

constexpr bool kColour = true; // "彩超报告"
constexpr bool kBMode = false; // "B超报告"


// The code text of the named diseases of a region.
QString codesOf(int regionNumber, const std::vector<QString>& names)
{
    QString codes;
    for (const QString& name : names) {
        const QChar code = diseaseCodeByName(regionNumber, name);
        EXPECT_FALSE(code.isNull()) << "region " << regionNumber << " lists no " << name.toStdString();
        codes += code;
    }
    return codes;
}

Description describe(int regionNumber, const QString& codes, const QString& side, bool colour)
{
    const RegionRules rules = rulesFor(regionNumber);
    EXPECT_NE(rules.describe, nullptr) << "region " << regionNumber;
    if (!rules.describe)
        return {};
    const Picks picks(regionNumber, codes);
    return rules.describe(RuleInput{picks, side, colour});
}

Conclusion conclude(int regionNumber, const QString& codes, const QString& side, bool colour)
{
    const RegionRules rules = rulesFor(regionNumber);
    EXPECT_NE(rules.conclude, nullptr) << "region " << regionNumber;
    if (!rules.conclude)
        return {};
    const Picks picks(regionNumber, codes);
    return rules.conclude(RuleInput{picks, side, colour});
}

std::string s(const QString& text)
{
    return text.toStdString();
}

// ---------------------------------------------------------------- descriptions

struct DescribeCase {
    const char* what;
    int region;
    std::vector<QString> diseases;
    QString side;
    bool colour;
    QString exact; // empty: not checked, like the four below
    QString startsWith;
    QString endsWith;
    QString contains;
    QString absent;
    int ownDoppler = -1;      // -1: not checked
    bool oneSentence = false; // the region reads as one sentence: a single "。", at the end
    bool bothSides = false;   // the text speaks of both ovaries
};

class DescribeSpecifics : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeSpecifics, Holds)
{
    const DescribeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const Description d = describe(c.region, codesOf(c.region, c.diseases), c.side, c.colour);
    const std::string text = s(d.text);
    if (!c.exact.isEmpty()) {
        EXPECT_EQ(d.text, c.exact);
    }
    if (!c.startsWith.isEmpty()) {
        EXPECT_TRUE(d.text.startsWith(c.startsWith)) << text;
    }
    if (!c.endsWith.isEmpty()) {
        EXPECT_TRUE(d.text.endsWith(c.endsWith)) << text;
    }
    if (!c.contains.isEmpty()) {
        EXPECT_TRUE(d.text.contains(c.contains)) << text;
    }
    if (!c.absent.isEmpty()) {
        EXPECT_FALSE(d.text.contains(c.absent)) << text;
    }
    if (c.ownDoppler >= 0) {
        EXPECT_EQ(d.ownDoppler, c.ownDoppler == 1);
    }
    EXPECT_EQ(d.bothSides, c.bothSides);
    if (c.oneSentence) {
        EXPECT_EQ(d.text.count(u'。'), 1) << text;
        EXPECT_TRUE(d.text.endsWith(u'。')) << text;
    }
}

const DescribeCase kDescribeCases[] = {
    // Eyes: the side word opens the biometry slot; the colour report closes
    // with the eye's Doppler statement; OwnDoppler whatever the report type.
    {"eye colour", region::RightEye, {u"白内障"_s}, u"右"_s, kColour, {}, u"右眼轴长mm，晶状体厚mm，"_s,
     u"CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s, {}, {}, 1, true},
    {"eye B-mode", region::LeftEye, {u"视网膜母细胞瘤"_s, u"玻璃体出血"_s}, u"左"_s, kBMode, {},
     u"左眼轴长mm，晶状体厚mm，"_s, {}, {}, u"CDFI"_s, 1, true},
    // Breasts: the caller writes the side; the left list's own names work.
    {"breast without side word", region::RightBreast, {u"右乳腺囊肿"_s}, {}, kColour, {}, u"乳房"_s, {},
     u"无回声区"_s, u"右"_s, 1, true},
    {"left breast list", region::LeftBreast, {u"乳腺小叶增生"_s, u"左乳腺纤维腺瘤"_s}, {}, kBMode, {}, {},
     {}, u"椭圆形低回声团块"_s, u"CDFI"_s, 1, true},
    {"hyperplasia alone has no Doppler", region::LeftBreast, {u"乳腺小叶增生"_s}, {}, kColour, {}, {},
     u"未见明确囊、实性占位。"_s, {}, {}, 0, true},
    // "Not shown" entries give their sentence only.
    {"bladder not shown", region::Bladder, {u"膀胱显示不清"_s, u"膀胱结石"_s}, {}, kColour, u"膀胱无尿显示不清。"_s,
     {}, {}, {}, {}, 0},
    {"prostate not shown", region::Prostate, {u"前列腺显示不清"_s, u"前列腺癌"_s}, {}, kColour,
     u"因膀胱无尿，前列腺显示不清。"_s, {}, {}, {}, {}, 0},
    {"uterus not shown", region::Uterus, {u"子宫附件显示不清"_s, u"浆膜下肌瘤"_s}, {}, kColour,
     u"膀胱不充盈，子宫及双附件图像模糊难辨，建议充盈膀胱后复查。"_s, {}, {}, {}, {}, 0},
    {"adnexa not shown", region::RightAdnexa, {u"显示不清"_s, u"巧克力囊肿"_s}, {}, kColour, u"附件显示不清。"_s,
     {}, {}, {}, {}, 0},
    // Seminal vesicles: a right part and a left part.
    {"vesicle absent on the right", region::SeminalVesicles, {u"右精囊未探及"_s, u"左精囊结石"_s}, {}, kColour,
     {}, u"右侧精囊未探及，左侧精囊"_s, {}, u"强回声团"_s, {}, -1, true},
    {"vesicle absent on the left", region::SeminalVesicles, {u"左精囊未探及"_s}, {}, kColour, {}, u"右侧精囊"_s,
     u"左侧精囊未探及。"_s, {}, {}, 0, true},
    // Testes: the side word, then "侧睾丸".
    {"testes both sides", region::RightTestis, {u"睾丸炎"_s}, u"双"_s, kColour, {}, u"双侧睾丸"_s, {}, {},
     {}, 1, true},
    {"testis left", region::LeftTestis, {u"睾丸鞘膜积液"_s}, u"左"_s, kColour, {}, u"左侧睾丸"_s, {}, {},
     {}, 0, true},
    // Appendix: one sentence by priority, with the fecalith variant.
    {"fecalith alone reads as simple appendicitis", region::Appendix, {u"阑尾粪石"_s}, {}, kColour, {},
     u"右下腹麦氏点处探及肿大阑尾"_s, {}, u"强回声团伴声影"_s, {}, 1},
    {"gangrenous over simple", region::Appendix, {u"坏疽性阑尾炎"_s, u"单纯性阑尾炎"_s}, {}, kBMode, {},
     u"右下腹探及肿大阑尾"_s, {}, u"连续性中断"_s, u"麦氏点"_s, 1},
    {"abscess over gangrenous", region::Appendix, {u"坏疽性阑尾炎"_s, u"阑尾周围脓肿"_s}, {}, kBMode, {},
     u"右下腹探及一不规则混合回声包块"_s, {}, u"肿大阑尾结构"_s, u"连续性中断"_s, 1},
    // Uterus: after a hysterectomy nothing of the uterus, its cervix or its
    // lesions' Doppler is left; a cervical stump keeps its cervix.
    {"total hysterectomy", region::Uterus, {u"子宫全切术后"_s, u"宫颈囊肿"_s, u"浆膜下肌瘤"_s, u"子宫直肠窝积液"_s}, {},
     kColour, {}, u"子宫全切术后"_s, u"，阴道残端上方见无回声区，深mm。"_s, {}, u"CDFI"_s, 0, true},
    {"cervical stump", region::Uterus, {u"宫颈残端"_s, u"宫颈囊肿"_s}, {}, kColour, {}, u"子宫次全切除术后"_s,
     {}, u"宫颈部见"_s, {}, 1, true},
    // Adnexa: the caller writes the side word, except for a text about both
    // ovaries, where a one-sided finding names its own side.
    {"adnexa one side", region::RightAdnexa, {u"卵泡囊肿"_s}, {}, kColour, {}, u"侧卵巢"_s, {}, {},
     {}, 1},
    {"polycystic ovaries", region::RightAdnexa, {u"多囊卵巢"_s}, {}, kColour, {}, u"双侧卵巢"_s, {}, {},
     {}, 1, false, true},
    {"both ovaries with a one-sided cyst", region::LeftAdnexa, {u"黄素囊肿"_s, u"卵泡囊肿"_s}, {}, kBMode, {},
     u"双侧卵巢"_s, {}, u"左侧卵巢内见一类圆形无回声区"_s, u"CDFI"_s, 1, false, true},
    // Pregnancy.
    {"second trimester frame", region::EarlyMidPregnancy, {u"单脐动脉"_s}, {}, kColour, {},
     u"宫内可见1个胎儿，胎方位位，"_s, u"脐动脉血流S/D=。"_s, u"股骨长mm，"_s, {}},
    {"late pregnancy closing sentence", region::MidLatePregnancy, {u"脐带绕颈"_s}, {}, kColour, {},
     u"宫内可见1个胎儿，胎方位位，"_s, u"脐动脉血流S/D=。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s,
     {}, {}},
    {"dead fetus has no umbilical flow", region::MidLatePregnancy, {u"胎死宫内"_s}, {}, kBMode, {}, {},
     u"羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s,
     u"未见胎心搏动"_s, u"S/D"_s},
    {"very early pregnancy as one sentence", region::VeryEarlyPregnancy, {u"子宫直肠窝积液"_s, u"肌壁间肌瘤"_s}, {},
     kColour, {}, u"子宫增大，"_s, u"子宫直肠窝见无回声区，深mm。"_s, {}, {}, 1, true},
    {"stomach", region::Stomach, {u"胃下垂"_s, u"胃息肉"_s}, {}, kColour, {}, u"胃饮水600ml扫查，"_s, {},
     u"胃小弯角切迹"_s, u"未见明显肿块和溃疡灶"_s, 1, true},
    // Legs: two indented paragraphs; the normal paragraphs keep their flow
    // clauses under either report type, a disease text under B-mode shows
    // grey scale and compression only.
    {"leg B-mode", region::RightLeg, {u"深静脉血栓形成"_s}, u"右"_s, kBMode, {},
     u"    右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常"_s, {},
     u"\r\n    右侧股总/股浅/腘/小腿肌间静脉增宽"_s, u"血栓段管腔内血流信号"_s, 1},
    {"limb artery without 侧", region::RightLeg, {u"动脉硬化闭塞症"_s}, u"右"_s, kBMode, {},
     u"    右下肢动脉管壁增厚毛糙"_s, {}, {}, u"CDFI狭窄处"_s, 1},
    {"leg colour keeps the normal venous paragraph", region::LeftLeg, {u"动脉硬化闭塞症"_s}, u"左"_s, kColour, {},
     u"    左下肢动脉"_s, u"瓦氏试验、远端肢体挤压试验未见异常反流。"_s,
     u"\r\n    左侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常"_s, {}, 1},
};

INSTANTIATE_TEST_SUITE_P(OtherRegions, DescribeSpecifics, ::testing::ValuesIn(kDescribeCases),
                         [](const ::testing::TestParamInfo<DescribeCase>& info) {
                             return std::to_string(info.index);
                         });

TEST(LegRule, DiseaseAndNormalTextsFollowTheReportType)
{
    const QString codes = codesOf(region::LeftLeg, {u"深静脉血栓形成"_s});
    const Description colour = describe(region::LeftLeg, codes, u"左"_s, kColour);
    const Description bMode = describe(region::LeftLeg, codes, u"左"_s, kBMode);
    EXPECT_TRUE(colour.text.contains(u"CDFI血栓段管腔内血流信号充盈缺损/消失"_s));
    EXPECT_FALSE(bMode.text.contains(u"血栓段管腔内血流信号"_s)) << s(bMode.text);
    EXPECT_TRUE(bMode.text.contains(u"探头加压后管腔不能被压瘪"_s));
    // The normal arteries keep only their grey-scale sentence.
    EXPECT_TRUE(bMode.text.contains(u"血管腔内透声好。"_s)) << s(bMode.text);
    EXPECT_FALSE(bMode.text.contains(u"CDFI"_s)) << s(bMode.text);
}

TEST(HeartRule, GivesTheMeasurementTemplateForEitherReportType)
{
    const QString codes = codesOf(region::Heart, {u"心脏疾病通用模板"_s});
    const QString twoD
        = u"心脏超声检查：\r\n    二维测量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，"
          "右心室流出道内径mm，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，"
          "主动脉根部内径mm，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。"_s;
    const QString doppler
        = u"\r\n    频谱多普勒：二尖瓣E峰最大流速cm/s，二尖瓣A峰最大流速cm/s，三尖瓣最大流速cm/s，"
          "主动脉根部最大流速cm/s，主肺动脉最大流速cm/s。\r\n    彩色多普勒：二尖瓣反流，三尖瓣反流，"
          "主动脉瓣反流，肺动脉瓣反流，心房水平分流，心室水平分流，大动脉水平分流。"_s;
    const QString image
        = u"\r\n    二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，"
          "二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔软，"
          "开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，形态正常，"
          "主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放活动正常，"
          "关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。"_s;

    const Description colour = describe(region::Heart, codes, {}, kColour);
    EXPECT_EQ(colour.text, twoD + doppler + image);
    EXPECT_TRUE(colour.ownDoppler);
    const Description bMode = describe(region::Heart, codes, {}, kBMode);
    EXPECT_EQ(bMode.text, twoD + image);
    EXPECT_TRUE(bMode.ownDoppler);

    const Conclusion c = conclude(region::Heart, codes, {}, kColour);
    EXPECT_EQ(c.phrase, u"心脏结构及血流未见明显异常，左室收缩功能正常（左室射血分数%）。"_s);
    EXPECT_EQ(concludeRegion(region::Heart, codes, {}, kBMode).phrase,
              u"心脏结构未见明显异常，左室收缩功能正常（左室射血分数%）。"_s);
    EXPECT_TRUE(c.produced);
}

// ---------------------------------------------------------------- conclusions

struct ConcludeCase {
    const char* what;
    int region;
    std::vector<QString> diseases;
    QString side;
    QString phrase; // {}: only the flags are checked
    bool produced = true;
    QString effusionLine = {};
    bool bothSides = false;
    QString healthySide = {};
};

class ConcludeSpecifics : public ::testing::TestWithParam<ConcludeCase> {};

TEST_P(ConcludeSpecifics, Holds)
{
    const ConcludeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const QString codes = codesOf(c.region, c.diseases);
    const Conclusion r = conclude(c.region, codes, c.side, kColour);
    EXPECT_EQ(r.phrase, c.phrase);
    EXPECT_EQ(r.produced, c.produced);
    // What the region works out beside its phrase, in its own file.
    EXPECT_EQ(regions::effusionLine(c.region, codes), c.effusionLine);
    EXPECT_EQ(describe(c.region, codes, c.side, kColour).bothSides, c.bothSides);
    EXPECT_EQ(regions::healthySideName(c.region, codes), c.healthySide);
}

const ConcludeCase kConcludeCases[] = {
    // Eyes: side word and "眼" in front, "伴"-joined.
    {"eye", region::RightEye, {u"白内障"_s, u"晶状体半脱位"_s}, u"右"_s, u"右眼晶状体半脱位伴白内障。"_s},
    {"both eyes with equal codes", region::RightEye, {u"部分性视网膜脱离"_s}, u"双"_s, u"双眼部分性视网膜脱离。"_s},
    // Breasts: one phrase of the hyperplasia group, the most specific one.
    {"sclerosing before fibrous before lobular", region::RightBreast,
     {u"乳腺小叶增生"_s, u"纤维腺病型增生"_s, u"硬化腺病型增生"_s}, {}, u"乳腺增生（硬化性腺病可能），BI-RADS  类，建议超声引导下穿刺活检进一步检查。"_s},
    {"fibrous before lobular", region::LeftBreast, {u"乳腺小叶增生"_s, u"纤维腺病型增生"_s}, {},
     u"乳腺增生（纤维腺病可能），BI-RADS  类。"_s},
    {"group phrase first", region::LeftBreast, {u"左乳腺囊肿"_s, u"乳腺小叶增生"_s}, {}, u"乳腺小叶增生伴乳腺囊肿，BI-RADS  类。"_s},
    // "Not shown" entries leave the phrase to the impression's note.
    {"bladder not shown", region::Bladder, {u"膀胱显示不清"_s, u"膀胱结石"_s}, {}, {}, false},
    {"prostate not shown", region::Prostate, {u"前列腺显示不清"_s}, {}, {}, false},
    {"adnexa not shown", region::RightAdnexa, {u"显示不清"_s, u"卵泡囊肿"_s}, {}, {}, false},
    // Seminal vesicles: sides merged, "，"-joined, the healthy side named.
    {"vesicles merged", region::SeminalVesicles, {u"急性右精囊炎"_s, u"急性左精囊炎"_s, u"右精囊结石"_s}, {},
     u"双侧精囊炎性改变（急性精囊炎可能），右侧精囊结石。"_s},
    {"left vesicle only", region::SeminalVesicles, {u"左精囊囊肿"_s}, {}, u"左侧精囊囊肿。"_s, true, {}, false,
     u"右侧精囊"_s},
    {"absent vesicle has no other finding", region::SeminalVesicles, {u"右精囊未探及"_s, u"右精囊结石"_s}, {},
     u"右侧精囊未探及。"_s, true, {}, false, u"左侧精囊"_s},
    // Testes: the side in front, "伴"-joined.
    {"testis", region::RightTestis, {u"睾丸炎"_s, u"睾丸鞘膜积液"_s}, u"右"_s, u"右侧睾丸肿大（睾丸炎可能）伴睾丸鞘膜积液。"_s},
    {"testes equal codes", region::LeftTestis, {u"精索静脉曲张"_s}, u"双"_s, u"双侧精索静脉曲张。"_s},
    // Appendix: what ultrasound shows, never a pathological grade.
    {"no grade", region::Appendix, {u"化脓性阑尾炎"_s, u"单纯性阑尾炎"_s}, {}, u"阑尾肿大（急性阑尾炎可能），请结合临床。"_s},
    {"with fecalith", region::Appendix, {u"坏疽性阑尾炎"_s, u"阑尾粪石"_s}, {},
     u"阑尾肿大伴阑尾粪石（急性阑尾炎可能），请结合临床。"_s},
    {"periappendiceal abscess", region::Appendix, {u"阑尾周围脓肿"_s}, {},
     u"右下腹混合回声包块（阑尾周围脓肿可能），请结合临床。"_s},
    // Uterus: pouch fluid is a line of its own; four entries replace what
    // was collected before them; "not shown" replaces everything.
    {"pouch fluid is not joined", region::Uterus, {u"浆膜下肌瘤"_s, u"子宫直肠窝积液"_s}, {}, u"子宫浆膜下肌瘤。"_s, true,
     u"子宫直肠窝积液。"_s},
    {"uterus not shown clears the fluid line", region::Uterus, {u"子宫附件显示不清"_s, u"子宫直肠窝积液"_s}, {},
     u"膀胱不充盈，子宫附件图像模糊难辨。"_s},
    {"infantile uterus replaces", region::Uterus, {u"肌壁间肌瘤"_s, u"宫内节育环"_s, u"幼稚子宫"_s}, {}, u"幼稚子宫。"_s},
    {"total hysterectomy replaces", region::Uterus, {u"子宫全切术后"_s, u"宫颈囊肿"_s, u"浆膜下肌瘤"_s}, {},
     u"子宫全切术后。"_s},
    {"cervical stump keeps its cervix", region::Uterus, {u"宫颈残端"_s, u"宫颈囊肿"_s, u"浆膜下肌瘤"_s}, {},
     u"子宫次全切除术后，宫颈残端纳氏囊肿。"_s},
    {"pelvic fluid after a hysterectomy", region::Uterus, {u"子宫全切术后"_s, u"子宫直肠窝积液"_s}, {},
     u"子宫全切术后。"_s, true, u"盆腔积液。"_s},
    {"malformation asks for a 3D view", region::Uterus, {u"纵隔子宫"_s}, {},
     u"子宫畸形（纵隔子宫可能），建议三维超声检查。"_s},
    // Early pregnancy: the pregnancy phrase is one of the joined phrases.
    {"very early pregnancy", region::VeryEarlyPregnancy, {u"肌壁间肌瘤"_s, u"子宫直肠窝积液"_s}, {},
     u"宫内早早孕伴子宫肌壁间肌瘤。"_s, true, u"子宫直肠窝积液。"_s},
    {"two sacs", region::VeryEarlyPregnancy, {u"双孕囊"_s}, {}, u"宫内早早孕，双孕囊（双胎妊娠可能，建议复查）。"_s},
    {"early pregnancy with pouch fluid only", region::EarlyPregnancy, {u"子宫直肠窝积液"_s}, {}, u"宫内早孕。"_s, true,
     u"子宫直肠窝积液。"_s},
    {"miscarriage variant", region::EarlyPregnancy, {u"难免流产"_s, u"单孕囊双胎"_s}, {},
     u"宫内早孕，双胎妊娠（单绒毛膜可能），难免流产可能。"_s},
    // Later pregnancy: a base phrase, then "，"-joined findings.
    {"second trimester", region::EarlyMidPregnancy, {u"单脐动脉"_s}, {}, u"单活胎头位中孕（相当于孕周天），单脐动脉。"_s},
    {"second trimester fetal death", region::EarlyMidPregnancy, {u"胎死宫内"_s, u"脐带绕颈"_s}, {},
     u"单胎中孕（相当于孕周天），胎死宫内，脐带绕颈。"_s},
    {"late fetal death is not a live fetus", region::MidLatePregnancy, {u"胎死宫内"_s}, {}, u"单胎中晚孕，胎死宫内。"_s},
    {"most extensive praevia", region::MidLatePregnancy, {u"低置胎盘"_s, u"中央性前置胎盘"_s, u"脐带绕颈"_s}, {},
     u"单活胎头位中晚孕，脐带绕颈，完全性前置胎盘。"_s},
    // Adnexa: the caller writes the side; both-ovary findings say BothSides.
    {"adnexa one side", region::RightAdnexa, {u"卵泡囊肿"_s}, {}, u"囊性占位（卵泡囊肿可能），建议月经后复查。"_s},
    {"polycystic ovaries", region::RightAdnexa, {u"多囊卵巢"_s}, {}, u"多囊样改变（多囊卵巢可能）。"_s, true, {}, true},
    {"both ovaries with a one-sided cyst", region::LeftAdnexa, {u"卵泡囊肿"_s, u"黄素囊肿"_s}, {},
     u"多房囊性占位（黄素囊肿可能）伴左附件囊性占位（卵泡囊肿可能），建议月经后复查。"_s, true, {}, true},
    // Body surface and legs: "，"-joined; legs with side and "下肢" each.
    {"body surface", region::BodySurface, {u"股疝"_s, u"腘窝囊肿"_s}, {}, u"侧腘窝囊肿，侧股疝。"_s},
    {"leg", region::RightLeg, {u"深静脉血栓形成"_s, u"动脉硬化闭塞症"_s}, u"右"_s,
     u"右下肢动脉硬化闭塞症，右下肢深静脉血栓形成。"_s},
};

INSTANTIATE_TEST_SUITE_P(OtherRegions, ConcludeSpecifics, ::testing::ValuesIn(kConcludeCases),
                         [](const ::testing::TestParamInfo<ConcludeCase>& info) {
                             return std::to_string(info.index);
                         });

TEST(RuleRegistry, HoldsARulePairForEveryRegionWithADiseaseListAndNoOther)
{
    for (int number = 1; number <= region::Count; ++number) {
        const OrganTemplate* organ = organTemplate(number);
        ASSERT_NE(organ, nullptr);
        const bool expected = !organ->diseases.isEmpty();
        const RegionRules rules = rulesFor(number);
        EXPECT_EQ(rules.describe != nullptr, expected) << s(organ->name);
        EXPECT_EQ(rules.conclude != nullptr, expected) << s(organ->name);
    }
    EXPECT_EQ(rulesFor(0).describe, nullptr);
    EXPECT_EQ(rulesFor(region::Count + 1).describe, nullptr);
}

} // namespace
} // namespace report
