// Phrase rules of the eyes, breasts, heart, urinary and genital organs,
// digestive tract, pregnancy, body surface and leg vessels: the side handling,
// the special entries, the joins and the flags each region is known by.

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/region_rules_other.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace report {
namespace {

constexpr bool kColour = true; // "彩超报告"
constexpr bool kBMode = false; // "B超报告"

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The code text of the named diseases of a region.
QString codesOf(int regionNumber, const std::vector<const char*>& names)
{
    QString codes;
    for (const char* name : names) {
        const QChar code = diseaseCodeByName(regionNumber, u8(name));
        EXPECT_FALSE(code.isNull()) << "region " << regionNumber << " lists no " << name;
        codes += code;
    }
    return codes;
}

Description describe(int regionNumber, const QString& codes, const char* side, bool colour)
{
    const RegionRules rules = otherRegionRules(regionNumber);
    EXPECT_NE(rules.describe, nullptr) << "region " << regionNumber;
    if (!rules.describe)
        return {};
    const Picks picks(regionNumber, codes);
    return rules.describe(RuleInput{picks, u8(side), colour});
}

Conclusion conclude(int regionNumber, const QString& codes, const char* side, bool colour)
{
    const RegionRules rules = otherRegionRules(regionNumber);
    EXPECT_NE(rules.conclude, nullptr) << "region " << regionNumber;
    if (!rules.conclude)
        return {};
    const Picks picks(regionNumber, codes);
    return rules.conclude(RuleInput{picks, u8(side), colour});
}

std::string s(const QString& text)
{
    return text.toStdString();
}

// ---------------------------------------------------------------- descriptions

struct DescribeCase {
    const char* what;
    int region;
    std::vector<const char*> diseases;
    const char* side;
    bool colour;
    const char* exact = nullptr;
    const char* startsWith = nullptr;
    const char* endsWith = nullptr;
    const char* contains = nullptr;
    const char* absent = nullptr;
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
    if (c.exact) {
        EXPECT_EQ(text, c.exact);
    }
    if (c.startsWith) {
        EXPECT_EQ(text.rfind(c.startsWith, 0), 0u) << text;
    }
    if (c.endsWith) {
        EXPECT_TRUE(d.text.endsWith(u8(c.endsWith))) << text;
    }
    if (c.contains) {
        EXPECT_NE(text.find(c.contains), std::string::npos) << text;
    }
    if (c.absent) {
        EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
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
    {"eye colour", region::RightEye, {"白内障"}, "右", kColour, nullptr, "右眼轴长mm，晶状体厚mm，",
     "CDFI眼球壁无血流信号，视网膜中央动静脉可见。", nullptr, nullptr, 1, true},
    {"eye B-mode", region::LeftEye, {"视网膜母细胞瘤", "玻璃体出血"}, "左", kBMode, nullptr,
     "左眼轴长mm，晶状体厚mm，", nullptr, nullptr, "CDFI", 1, true},
    // Breasts: the caller writes the side; the left list's own names work.
    {"breast without side word", region::RightBreast, {"右乳腺囊肿"}, "", kColour, nullptr, "乳房", nullptr,
     "无回声区", "右", 1, true},
    {"left breast list", region::LeftBreast, {"乳腺小叶增生", "左乳腺纤维腺瘤"}, "", kBMode, nullptr, nullptr,
     nullptr, "椭圆形低回声团块", "CDFI", 1, true},
    {"hyperplasia alone has no Doppler", region::LeftBreast, {"乳腺小叶增生"}, "", kColour, nullptr, nullptr,
     "未见明确囊、实性占位。", nullptr, nullptr, 0, true},
    // "Not shown" entries give their sentence only.
    {"bladder not shown", region::Bladder, {"膀胱显示不清", "膀胱结石"}, "", kColour, "膀胱无尿显示不清。",
     nullptr, nullptr, nullptr, nullptr, 0},
    {"prostate not shown", region::Prostate, {"前列腺显示不清", "前列腺癌"}, "", kColour,
     "因膀胱无尿，前列腺显示不清。", nullptr, nullptr, nullptr, nullptr, 0},
    {"uterus not shown", region::Uterus, {"子宫附件显示不清", "浆膜下肌瘤"}, "", kColour,
     "膀胱不充盈，子宫及双附件图象模糊难辨，建议充盈膀胱后复查。", nullptr, nullptr, nullptr, nullptr, 0},
    {"adnexa not shown", region::RightAdnexa, {"显示不清", "巧克力囊肿"}, "", kColour, "附件显示不清。",
     nullptr, nullptr, nullptr, nullptr, 0},
    // Seminal vesicles: a right part and a left part.
    {"vesicle absent on the right", region::SeminalVesicles, {"右精囊未探及", "左精囊结石"}, "", kColour,
     nullptr, "右侧精囊未探及，左侧精囊", nullptr, "强回声团", nullptr, -1, true},
    {"vesicle absent on the left", region::SeminalVesicles, {"左精囊未探及"}, "", kColour, nullptr, "右侧精囊",
     "左侧精囊未探及。", nullptr, nullptr, 0, true},
    // Testes: the side word, then "侧睾丸".
    {"testes both sides", region::RightTestis, {"睾丸炎"}, "双", kColour, nullptr, "双侧睾丸", nullptr, nullptr,
     nullptr, 1, true},
    {"testis left", region::LeftTestis, {"睾丸鞘膜积液"}, "左", kColour, nullptr, "左侧睾丸", nullptr, nullptr,
     nullptr, 0, true},
    // Appendix: one sentence by priority, with the fecalith variant.
    {"fecalith alone reads as simple appendicitis", region::Appendix, {"阑尾粪石"}, "", kColour, nullptr,
     "右下腹麦氏点处探及肿大阑尾", nullptr, "强回声团伴声影", nullptr, 1},
    {"simple before gangrenous", region::Appendix, {"坏疽性阑尾炎", "单纯性阑尾炎"}, "", kBMode, nullptr,
     "右下腹麦氏点处探及肿大阑尾", nullptr, nullptr, "连续性中断", 1},
    // Uterus: after a hysterectomy nothing of the uterus, its cervix or its
    // lesions' Doppler is left; a cervical stump keeps its cervix.
    {"total hysterectomy", region::Uterus, {"子宫全切术后", "宫颈囊肿", "浆膜下肌瘤", "子宫直肠窝积液"}, "",
     kColour, nullptr, "子宫全切术后", "子宫直肠窝见无回声区，深mm。", nullptr, "CDFI", 0, true},
    {"cervical stump", region::Uterus, {"宫颈残端", "宫颈囊肿"}, "", kColour, nullptr, "子宫次全切除术后",
     nullptr, "宫颈部见", nullptr, 1, true},
    // Adnexa: the caller writes the side word, except for a text about both
    // ovaries, where a one-sided finding names its own side.
    {"adnexa one side", region::RightAdnexa, {"卵泡囊肿"}, "", kColour, nullptr, "侧卵巢", nullptr, nullptr,
     nullptr, 1},
    {"polycystic ovaries", region::RightAdnexa, {"多囊卵巢"}, "", kColour, nullptr, "双侧卵巢", nullptr, nullptr,
     nullptr, 1, false, true},
    {"both ovaries with a one-sided cyst", region::LeftAdnexa, {"黄素囊肿", "卵泡囊肿"}, "", kBMode, nullptr,
     "双侧卵巢", nullptr, "左侧卵巢内见一类圆形无回声区", "CDFI", 1, false, true},
    // Pregnancy.
    {"second trimester frame", region::EarlyMidPregnancy, {"单脐动脉"}, "", kColour, nullptr,
     "宫内可见1个胎儿，胎方位位，", "脐动脉血流S/D=。", "股骨长mm，", nullptr},
    {"late pregnancy closing sentence", region::MidLatePregnancy, {"脐带绕颈"}, "", kColour, nullptr,
     "宫内可见1个胎儿，胎方位位，", "脐动脉血流S/D=。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
     nullptr, nullptr},
    {"dead fetus has no umbilical flow", region::MidLatePregnancy, {"胎死宫内"}, "", kBMode, nullptr, nullptr,
     "羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
     "未见胎心搏动", "S/D"},
    {"very early pregnancy as one sentence", region::VeryEarlyPregnancy, {"子宫直肠窝积液", "肌壁间肌瘤"}, "",
     kColour, nullptr, "子宫增大，", "子宫直肠窝见无回声区，深mm。", nullptr, nullptr, 1, true},
    {"stomach", region::Stomach, {"胃下垂", "胃息肉"}, "", kColour, nullptr, "胃饮水600ml扫查，", nullptr,
     "胃小弯角切迹", "未见明显肿块和溃疡灶", 1, true},
    // Legs: two indented paragraphs, with their Doppler findings under
    // either report type, like the normal leg text.
    {"leg B-mode", region::RightLeg, {"深静脉血栓形成"}, "右", kBMode, nullptr,
     "    右侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常", nullptr,
     "\r\n    右侧股总/股浅/腘/小腿肌间静脉增宽", nullptr, 1},
    {"leg colour keeps the normal venous paragraph", region::LeftLeg, {"动脉硬化闭塞症"}, "左", kColour, nullptr,
     "    左侧", "瓦氏试验、远端肢体挤压试验未见异常反流。",
     "\r\n    左侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常", nullptr, 1},
};

INSTANTIATE_TEST_SUITE_P(OtherRegions, DescribeSpecifics, ::testing::ValuesIn(kDescribeCases),
                         [](const ::testing::TestParamInfo<DescribeCase>& info) {
                             return std::to_string(info.index);
                         });

TEST(LegRule, DoesNotDependOnTheReportType)
{
    const QString codes = codesOf(region::LeftLeg, {"深静脉血栓形成", "动脉硬化闭塞症"});
    const Description colour = describe(region::LeftLeg, codes, "左", kColour);
    const Description bMode = describe(region::LeftLeg, codes, "左", kBMode);
    EXPECT_EQ(s(bMode.text), s(colour.text));
    EXPECT_TRUE(bMode.text.contains(u8("CDFI血栓段管腔内血流信号充盈缺损/消失")));
}

TEST(HeartRule, GivesTheMeasurementTemplateForEitherReportType)
{
    const QString codes = codesOf(region::Heart, {"心脏疾病通用模板"});
    const std::string twoD
        = "心脏超声检查：\r\n    二维侧量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，"
          "右心室流出道内径mm，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，"
          "主动脉根部内径mm，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。";
    const std::string doppler
        = "\r\n    频谱多谱勒：二尖瓣E峰最大流速cm/s，二尖瓣A峰最大流速cm/s，三尖瓣最大流速cm/s，"
          "主动脉根部最大流速cm/s，主肺动脉最大流速cm/s。\r\n    彩色多谱勒：二尖瓣返流，三尖瓣返流，"
          "主动脉瓣返流，肺动脉瓣返流，心房水平分流，心室水平分流，大动脉水平分流。";
    const std::string image
        = "\r\n    二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，"
          "二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔软，"
          "开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，形态正常，"
          "主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放活动正常，"
          "关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。";

    const Description colour = describe(region::Heart, codes, "", kColour);
    EXPECT_EQ(s(colour.text), twoD + doppler + image);
    EXPECT_TRUE(colour.ownDoppler);
    const Description bMode = describe(region::Heart, codes, "", kBMode);
    EXPECT_EQ(s(bMode.text), twoD + image);
    EXPECT_TRUE(bMode.ownDoppler);

    const Conclusion c = conclude(region::Heart, codes, "", kColour);
    EXPECT_EQ(s(c.phrase), "心。");
    EXPECT_TRUE(c.produced);
}

// ---------------------------------------------------------------- conclusions

struct ConcludeCase {
    const char* what;
    int region;
    std::vector<const char*> diseases;
    const char* side;
    const char* phrase; // nullptr: only the flags are checked
    bool produced = true;
    const char* effusionLine = "";
    bool bothSides = false;
    const char* healthySide = "";
};

class ConcludeSpecifics : public ::testing::TestWithParam<ConcludeCase> {};

TEST_P(ConcludeSpecifics, Holds)
{
    const ConcludeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const Conclusion r = conclude(c.region, codesOf(c.region, c.diseases), c.side, kColour);
    if (c.phrase) {
        EXPECT_EQ(s(r.phrase), c.phrase);
    }
    EXPECT_EQ(r.produced, c.produced);
    EXPECT_EQ(s(r.effusionLine), c.effusionLine);
    EXPECT_EQ(r.bothSides, c.bothSides);
    EXPECT_EQ(s(r.healthySideName), c.healthySide);
}

const ConcludeCase kConcludeCases[] = {
    // Eyes: side word and "眼" in front, "伴"-joined.
    {"eye", region::RightEye, {"白内障", "晶状体半脱位"}, "右", "右眼晶状体半脱位伴白内障。"},
    {"both eyes with equal codes", region::RightEye, {"部分性视网膜脱离"}, "双", "双眼部分性视网膜脱离。"},
    // Breasts: one phrase of the hyperplasia group, the most specific one.
    {"sclerosing before fibrous before lobular", region::RightBreast,
     {"乳腺小叶增生", "纤维腺病型增生", "硬化腺病型增生"}, "", "乳腺增生（硬化性腺病可能）。"},
    {"fibrous before lobular", region::LeftBreast, {"乳腺小叶增生", "纤维腺病型增生"}, "",
     "乳腺增生（纤维腺病可能）。"},
    {"group phrase first", region::LeftBreast, {"左乳腺囊肿", "乳腺小叶增生"}, "", "乳腺小叶增生伴乳腺囊肿。"},
    // "Not shown" entries leave the phrase to the impression's note.
    {"bladder not shown", region::Bladder, {"膀胱显示不清", "膀胱结石"}, "", "", false},
    {"prostate not shown", region::Prostate, {"前列腺显示不清"}, "", "", false},
    {"adnexa not shown", region::RightAdnexa, {"显示不清", "卵泡囊肿"}, "", "", false},
    // Seminal vesicles: sides merged, "，"-joined, the healthy side named.
    {"vesicles merged", region::SeminalVesicles, {"急性右精囊炎", "急性左精囊炎", "右精囊结石"}, "",
     "双侧精囊炎性改变（急性精囊炎可能），右侧精囊结石。"},
    {"left vesicle only", region::SeminalVesicles, {"左精囊囊肿"}, "", "左侧精囊囊肿。", true, "", false,
     "右侧精囊"},
    {"absent vesicle has no other finding", region::SeminalVesicles, {"右精囊未探及", "右精囊结石"}, "",
     "右侧精囊未探及。", true, "", false, "左侧精囊"},
    // Testes: the side in front, "伴"-joined.
    {"testis", region::RightTestis, {"睾丸炎", "睾丸鞘膜积液"}, "右", "右侧睾丸炎伴睾丸鞘膜积液。"},
    {"testes equal codes", region::LeftTestis, {"精索静脉曲张"}, "双", "双侧精索静脉曲张。"},
    // Appendix: one phrase by priority, with the fecalith variant.
    {"simple before suppurative", region::Appendix, {"化脓性阑尾炎", "单纯性阑尾炎"}, "", "单纯性阑尾炎。"},
    {"with fecalith", region::Appendix, {"坏疽性阑尾炎", "阑尾粪石"}, "", "坏疽性阑尾炎伴阑尾粪石。"},
    {"fecalith alone", region::Appendix, {"阑尾粪石"}, "", "单纯性阑尾炎伴阑尾粪石。"},
    {"periappendiceal abscess", region::Appendix, {"阑尾周围脓肿"}, "", "阑尾周围脓肿。"},
    // Uterus: pouch fluid is a line of its own; four entries replace what
    // was collected before them; "not shown" replaces everything.
    {"pouch fluid is not joined", region::Uterus, {"浆膜下肌瘤", "子宫直肠窝积液"}, "", "子宫浆膜下肌瘤。", true,
     "子宫直肠窝积液。"},
    {"uterus not shown clears the fluid line", region::Uterus, {"子宫附件显示不清", "子宫直肠窝积液"}, "",
     "膀胱不充盈，子宫附件图象模糊难辨。"},
    {"infantile uterus replaces", region::Uterus, {"肌壁间肌瘤", "宫内节育环", "幼稚子宫"}, "", "幼稚子宫。"},
    {"total hysterectomy replaces", region::Uterus, {"子宫全切术后", "宫颈囊肿", "浆膜下肌瘤"}, "",
     "子宫全切术后。"},
    {"cervical stump keeps its cervix", region::Uterus, {"宫颈残端", "宫颈囊肿", "浆膜下肌瘤"}, "",
     "子宫次全切除术后伴宫颈囊肿。"},
    // Early pregnancy: the pregnancy phrase is one of the joined phrases.
    {"very early pregnancy", region::VeryEarlyPregnancy, {"肌壁间肌瘤", "子宫直肠窝积液"}, "",
     "宫内早早孕伴子宫肌壁间肌瘤。", true, "子宫直肠窝积液。"},
    {"two sacs", region::VeryEarlyPregnancy, {"双孕囊"}, "", "宫内早早孕（双孕囊）。"},
    {"early pregnancy with pouch fluid only", region::EarlyPregnancy, {"子宫直肠窝积液"}, "", "宫内早孕。", true,
     "子宫直肠窝积液。"},
    {"miscarriage variant", region::EarlyPregnancy, {"难免流产", "单孕囊双胎"}, "", "宫内早孕（难免流产可能）。"},
    // Later pregnancy: a base phrase, then "，"-joined findings.
    {"second trimester", region::EarlyMidPregnancy, {"单脐动脉"}, "", "单活胎头位中孕（相当于孕周天），单脐动脉。"},
    {"second trimester fetal death", region::EarlyMidPregnancy, {"胎死宫内", "脐带绕颈"}, "",
     "单胎中孕（相当于孕周天），胎死宫内，脐带绕颈。"},
    {"late fetal death is not a live fetus", region::MidLatePregnancy, {"胎死宫内"}, "", "单胎中晚孕，胎死宫内。"},
    {"most extensive praevia", region::MidLatePregnancy, {"低置胎盘", "中央性前置胎盘", "脐带绕颈"}, "",
     "单活胎头位中晚孕，脐带绕颈，中央性前置胎盘。"},
    // Adnexa: the caller writes the side; both-ovary findings say BothSides.
    {"adnexa one side", region::RightAdnexa, {"卵泡囊肿"}, "", "囊性占位（卵泡囊肿可能）。"},
    {"polycystic ovaries", region::RightAdnexa, {"多囊卵巢"}, "", "多囊样改变（多囊卵巢可能）。", true, "", true},
    {"both ovaries with a one-sided cyst", region::LeftAdnexa, {"卵泡囊肿", "黄素囊肿"}, "",
     "多房囊性占位（黄素囊肿可能）伴左附件囊性占位（卵泡囊肿可能）。", true, "", true},
    // Body surface and legs: "，"-joined; legs with side and "下肢" each.
    {"body surface", region::BodySurface, {"股疝", "腘窝囊肿"}, "", "侧腘窝囊肿，侧股疝。"},
    {"leg", region::RightLeg, {"深静脉血栓形成", "动脉硬化闭塞症"}, "右",
     "右下肢动脉硬化闭塞症，右下肢深静脉血栓形成。"},
};

INSTANTIATE_TEST_SUITE_P(OtherRegions, ConcludeSpecifics, ::testing::ValuesIn(kConcludeCases),
                         [](const ::testing::TestParamInfo<ConcludeCase>& info) {
                             return std::to_string(info.index);
                         });

TEST(OtherRegionRules, CoverEveryRegionWithADiseaseListOutsideTheCoreOnes)
{
    // The regions whose rules live elsewhere, and those without a list,
    // get none from here.
    for (int number = 1; number <= region::Count; ++number) {
        const OrganTemplate* organ = organTemplate(number);
        ASSERT_NE(organ, nullptr);
        const bool core = number == region::Carotid || number == region::Thyroid || number == region::Liver
            || number == region::Gallbladder || number == region::Pancreas || number == region::Spleen
            || number == region::RightKidney || number == region::LeftKidney;
        const bool expected = !core && !organ->diseases.isEmpty();
        const RegionRules rules = otherRegionRules(number);
        EXPECT_EQ(rules.describe != nullptr, expected) << s(organ->name);
        EXPECT_EQ(rules.conclude != nullptr, expected) << s(organ->name);
    }
}

} // namespace
} // namespace report
