// Every pair of diseases of the regions whose wording is our own, under both
// report types, checked for what reads wrong to a sonographer and can be
// found by a program: a clause said twice, flow words in a B-mode disease
// text, a disease named in the impression but not described in the
// findings, and a structure called normal beside its own lesion. Then the
// texts once signed with corrections, as examples.

#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "report/region_rules.h"

#include "tests/report/test_selection.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <vector>

using namespace Qt::StringLiterals;

namespace report {
namespace {

using report::testing::selectionOf;

// Regions whose findings and impressions follow fixed rules of the report
// standard are swept elsewhere; these are the regions written here.
bool ownWording(int r)
{
    switch (r) {
    case region::Carotid:
    case region::Thyroid:
    case region::Liver:
    case region::Gallbladder:
    case region::Pancreas:
    case region::Spleen:
    case region::RightKidney:
    case region::LeftKidney:
    case region::Heart: return false; // a fixed measurement template

    default: return true;
    }
}

std::vector<int> ownRegions()
{
    std::vector<int> out;
    for (const OrganTemplate& t : organTemplates()) {
        if (!t.diseases.isEmpty() && ownWording(t.number))
            out.push_back(t.number);
    }
    return out;
}

bool isLeg(int r)
{
    return r == region::RightLeg || r == region::LeftLeg;
}

QStringList clausesOf(const QString& text)
{
    static const QRegularExpression marks(u"[，。；\\r\\n]"_s);
    QStringList out;
    for (QString c : text.split(marks, Qt::SkipEmptyParts)) {
        c = c.trimmed();
        // A paragraph's side word belongs to the paragraph, not the clause.
        if (c.startsWith(u"右侧"_s) || c.startsWith(u"左侧"_s))
            c = c.mid(2);
        if (!c.isEmpty())
            out << c;
    }
    return out;
}


// The disease text under "B超报告": the fixed normal paragraphs of the legs
// keep their flow clauses and are left out.
QString bModeDiseaseText(int r, const QString& text)
{
    if (!isLeg(r))
        return text;
    QStringList kept;
    for (const QString& paragraph : text.split(u"\r\n"_s)) {
        if (!paragraph.contains(u"走行正常"_s))
            kept << paragraph;
    }
    return kept.join(u"\r\n"_s);
}

const QStringList kDopplerWords{u"CDFI"_s, u"彩色"_s, u"血流"_s, u"频谱"_s, u"PW"_s, u"Vmax"_s, u"RI"_s, u"S/D"_s};

// A structure's "normal" clause and a lesion of that same structure.
struct Contradiction {
    int region;
    QString normal;
    QString lesion;
};

const Contradiction kContradictions[] = {
    {region::Stomach, u"胃壁层次均匀清晰连续"_s, u"胃壁局限性增厚"_s},
    {region::Stomach, u"胃壁层次均匀清晰连续"_s, u"固有肌层见"_s},
    {region::Stomach, u"胃壁厚度正常"_s, u"胃壁局限性增厚"_s},
    {region::Stomach, u"胃壁增厚"_s, u"胃壁变薄"_s},
    {region::Bladder, u"壁光滑连续"_s, u"菜花状"_s},
    {region::RightBreast, u"未见明确囊、实性占位"_s, u"局灶性低回声区"_s},
    {region::LeftBreast, u"未见明确囊、实性占位"_s, u"局灶性低回声区"_s},
    {region::RightTestis, u"内未见明显异常回声"_s, u"实质回声减低不均匀"_s},
    {region::LeftTestis, u"内未见明显异常回声"_s, u"实质回声减低不均匀"_s},
    {region::RightEye, u"，眼球壁光滑"_s, u"实性团块"_s},
    {region::RightEye, u"，眼球壁光滑"_s, u"凸向玻璃体"_s},
    {region::RightEye, u"晶状体回声增强"_s, u"正常位置未见晶状体回声"_s},
    {region::LeftEye, u"，眼球壁光滑"_s, u"实性团块"_s},
    {region::LeftEye, u"晶状体回声增强"_s, u"正常位置未见晶状体回声"_s},
    {region::Uterus, u"未见子宫回声"_s, u"子宫直肠窝"_s},
    {region::EarlyPregnancy, u"未见完整孕囊"_s, u"孕囊旁"_s},
    {region::EarlyPregnancy, u"宫内见两个孕囊"_s, u"孕囊内可见两个胚胎"_s},
    {region::EarlyMidPregnancy, u"未见胎心搏动"_s, u"CDFI颈部"_s},
    {region::EarlyMidPregnancy, u"未见胎心搏动"_s, u"脐动脉血流信号"_s},
    {region::MidLatePregnancy, u"未见胎心搏动"_s, u"CDFI颈部"_s},
    {region::MidLatePregnancy, u"未见胎心搏动"_s, u"脐动脉血流信号"_s},
};

struct Texts {
    QString findings;
    QString impression;
};

Texts textsOf(int r, const QString& codes, bool colour)
{
    return {describeRegion(r, codes, ruleSideWordOf(r), colour).text,
            concludeRegion(r, codes, ruleSideWordOf(r), colour).phrase};
}

// What a single disease adds to its region's texts: its clauses and
// impression pieces that no other single disease of the region gives.
struct Distinct {
    QSet<QString> findings;
    QSet<QString> impression;
};

QStringList impressionPieces(const QString& phrase)
{
    static const QRegularExpression joins(u"[，。伴]"_s);
    return phrase.split(joins, Qt::SkipEmptyParts);
}

// The region's frame: clauses that at least half of its single-disease
// texts share, the statements of its structures. Each is said once; a
// lesion's own clauses may recur for a second lesion.
QSet<QString> frameOf(const OrganTemplate& organ, bool colour)
{
    QHash<QString, int> counts;
    for (const DiseaseOption& d : organ.diseases) {
        const QStringList clauses = clausesOf(textsOf(organ.number, QString(d.code), colour).findings);
        for (const QString& c : QSet<QString>(clauses.begin(), clauses.end()))
            ++counts[c];
    }
    QSet<QString> frame;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (2 * it.value() >= organ.diseases.size())
            frame.insert(it.key());
    return frame;
}

std::vector<Distinct> distinctOf(const OrganTemplate& organ, bool colour)
{
    std::vector<Texts> single;
    for (const DiseaseOption& d : organ.diseases)
        single.push_back(textsOf(organ.number, QString(d.code), colour));
    std::vector<Distinct> out(single.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        QSet<QString> others, otherPieces;
        for (std::size_t j = 0; j < single.size(); ++j) {
            if (j == i)
                continue;
            for (const QString& c : clausesOf(single[j].findings))
                others.insert(c);
            for (const QString& p : impressionPieces(single[j].impression))
                otherPieces.insert(p);
        }
        for (const QString& c : clausesOf(single[i].findings))
            if (!others.contains(c))
                out[i].findings.insert(c);
        for (const QString& p : impressionPieces(single[i].impression))
            if (!otherPieces.contains(p))
                out[i].impression.insert(p);
    }
    return out;
}

class PairSweep : public ::testing::TestWithParam<int> {};

TEST_P(PairSweep, EveryPairReadsAsOneSonographerWouldSign)
{
    const OrganTemplate& organ = *organTemplate(GetParam());
    const int r = organ.number;
    const auto& list = organ.diseases;
    for (bool colour : {true, false}) {
        const std::vector<Distinct> distinct = distinctOf(organ, colour);
        const QSet<QString> frame = frameOf(organ, colour);
        for (qsizetype i = 0; i < list.size(); ++i) {
            for (qsizetype j = i; j < list.size(); ++j) {
                const QString codes = i == j ? QString(list[i].code) : QString(list[i].code) + list[j].code;
                const std::string label = organ.name.toStdString() + " " + list[i].name.toStdString() + "+"
                    + list[j].name.toStdString() + (colour ? " (彩超)" : " (B超)");
                const Texts t = textsOf(r, codes, colour);

                QSet<QString> seen;
                for (const QString& c : clausesOf(t.findings)) {
                    // A bare size blank belongs to the lesion it follows.
                    if (!frame.contains(c) || c.startsWith(u"大小"_s) || c.size() <= 6)
                        continue;
                    EXPECT_FALSE(seen.contains(c)) << label << ": \"" << c << "\" twice in " << t.findings;
                    seen.insert(c);
                }

                if (!colour) {
                    const QString disease = bModeDiseaseText(r, t.findings);
                    for (const QString& w : kDopplerWords)
                        EXPECT_FALSE(disease.contains(w)) << label << ": " << w << " in " << disease;
                }

                for (qsizetype k : {i, j}) {
                    const Distinct& d = distinct[k];
                    const QStringList pieces = impressionPieces(t.impression);
                    bool named = false;
                    for (const QString& p : d.impression)
                        named = named || pieces.contains(p);
                    if (!named || d.findings.isEmpty())
                        continue;
                    bool described = false;
                    // A finding may move to another site beside a second
                    // finding ("孕囊旁" becomes "宫腔内"); what it is about
                    // stays at the clause's end.
                    for (const QString& c : d.findings)
                        described = described || t.findings.contains(c) || t.findings.contains(c.right(8));
                    EXPECT_TRUE(described) << label << ": " << list[k].name << " named in \"" << t.impression
                                           << "\" but not described in " << t.findings;
                }

                for (const Contradiction& c : kContradictions) {
                    if (c.region != r)
                        continue;
                    EXPECT_FALSE(t.findings.contains(c.normal) && t.findings.contains(c.lesion))
                        << label << ": \"" << c.normal << "\" beside \"" << c.lesion << "\"";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OwnWording, PairSweep, ::testing::ValuesIn(ownRegions()),
                         [](const ::testing::TestParamInfo<int>& info) { return "region" + std::to_string(info.param); });

// The texts once signed with corrections, each by its selection.
TEST(SignedTexts, ReadAsCorrected)
{
    const struct {
        const char* what;
        QString selection;
        bool colour;
        QString findingsHas;
        QString findingsLacks;
        QString impressionHas;
        QString impressionLacks;
    } cases[] = {
        {"dead fetus keeps grey scale only", u"中晚孕=胎死宫内,脐带绕颈,单脐动脉"_s, true, u"颈部见U形/W形脐带压迹"_s,
         u"CDFI颈部"_s, u"胎死宫内"_s, {}},
        {"dead fetus keeps the heart anomaly", u"早中孕=单腔心,胎死宫内"_s, true, u"四腔心切面仅见一个心室腔"_s, {},
         u"单腔心可能"_s, {}},
        {"testis torsion under B-mode", u"右睾丸=睾丸扭转"_s, false, {}, u"内未见明显异常回声"_s,
         u"建议彩色多普勒超声检查"_s, u"血流"_s},
        {"orchitis is a suspicion", u"右睾丸=睾丸炎"_s, true, {}, u"内未见明显异常回声"_s, u"（睾丸炎可能）"_s, {}},
        {"pelvic fluid after hysterectomy", u"子宫=子宫全切术后,子宫直肠窝积液"_s, true, u"阴道残端上方"_s,
         u"子宫直肠窝"_s, u"盆腔积液。"_s, u"子宫直肠窝"_s},
        {"diverticulum carries urine", u"膀胱=膀胱憩室"_s, true, u"尿液往返的彩色信号"_s, u"往返血流"_s, {}, {}},
        {"ureterocele has its side", u"膀胱=输尿管末端囊肿"_s, true, {}, {}, u"侧输尿管囊肿"_s, u"末端"_s},
        {"bladder cancer asks for cystoscopy", u"膀胱=膀胱癌"_s, true, {}, u"壁光滑连续"_s, u"建议膀胱镜进一步检查。"_s, {}},
        {"two sacs without yolk sac", u"早早孕=双孕囊"_s, true, {}, {}, u"双胎妊娠可能，建议复查"_s, {}},
        {"twins survive a stopped embryo", u"早孕=胚胎停止发育,双孕囊双胎"_s, true, u"宫内见两个孕囊"_s, {},
         u"双孕囊双胎"_s, {}},
        {"bicornuate uterus sac", u"早孕=双角子宫"_s, true, u"宫内见一孕囊，位于侧宫角"_s, u"孕囊位于侧宫角内"_s, {}, {}},
        {"fetal pelvis", u"中晚孕=右肾窦分离"_s, true, u"胎儿右肾盂分离"_s.mid(2), {}, u"胎儿右肾盂分离"_s, {}},
        {"breast lesion graded", u"左乳房=左乳腺癌"_s, true, u"RI="_s, {}, u"BI-RADS  类，建议"_s, {}},
        {"appendix not graded", u"阑尾=化脓性阑尾炎"_s, true, {}, {}, u"阑尾肿大（急性阑尾炎可能），请结合临床"_s,
         u"化脓性"_s},
        {"bowel obstruction", u"肠=回肠梗阻"_s, true, {}, {}, u"肠梗阻声像（回肠梗阻可能）"_s, {}},
        {"fundal varices under B-mode", u"胃=胃底静脉曲张"_s, false, {}, {}, u"胃底静脉曲张可能"_s, {}},
        {"leg arteries", u"右腿血管=急性动脉栓塞,假性动脉瘤"_s, false, {}, u"CDFI栓塞段"_s,
         u"右侧股/腘动脉闭塞（栓塞可能），右侧股动脉假性动脉瘤"_s, u"右下肢股"_s},
        {"eye standard wording", u"右眼=玻璃体完全后脱离,部分性视网膜脱离"_s, true, u"与视盘及后极部球壁不相连"_s,
         u"光带"_s, {}, {}},
        {"knee", u"体表检查=膝关节病变,女童乳腺发育"_s, true, {}, {}, u"（退行性骨关节病可能）"_s, u"女童"_s},
        {"an ovary not shown is not described", u"右附件=多囊卵巢 左附件=显示不清"_s, true, u"右侧卵巢增大，大小mmXmm"_s,
         u"左侧卵巢大小"_s, {}, {}},
        {"each ovary measured once", u"右附件=卵泡囊肿 左附件=多囊卵巢"_s, true, u"。右侧卵巢内见一类圆形无回声区"_s,
         u"右侧卵巢大小mmXmm，卵巢内"_s, {}, {}},
        {"both lists spanning both ovaries measure each once", u"右附件=多囊卵巢,卵泡囊肿 左附件=多囊卵巢,黄体囊肿"_s, true,
         u"。左侧卵巢内见一类圆形囊性回声区"_s, u"。双侧卵巢增大"_s, u"左附件囊性占位（黄体囊肿可能）"_s, u"。双附件"_s},
        {"an ovary not shown is not named", u"左附件=黄素囊肿,卵泡囊肿 右附件=显示不清"_s, true, {}, {},
         u"1、左附件多房囊性占位（黄素囊肿可能）伴囊性占位（卵泡囊肿可能）"_s, u"双附件"_s},
        {"both ovaries named when both were shown", u"右附件=多囊卵巢 左附件"_s, true, {}, {}, u"双附件多囊样改变"_s, {}},
        {"ectopic blood is the pouch fluid", u"右附件=已破裂宫外孕 子宫=子宫直肠窝积液"_s, true,
         u"盆腹腔见无回声区，深mm，内见细密点状回声"_s, u"子宫直肠窝见无回声区"_s, u"伴盆腔积液"_s, u"子宫直肠窝积液"_s},
        {"ectopic blood after hysterectomy", u"左附件=已破裂宫外孕 子宫=子宫全切术后,子宫直肠窝积液"_s, false, {},
         u"阴道残端上方见无回声区"_s, u"伴盆腔积液"_s, u"盆腔积液。"_s},
        {"ectopic blood beside an early pregnancy", u"早孕=子宫直肠窝积液 左附件=已破裂宫外孕"_s, true, {},
         u"子宫直肠窝"_s, u"宫内早孕"_s, u"子宫直肠窝积液"_s},
        {"pouch fluid stays beside an adnexa not shown", u"左附件=已破裂宫外孕,显示不清 子宫=子宫直肠窝积液"_s, true,
         u"子宫直肠窝见无回声区"_s, {}, u"子宫直肠窝积液。"_s, {}},
        {"bloody ascites is echoic, pelvis and abdomen each once",
         u"右附件=已破裂宫外孕 子宫=子宫直肠窝积液 腹腔积液"_s, true,
         u"。盆腔见无回声区，深mm，内见细密点状回声。腹部探及片状无回声区，范围mmXmmXmm，内见细密点状回声，"_s,
         u"透声好"_s, u"腹腔积液。"_s, u"子宫直肠窝积液"_s},
        {"clear ascites stays clear", u"右附件=未破裂宫外孕 腹腔积液"_s, true, u"内部透声好，可见肠管飘浮其间"_s, {}, {}, {}},
        {"heart template spelling", u"心脏=心脏疾病通用模板"_s, true, u"二维测量值"_s, u"多谱勒"_s, {}, {}},
    };
    for (const auto& c : cases) {
        const SelectionState s = selectionOf(c.selection);
        const QString findings = quickDescription(s, c.colour);
        const QString impression = quickConclusion(s, c.colour);
        if (!c.findingsHas.isEmpty()) {
            EXPECT_TRUE(findings.contains(c.findingsHas)) << c.what << ": " << findings;
        }
        if (!c.findingsLacks.isEmpty()) {
            EXPECT_FALSE(findings.contains(c.findingsLacks)) << c.what << ": " << findings;
        }
        if (!c.impressionHas.isEmpty()) {
            EXPECT_TRUE(impression.contains(c.impressionHas)) << c.what << ": " << impression;
        }
        if (!c.impressionLacks.isEmpty()) {
            EXPECT_FALSE(impression.contains(c.impressionLacks)) << c.what << ": " << impression;
        }
    }
}

// Names of the normal sentence are set apart, the upper-abdominal single
// characters run together, and each appended name stays whole.
TEST(SignedTexts, NormalSentenceSetsNamesApart)
{
    const struct {
        QString selection;
        QString impression;
    } cases[] = {
        {u"肝脏 胆囊 胰腺 脾脏"_s, u"肝胆胰脾未见明显异常声像。"_s},
        {u"胃 肝脏 胆囊 胰腺 脾脏"_s, u"胃肝胆胰脾未见明显异常声像。"_s},
        {u"颈动脉 肝脏"_s, u"双侧颈动脉、肝未见明显异常声像。"_s},
        {u"右眼 左眼 甲状腺 右乳房 左乳房 肝脏 胆囊 胰腺 脾脏 右肾 左肾"_s,
         u"双眼、甲状腺、双侧乳房、肝胆胰脾、双肾双输尿管未见明显异常声像。"_s},
        {u"右肾=右肾结石 左肾"_s, u"1、右肾结石。\r\n2、左肾、双输尿管未见明显异常声像。"_s},
        {u"胆囊=餐后胆囊不清 肝脏 颈动脉"_s, u"双侧颈动脉、肝未见明显异常声像，餐后胆囊显示不清。"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quickConclusion(selectionOf(c.selection), true), c.impression) << c.selection;
}

} // namespace
} // namespace report
