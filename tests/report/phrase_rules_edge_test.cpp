// Phrase rules of the liver, carotid arteries, thyroid, gallbladder,
// pancreas, spleen and kidneys where a later test, a condition or a
// dominating entry decides what is written.

#include "report/findings_catalog.h"
#include "report/region_rules.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

namespace report {
namespace {

using testing::u8;

// The codes of diseases given by name.
QString codesOf(int region, std::initializer_list<const char*> diseases)
{
    QString codes;
    for (const char* d : diseases) {
        const QChar c = diseaseCodeByName(region, u8(d));
        EXPECT_FALSE(c.isNull()) << d;
        codes += c;
    }
    return codes;
}

struct TextCase {
    int region;
    std::initializer_list<const char*> diseases;
    bool colour;
    std::initializer_list<const char*> contains;
    std::initializer_list<const char*> lacks;
};

TEST(PhraseRules, LaterTestsAndConditionsDecideTheDescription)
{
    const TextCase cases[] = {
        // The later test wins the parenchyma slot.
        {region::Liver, {"肝淤血", "肝硬化"}, true, {"实质回声粗糙增强，", "肝静脉变细走行迂曲，"}, {"实质回声减低均匀", "肝静脉增宽"}},
        // A stone explains the wide duct.
        {region::Liver, {"肝外胆管扩张", "肝外胆管结石"}, true, {"肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影"}, {"远端因胃肠气体干扰未显示"}},
        {region::Liver, {"肝外胆管扩张"}, true, {"肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。"}, {"肝脏管状结构无扩张"}},
        // The ampullary mass is added after the stone.
        {region::Liver, {"肝外胆管结石", "壶腹部癌"}, true, {"大小mmXmm，肝外胆管扩张，内径mm，胆总管末端"}, {}},
        // Under the grey-scale report a lesion's clause becomes a stop, read as a comma.
        {region::Liver, {"肝囊肿"}, false, {"后方回声增强，肝脏管状结构无扩张，门静脉主干内径mm，"}, {"CDFI"}},
        {region::Liver, {"肝囊肿"}, true, {"后方回声增强，CDFI囊肿内无彩色血流信号，肝脏管状结构无扩张，"}, {}},
        // The half-width comma of the congested veins is kept.
        {region::Liver, {"肝淤血"}, true, {"肝静脉增宽，内径mm,门静脉主干内径mm，"}, {}},
        // Acute cholecystitis with a cholesterol crystal: the wall's clause once, no doubled comma.
        {region::Gallbladder, {"急性胆囊炎", "胆囊壁结石"}, true,
         {"厚mm，CDFI囊壁有短条状血流信号，胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，胆汁透声差"}, {"，，"}},
        {region::Gallbladder, {"急性胆囊炎", "胆囊壁结石"}, false, {"回声粗乱，厚mm，胆囊壁内见"}, {"，，"}},
        {region::Gallbladder, {"餐后胆囊不清", "胆囊结石"}, true, {"餐后胆囊显示不清。"}, {"结石", "回声"}},
        {region::Gallbladder, {"胆囊充满结石", "胆囊腺肌增生症"}, true, {"伴声影。囊壁弥漫性"}, {"壁薄光滑", "胆汁"}},
        // A wall finding after a gallbladder full of stones still ends the sentence.
        {region::Gallbladder, {"胆囊充满结石", "胆囊癌"}, true, {"伴声影。胆囊壁见不规则低回声团块", "Vmaxcm/s，RI。"}, {"RI，"}},
        {region::Pancreas, {"胰腺癌", "胰腺显示不清"}, true, {"胰腺因胃肠气干扰显示不清。"}, {"团块"}},
        {region::Pancreas, {"局限性胰腺炎", "胰腺结石"}, true, {"无衰减，主胰管无/轻度扩张，内径mm，胰管内见数个强回声团，胰周未见异常回声。"}, {"轮廓规整"}},
        // The spleen's vein blank keeps its unit before the full stop.
        {region::Spleen, {"脾静脉扩张"}, true, {"实质回声均匀，脾门处脾静脉内径mm。"}, {}},
        {region::Spleen, {"脾静脉扩张", "副脾"}, true, {"内径mm，脾脏旁近脾门处"}, {}},
        {region::Spleen, {"副脾", "异位脾"}, false, {"脾区未探及脾，"}, {"脾脏旁", "脾门处脾静脉"}},
        {region::Thyroid, {"单纯性甲状腺肿", "甲状腺癌"}, false, {"甲状腺呈弥漫对称增大，包膜规整，", "薄壁无回声区，侧叶内探及一形态不规则", "强回声。"}, {"CDFI"}},
        {region::Carotid, {"右椎动脉扭曲"}, true, {"右椎动脉走行扭曲，左椎动脉走行正常，", "CDFI"}, {}},
        {region::Carotid, {"左颈内动脉斑块"}, false, {"左颈内动脉管壁探及一低/等/强回声斑块", "管腔闭塞，双侧椎动脉走行正常。"}, {"CDFI", "管壁光滑"}},
    };
    for (const TextCase& c : cases) {
        const QString text = describeRegion(c.region, codesOf(c.region, c.diseases), {}, c.colour).text;
        for (const char* part : c.contains)
            EXPECT_TRUE(text.contains(u8(part))) << *c.diseases.begin() << " lacks " << part << "\n" << text.toStdString();
        for (const char* part : c.lacks)
            EXPECT_FALSE(text.contains(u8(part))) << *c.diseases.begin() << " has " << part << "\n" << text.toStdString();
    }
}

TEST(PhraseRules, OwnDopplerDoesNotDependOnTheReportType)
{
    const struct {
        int region;
        std::initializer_list<const char*> diseases;
        bool ownDoppler;
    } cases[] = {
        {region::Liver, {"肝囊肿"}, true},
        {region::Liver, {"壶腹部癌"}, true},
        {region::Liver, {"肝内钙化", "脂肪肝"}, false},
        {region::Gallbladder, {"胆囊结石"}, false},
        {region::Gallbladder, {"急性胆囊炎", "餐后胆囊不清"}, true}, // whatever the text
        {region::Pancreas, {"胰腺假性囊肿", "胰腺显示不清"}, true},
        {region::Pancreas, {"胰腺真性囊肿"}, false},
        {region::Spleen, {"脾囊肿", "脾显示不清"}, false},
        {region::Spleen, {"脾静脉扩张"}, false},
        {region::Thyroid, {"亚急性甲状腺炎"}, true},
        {region::Carotid, {"右颈动脉IMT增厚"}, true},
    };
    for (const auto& c : cases) {
        for (bool colour : {true, false})
            EXPECT_EQ(describeRegion(c.region, codesOf(c.region, c.diseases), {}, colour).ownDoppler, c.ownDoppler)
                << *c.diseases.begin() << " colour=" << colour;
    }
}

TEST(PhraseRules, ImpressionPhrases)
{
    const struct {
        int region;
        std::initializer_list<const char*> diseases;
        const char* phrase; // "" when not Produced
    } cases[] = {
        {region::Liver, {"慢性肝病", "非均匀性脂肪肝"}, "非均匀性脂肪肝（脂肪肝中存在局部相对正常肝组织）伴肝实质回声弥漫性增粗（慢性肝病可能）。"},
        {region::Liver, {"慢性肝病", "脂肪肝"}, "脂肪肝。"},
        {region::Liver, {"慢性肝病", "肝淤血"}, "肝淤血。"},
        {region::Liver, {"肝外胆管扩张", "肝外胆管结石"}, "肝外胆管结石。"},
        {region::Liver, {"肝外胆管扩张", "壶腹部癌"}, "壶腹部实质性占位（壶腹部Ca可能）。"},
        {region::Liver, {"肝内胆管扩张"}, "肝内胆管扩张。"},
        {region::Liver, {"肝内胆管扩张", "肝囊肿"}, "肝囊肿。"},
        {region::Liver, {"肝增大", "肝细胞癌", "肝硬化"}, "肝硬化伴肝实质性占位（肝细胞Ca可能）伴肝增大。"},
        {region::Carotid, {"右锁骨下动脉盗血", "左锁骨下动脉盗血"}, "双侧锁骨下动脉盗血。"},
        {region::Carotid, {"左锁骨下动脉盗血", "左椎动脉扭曲"}, "左锁骨下动脉盗血，左椎动脉走行扭曲。"},
        {region::Carotid, {"右椎动脉斑块", "左椎动脉斑块", "右颈A内膜粗糙"}, "右颈动脉内膜粗糙，双侧椎动脉附壁斑块。"},
        {region::Gallbladder, {"餐后胆囊不清", "胆囊结石"}, ""},
        {region::Gallbladder, {"胆囊未探及", "胆囊结石"}, "胆囊未探及。"},
        {region::Gallbladder, {"慢性胆囊炎", "胆囊结石", "胆囊增大"}, "胆囊增大伴胆囊结石伴慢性胆囊炎。"},
        {region::Pancreas, {"胰腺显示不清", "胰腺癌"}, ""},
        {region::Pancreas, {"胰岛素瘤", "局限性胰腺炎"}, "胰腺低回声肿物（局限性胰腺炎可能）伴胰岛素瘤。"},
        {region::Spleen, {"脾显示不清", "脾未探及"}, ""},
        {region::Spleen, {"脾未探及", "脾肿大"}, "脾未探及。"},
        {region::Spleen, {"脾肿大", "脾钙化"}, "脾钙化灶伴脾肿大。"},
        {region::Thyroid, {"甲状腺癌", "单纯性甲状腺肿"}, "单纯性甲状腺肿伴甲状腺Ca。"},
    };
    for (const auto& c : cases) {
        const Conclusion r = concludeRegion(c.region, codesOf(c.region, c.diseases), {}, true);
        EXPECT_EQ(r.phrase, u8(c.phrase)) << *c.diseases.begin();
        EXPECT_EQ(r.produced, *c.phrase != '\0') << *c.diseases.begin();
    }
}

TEST(PhraseRules, CarotidNamesTheHealthySide)
{
    const struct {
        std::initializer_list<const char*> diseases;
        const char* healthy;
    } cases[] = {
        {{"左颈动脉IMT增厚"}, "右侧颈动脉"},
        {{"右椎动脉斑块"}, "左侧颈动脉"},
        {{"右颈动脉IMT增厚", "左锁骨下动脉盗血"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(concludeRegion(region::Carotid, codesOf(region::Carotid, c.diseases), {}, true).healthySideName, u8(c.healthy));
}

TEST(PhraseRules, KidneyCombinesHydronephrosisWithItsCause)
{
    const struct {
        std::initializer_list<const char*> diseases; // right kidney entries
        const char* side;
        const char* phrase;
        bool ureterFree;
    } cases[] = {
        {{"右肾结石", "右肾轻度积液"}, "右", "右肾结石伴右肾轻度积液。", true},
        {{"右输尿管结石", "右肾轻度积液"}, "右", "右输尿管段结石伴右肾轻度积液。", false},
        {{"右输尿管末端结石", "右输尿管结石", "右肾重度积液", "右肾中度积液"}, "右", "右输尿管末端结石伴右肾中度积液。", false},
        {{"右输尿管结石", "右肾结石", "右肾轻度积液"}, "右", "右输尿管段结石伴右肾轻度积液伴右肾结石。", false},
        {{"右肾重度积液"}, "右", "右肾重度积液。", true},
        {{"右输尿管末端结石"}, "右", "右输尿管膀胱壁内段结石。", false},
        {{"右输尿管扩张"}, "右", "右输尿管段扩张。", false},
        {{"右肾重复肾", "右肾囊肿", "急性肾衰竭", "右肾结核"}, "右", "右肾重复肾伴右肾急性肾衰竭可能伴右肾囊肿伴右肾结核。", true},
        {{"右肾未探及", "右肾结石"}, "右", "右肾未探及。", false},
        {{"右肾结石", "右肾盂癌"}, "双", "双肾结石伴双肾实质性占位（肾盂Ca）。", true},
    };
    for (const auto& c : cases) {
        const Conclusion r = concludeRegion(region::RightKidney, codesOf(region::RightKidney, c.diseases), u8(c.side), true);
        EXPECT_EQ(r.phrase, u8(c.phrase)) << *c.diseases.begin();
        EXPECT_EQ(r.ureterFree, c.ureterFree) << *c.diseases.begin();
        EXPECT_TRUE(r.produced);
    }
    // The left kidney's rule asks for the left entries.
    EXPECT_EQ(concludeRegion(region::LeftKidney, codesOf(region::LeftKidney, {"左肾萎缩"}), u8("左"), true).phrase,
              u8("左肾萎缩。"));
}

TEST(PhraseRules, KidneyDescriptionSlots)
{
    const struct {
        std::initializer_list<const char*> diseases;
        bool colour;
        const char* text;
    } cases[] = {
        {{"急性肾衰竭"}, true, "右肾增明显大，大小mmXmm，轮廓尚规整，肾实质增厚，回声增高，肾锥体肿大，回声极低，肾窦面积缩小，右输尿管无扩张。"},
        {{"右肾萎缩"}, false, "右肾缩小，长径mm，厚径mm，轮廓尚规整，皮质回声增强，皮质髓质结构不清晰，肾窦未见分离，右输尿管无扩张。"},
        {{"右肾重复肾", "右肾全层裂伤"}, true,
         "右肾大小正常，包膜局部连续性中断，皮质髓质结构清晰，局部肾实质见带状低回声区，内部见两组肾窦回声，两者互不相通，"
         "上位肾窦较小，肾窦分离，内见不规则低回声，肾包膜外见无/低回声区包绕，右输尿管无扩张。"},
        {{"右输尿管末端结石", "右输尿管扩张"}, true,
         "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，右输尿管膀胱入口处见一强回声团伴声影，大小mmXmm，"
         "不随体位移动，强回声团以上输尿管扩张，内径mm。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeRegion(region::RightKidney, codesOf(region::RightKidney, c.diseases), u8("右"), c.colour).text,
                  u8(c.text))
            << *c.diseases.begin();
}

} // namespace
} // namespace report
