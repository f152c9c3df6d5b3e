// Phrase rules of the liver, carotid arteries, thyroid, gallbladder,
// pancreas, spleen and kidneys where a later test, a condition or a
// dominating entry decides what is written.

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/regions/region.h"
#include "report/rule_text.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace report {
namespace {

// The codes of diseases given by name.
QString codesOf(int region, std::initializer_list<QString> diseases)
{
    // Codes are appended in the order the names are listed, so the code string keeps the list's
    // order. A name the region does not list fails the expectation, and the test goes on.
    QString codes;
    for (const QString& d : diseases) {
        // A null QChar means the region lists no disease of this name, and the failure message
        // then names the missing disease.
        const QChar c = diseaseCodeByName(region, d);
        EXPECT_FALSE(c.isNull()) << d;
        codes += c;
    }
    return codes;
}

// A TextCase is one describeRegion check on substrings only. Every string in contains must appear
// in the text and no string in lacks may appear. colour chooses the colour-Doppler report (true)
// or the grey-scale report (false).
struct TextCase {
    int region;
    std::initializer_list<QString> diseases;
    bool colour;
    std::initializer_list<QString> contains;
    std::initializer_list<QString> lacks;
};

// Each case passes an empty side word, so the text is checked as the region writes it without a
// side in front.
TEST(PhraseRules, LaterTestsAndConditionsDecideTheDescription)
{
    const TextCase cases[] = {
        // The later test wins the parenchyma slot.
        {region::Liver, {u"肝淤血"_s, u"肝硬化"_s}, true, {u"实质回声粗糙增强，"_s, u"肝静脉变细走行迂曲，"_s}, {u"实质回声减低均匀"_s, u"肝静脉增宽"_s}},
        // A stone explains the wide duct.
        {region::Liver, {u"肝外胆管扩张"_s, u"肝外胆管结石"_s}, true, {u"肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影"_s}, {u"远端因胃肠气体干扰未显示"_s}},
        {region::Liver, {u"肝外胆管扩张"_s}, true, {u"肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。"_s}, {u"肝脏管状结构无扩张"_s}},
        // The ampullary mass is added after the stone.
        {region::Liver, {u"肝外胆管结石"_s, u"壶腹部癌"_s}, true, {u"大小mmXmm，肝外胆管扩张，内径mm，胆总管末端"_s}, {}},
        // Under the grey-scale report a lesion's clause becomes a stop, read as a comma.
        {region::Liver, {u"肝囊肿"_s}, false, {u"后方回声增强，肝脏管状结构无扩张，门静脉主干内径mm，"_s}, {u"CDFI"_s}},
        {region::Liver, {u"肝囊肿"_s}, true, {u"后方回声增强，CDFI囊肿内无彩色血流信号，肝脏管状结构无扩张，"_s}, {}},
        // The half-width comma of the congested veins is kept.
        {region::Liver, {u"肝淤血"_s}, true, {u"肝静脉增宽，内径mm，门静脉主干内径mm，"_s}, {}},
        // Acute cholecystitis with a cholesterol crystal: the wall's clause once, no doubled comma.
        {region::Gallbladder, {u"急性胆囊炎"_s, u"胆囊壁结石"_s}, true,
         {u"厚mm，CDFI囊壁有短条状血流信号，胆囊壁内见一强回声斑伴彗星尾征，大小mmXmm，不随体位改变而移动，胆汁透声差"_s}, {u"，，"_s}},
        {region::Gallbladder, {u"急性胆囊炎"_s, u"胆囊壁结石"_s}, false, {u"回声粗乱，厚mm，胆囊壁内见"_s}, {u"，，"_s}},
        {region::Gallbladder, {u"餐后胆囊不清"_s, u"胆囊结石"_s}, true, {u"餐后胆囊显示不清。"_s}, {u"结石"_s, u"回声"_s}},
        {region::Gallbladder, {u"胆囊充满结石"_s, u"胆囊腺肌增生症"_s}, true, {u"伴声影。囊壁弥漫性"_s}, {u"壁薄光滑"_s, u"胆汁"_s}},
        // A wall finding after a gallbladder full of stones still ends the sentence.
        {region::Gallbladder, {u"胆囊充满结石"_s, u"胆囊癌"_s}, true, {u"伴声影。胆囊壁见不规则低回声团块"_s, u"Vmaxcm/s，RI。"_s}, {u"RI，"_s}},
        {region::Pancreas, {u"胰腺癌"_s, u"胰腺显示不清"_s}, true, {u"胰腺因胃肠气干扰显示不清。"_s}, {u"团块"_s}},
        {region::Pancreas, {u"局限性胰腺炎"_s, u"胰腺结石"_s}, true, {u"无衰减，主胰管无/轻度扩张，内径mm，胰管内见数个强回声团，胰周未见异常回声。"_s}, {u"轮廓规整"_s}},
        // The spleen's vein blank keeps its unit before the full stop.
        {region::Spleen, {u"脾静脉扩张"_s}, true, {u"实质回声均匀，脾门处脾静脉内径mm。"_s}, {}},
        {region::Spleen, {u"脾静脉扩张"_s, u"副脾"_s}, true, {u"内径mm，脾脏旁近脾门处"_s}, {}},
        {region::Spleen, {u"副脾"_s, u"异位脾"_s}, false, {u"脾区未探及脾，"_s}, {u"脾脏旁"_s, u"脾门处脾静脉"_s}},
        {region::Thyroid, {u"单纯性甲状腺肿"_s, u"甲状腺癌"_s}, false, {u"甲状腺呈弥漫对称增大，包膜规整，"_s, u"薄壁无回声区，侧叶内探及一形态不规则"_s, u"强回声。"_s}, {u"CDFI"_s}},
        {region::Carotid, {u"右椎动脉扭曲"_s}, true, {u"右椎动脉走行扭曲，左椎动脉走行正常，"_s, u"CDFI"_s}, {}},
        {region::Carotid, {u"左颈内动脉斑块"_s}, false, {u"左颈内动脉管壁探及一低/等/强回声斑块"_s, u"管腔闭塞，双侧椎动脉走行正常。"_s}, {u"CDFI"_s, u"管壁光滑"_s}},
    };
    // Only pieces of the text are checked, so wording outside the listed pieces can change without
    // breaking these cases.
    for (const TextCase& c : cases) {
        // The diseases are turned into codes first because describeRegion reads codes, not names;
        // the {} argument is an empty side string.
        const QString text = describeRegion(c.region, codesOf(c.region, c.diseases), {}, c.colour).text;
        for (const QString& part : c.contains)
            EXPECT_TRUE(text.contains(part)) << *c.diseases.begin() << " lacks " << part << "\n" << text.toStdString();
        for (const QString& part : c.lacks)
            EXPECT_FALSE(text.contains(part)) << *c.diseases.begin() << " has " << part << "\n" << text.toStdString();
    }
}

// Each case runs under both report types and expects the same flag. For example, a liver cyst's
// grey-scale text lacks "CDFI" in the test above, yet ownDoppler must stay true here.
TEST(PhraseRules, OwnDopplerDoesNotDependOnTheReportType)
{
    const struct {
        int region;
        std::initializer_list<QString> diseases;
        bool ownDoppler;
    } cases[] = {
        {region::Liver, {u"肝囊肿"_s}, true},
        {region::Liver, {u"壶腹部癌"_s}, true},
        {region::Liver, {u"肝内钙化"_s, u"脂肪肝"_s}, false},
        {region::Gallbladder, {u"胆囊结石"_s}, false},
        {region::Gallbladder, {u"急性胆囊炎"_s, u"餐后胆囊不清"_s}, true}, // whatever the text
        {region::Pancreas, {u"胰腺假性囊肿"_s, u"胰腺显示不清"_s}, true},
        {region::Pancreas, {u"胰腺真性囊肿"_s}, false},
        {region::Spleen, {u"脾囊肿"_s, u"脾显示不清"_s}, false},
        {region::Spleen, {u"脾静脉扩张"_s}, false},
        {region::Thyroid, {u"亚急性甲状腺炎"_s}, true},
        {region::Carotid, {u"右颈动脉IMT增厚"_s}, true},
    };
    for (const auto& c : cases) {
        // Looping over both colour values is what makes the check type-independent: a single
        // expected value has to hold for true and for false.
        for (bool colour : {true, false})
            EXPECT_EQ(describeRegion(c.region, codesOf(c.region, c.diseases), {}, colour).ownDoppler, c.ownDoppler)
                << *c.diseases.begin() << " colour=" << colour;
    }
}

// Every conclusion here is drawn for the colour report with no side word.
TEST(PhraseRules, ImpressionPhrases)
{
    const struct {
        int region;
        std::initializer_list<QString> diseases;
        QString phrase; // "" when not Produced
    } cases[] = {
        {region::Liver, {u"慢性肝病"_s, u"非均匀性脂肪肝"_s}, u"非均匀性脂肪肝（脂肪肝中存在局部相对正常肝组织）伴肝实质回声弥漫性增粗（慢性肝病可能）。"_s},
        {region::Liver, {u"慢性肝病"_s, u"脂肪肝"_s}, u"脂肪肝。"_s},
        {region::Liver, {u"慢性肝病"_s, u"肝淤血"_s}, u"肝淤血。"_s},
        {region::Liver, {u"肝外胆管扩张"_s, u"肝外胆管结石"_s}, u"肝外胆管结石。"_s},
        {region::Liver, {u"肝外胆管扩张"_s, u"壶腹部癌"_s}, u"壶腹部实质性占位（壶腹部Ca可能）。"_s},
        {region::Liver, {u"肝内胆管扩张"_s}, u"肝内胆管扩张。"_s},
        {region::Liver, {u"肝内胆管扩张"_s, u"肝囊肿"_s}, u"肝囊肿。"_s},
        {region::Liver, {u"肝增大"_s, u"肝细胞癌"_s, u"肝硬化"_s}, u"肝硬化伴肝实质性占位（肝细胞Ca可能）伴肝增大。"_s},
        {region::Carotid, {u"右锁骨下动脉盗血"_s, u"左锁骨下动脉盗血"_s}, u"双侧锁骨下动脉盗血。"_s},
        {region::Carotid, {u"左锁骨下动脉盗血"_s, u"左椎动脉扭曲"_s}, u"左锁骨下动脉盗血，左椎动脉走行扭曲。"_s},
        {region::Carotid, {u"右椎动脉斑块"_s, u"左椎动脉斑块"_s, u"右颈A内膜粗糙"_s}, u"右颈动脉内膜粗糙，双侧椎动脉附壁斑块。"_s},
        {region::Gallbladder, {u"餐后胆囊不清"_s, u"胆囊结石"_s}, {}},
        {region::Gallbladder, {u"胆囊未探及"_s, u"胆囊结石"_s}, u"胆囊未探及。"_s},
        {region::Gallbladder, {u"慢性胆囊炎"_s, u"胆囊结石"_s, u"胆囊增大"_s}, u"胆囊增大伴胆囊结石伴慢性胆囊炎。"_s},
        {region::Pancreas, {u"胰腺显示不清"_s, u"胰腺癌"_s}, {}},
        {region::Pancreas, {u"胰岛素瘤"_s, u"局限性胰腺炎"_s}, u"胰腺低回声肿物（局限性胰腺炎可能）伴胰岛素瘤。"_s},
        {region::Spleen, {u"脾显示不清"_s, u"脾未探及"_s}, {}},
        {region::Spleen, {u"脾未探及"_s, u"脾肿大"_s}, u"脾未探及。"_s},
        {region::Spleen, {u"脾肿大"_s, u"脾钙化"_s}, u"脾钙化灶伴脾肿大。"_s},
        {region::Thyroid, {u"甲状腺癌"_s, u"单纯性甲状腺肿"_s}, u"单纯性甲状腺肿伴甲状腺实性结节（甲状腺Ca可能）。"_s},
    };
    for (const auto& c : cases) {
        // concludeRegion takes the same arguments as describeRegion but returns a Conclusion with
        // a phrase and a produced flag.
        const Conclusion r = concludeRegion(c.region, codesOf(c.region, c.diseases), {}, true);
        EXPECT_EQ(r.phrase, c.phrase) << *c.diseases.begin();
        // produced must be true exactly when a phrase is expected. For example, an unclear
        // gallbladder after a meal plus a stone gives an empty phrase and produced false, because
        // the stone is not mentioned at all.
        EXPECT_EQ(r.produced, !c.phrase.isEmpty()) << *c.diseases.begin();
    }
}

// healthySideName names the side without findings. Right IMT thickening plus left subclavian steal
// touches both sides, so the expected name is empty.
TEST(PhraseRules, CarotidNamesTheHealthySide)
{
    const struct {
        std::initializer_list<QString> diseases;
        QString healthy;
    } cases[] = {
        {{u"左颈动脉IMT增厚"_s}, u"右侧颈动脉"_s},
        {{u"右椎动脉斑块"_s}, u"左侧颈动脉"_s},
        {{u"右颈动脉IMT增厚"_s, u"左锁骨下动脉盗血"_s}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(regions::healthySideName(region::Carotid, codesOf(region::Carotid, c.diseases)), c.healthy);
}

// Every entry comes from the right kidney's list. The side argument is written in front of each
// finding, so with side "双" the right stone and pelvic cancer read as "双肾…".
TEST(PhraseRules, KidneyCombinesHydronephrosisWithItsCause)
{
    const struct {
        std::initializer_list<QString> diseases; // right kidney entries
        QString side;
        QString phrase;
        // ureterFree is worked out from the codes alone, with no side or report type.
        bool ureterFree;
    } cases[] = {
        {{u"右肾结石"_s, u"右肾轻度积液"_s}, u"右"_s, u"右肾结石伴右肾轻度积液。"_s, true},
        {{u"右输尿管结石"_s, u"右肾轻度积液"_s}, u"右"_s, u"右输尿管段结石伴右肾轻度积液。"_s, false},
        {{u"右输尿管末端结石"_s, u"右输尿管结石"_s, u"右肾重度积液"_s, u"右肾中度积液"_s}, u"右"_s, u"右输尿管末端结石伴右肾中度积液。"_s, false},
        {{u"右输尿管结石"_s, u"右肾结石"_s, u"右肾轻度积液"_s}, u"右"_s, u"右输尿管段结石伴右肾轻度积液伴右肾结石。"_s, false},
        {{u"右肾重度积液"_s}, u"右"_s, u"右肾重度积液。"_s, true},
        {{u"右输尿管末端结石"_s}, u"右"_s, u"右输尿管膀胱壁内段结石。"_s, false},
        {{u"右输尿管扩张"_s}, u"右"_s, u"右输尿管段扩张。"_s, false},
        {{u"右肾重复肾"_s, u"右肾囊肿"_s, u"急性肾衰竭"_s, u"右肾结核"_s}, u"右"_s, u"右肾重复肾伴右肾急性肾衰竭可能伴右肾囊肿伴右肾结核。"_s, true},
        {{u"右肾未探及"_s, u"右肾结石"_s}, u"右"_s, u"右肾未探及。"_s, false},
        {{u"右肾结石"_s, u"右肾盂癌"_s}, u"双"_s, u"双肾结石伴双肾实质性占位（肾盂Ca可能）。"_s, true},
    };
    // The codes are computed once and shared by concludeRegion and ureterFree, so both see the
    // same selection.
    for (const auto& c : cases) {
        const QString codes = codesOf(region::RightKidney, c.diseases);
        // With terminal and segment ureter stones plus severe and moderate hydronephrosis, the
        // expected phrase keeps only the terminal stone and the moderate effusion.
        const Conclusion r = concludeRegion(region::RightKidney, codes, c.side, true);
        EXPECT_EQ(r.phrase, c.phrase) << *c.diseases.begin();
        EXPECT_EQ(regions::ureterFree(region::RightKidney, codes), c.ureterFree) << *c.diseases.begin();
        // produced is expected for every case, including an absent kidney, whose phrase drops the
        // stone.
        EXPECT_TRUE(r.produced);
    }
    // The left kidney's rule asks for the left entries.
    EXPECT_EQ(concludeRegion(region::LeftKidney, codesOf(region::LeftKidney, {u"左肾萎缩"_s}), u"左"_s, true).phrase,
              u"左肾萎缩。"_s);
}

// These cases compare the whole text, so every slot, from size to ureter, is fixed for the given
// entries.
TEST(PhraseRules, KidneyDescriptionSlots)
{
    const struct {
        std::initializer_list<QString> diseases;
        bool colour;
        QString text;
    } cases[] = {
        {{u"急性肾衰竭"_s}, true, u"右肾明显增大，大小mmXmm，轮廓尚规整，肾实质增厚，回声增高，肾锥体肿大，回声极低，肾窦面积缩小，右输尿管无扩张。"_s},
        {{u"右肾萎缩"_s}, false, u"右肾缩小，长径mm，厚径mm，轮廓尚规整，皮质回声增强，皮质髓质结构不清晰，肾窦未见分离，右输尿管无扩张。"_s},
        {{u"右肾重复肾"_s, u"右肾全层裂伤"_s}, true,
         u"右肾大小正常，包膜局部连续性中断，皮质髓质结构清晰，局部肾实质见带状低回声区，内部见两组肾窦回声，两者互不相通，"
         "上位肾窦较小，肾窦分离，内见不规则低回声，肾包膜外见无/低回声区包绕，右输尿管无扩张。"_s},
        {{u"右输尿管末端结石"_s, u"右输尿管扩张"_s}, true,
         u"右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，右输尿管膀胱入口处见一强回声团伴声影，大小mmXmm，"
         "不随体位移动，强回声团以上输尿管扩张，内径mm。"_s},
    };
    // The side word "右" opens the text, even for 急性肾衰竭, whose name carries no side.
    for (const auto& c : cases)
        EXPECT_EQ(describeRegion(region::RightKidney, codesOf(region::RightKidney, c.diseases), u"右"_s, c.colour).text,
                  c.text)
            << *c.diseases.begin();
}

// Where a Doppler clause was written travels with the text pieces: joining
// keeps it, overwriting or clearing a piece drops it, and an empty B-mode
// mark still counts as a written clause.
TEST(RuleText, MarksWhereADopplerClauseWasWritten)
{
    // The Picks has an empty code string, so no disease is selected. It exists only to build the
    // two report-type inputs.
    const Picks none(region::Liver, QString());
    // The braces give the picks, an empty side and the report type: true for colour, false for
    // grey-scale.
    const RuleInput colour{none, {}, true};
    const RuleInput bMode{none, {}, false};

    // doppler chooses its second or third text by the report type and marks the result. Joining
    // with a plain string keeps the mark, as the finished text below shows.
    RuleText slot = u"团块"_s + doppler(colour, u"，CDFI内见血流信号，"_s, u"，"_s);
    EXPECT_TRUE(finish(u"肝脏"_s + slot, false).ownDoppler);
    EXPECT_EQ(finish(u"肝脏"_s + slot, false).text, u"肝脏团块，CDFI内见血流信号，"_s);

    // Assigning a plain string replaces the marked piece, and the mark goes with it.
    slot = u"实质回声均匀，"_s; // a later entry rewrites the slot
    EXPECT_FALSE(finish(slot, false).ownDoppler);

    RuleText cleared = doppler(colour, u"，CDFI…"_s, u"，"_s);
    // Clearing a marked piece leaves it empty and unmarked.
    cleared.clear();
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_FALSE(finish(cleared, false).ownDoppler);

    // Under grey-scale the empty third text is chosen, yet the piece is still marked. That is why
    // it is neither empty nor equal to an empty QString.
    const RuleText emptyMark = doppler(bMode, u"，CDFI…"_s, QString());
    EXPECT_FALSE(emptyMark.isEmpty());
    EXPECT_TRUE(finish(emptyMark, false).ownDoppler);
    EXPECT_FALSE(emptyMark == QString());
}

// A "not shown" sentence replaces the findings and says so.
TEST(RuleText, NotShownSentenceIsMarked)
{
    // A not-shown entry yields only its own sentence and sets shown to false, while an ordinary
    // finding such as a stone keeps shown true.
    const Description d = describeRegion(region::Pancreas, codesOf(region::Pancreas, {u"胰腺显示不清"_s}), {}, true);
    EXPECT_EQ(d.text, u"胰腺因胃肠气干扰显示不清。"_s);
    EXPECT_FALSE(d.shown);
    EXPECT_TRUE(describeRegion(region::Pancreas, codesOf(region::Pancreas, {u"胰腺结石"_s}), {}, true).shown);
}

} // namespace
} // namespace report
