// Every pair of diseases of the regions whose wording is our own, under both
// report types, checked for what reads wrong to a sonographer and can be
// found by a program: a clause said twice, flow words in a B-mode text, a
// disease named in the impression but not described in the findings, a
// picked disease lost from the impression, and a structure called normal
// beside its own lesion. Then what holds for every region: no half-width
// punctuation inside Chinese, no flow words anywhere in a B-mode report, a
// measurement blank per side where both sides are described at once, no
// advice to look again after a period beside a pregnancy; contradicting
// picks decided; and the texts once signed with corrections, as examples.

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

// Picks that another pick of the same region stands for, each by a named
// rule of the phrase rules: the later stage, the more specific finding, or
// one phrase naming both. An empty name: the pick stands for every other.
struct Replacement {
    int region;
    QString winner;
    QString replaced;
};

const Replacement kReplacements[] = {
    // The more specific or advanced pick of two that exclude each other.
    {region::Uterus, u"双子宫"_s, u"双角子宫"_s},
    {region::Uterus, u"双子宫"_s, u"纵隔子宫"_s},
    {region::Uterus, u"纵隔子宫"_s, u"双角子宫"_s},
    {region::VeryEarlyPregnancy, u"双子宫"_s, u"双角子宫"_s},
    {region::VeryEarlyPregnancy, u"双子宫"_s, u"纵隔子宫"_s},
    {region::VeryEarlyPregnancy, u"纵隔子宫"_s, u"双角子宫"_s},
    {region::EarlyPregnancy, u"双子宫"_s, u"双角子宫"_s},
    {region::EarlyPregnancy, u"双子宫"_s, u"纵隔子宫"_s},
    {region::EarlyPregnancy, u"纵隔子宫"_s, u"双角子宫"_s},
    {region::RightAdnexa, u"已破裂宫外孕"_s, u"未破裂宫外孕"_s},
    {region::LeftAdnexa, u"已破裂宫外孕"_s, u"未破裂宫外孕"_s},
    {region::RightTestis, u"睾丸扭转"_s, u"睾丸炎"_s},
    {region::LeftTestis, u"睾丸扭转"_s, u"睾丸炎"_s},
    {region::RightLeg, u"动脉硬化闭塞症"_s, u"闭塞性脉管炎"_s},
    {region::LeftLeg, u"动脉硬化闭塞症"_s, u"闭塞性脉管炎"_s},
    {region::Prostate, u"急性前列腺炎"_s, u"慢性前列腺炎"_s},
    {region::BodySurface, u"霍奇金氏病"_s, u"非霍奇金淋巴瘤"_s},
    {region::BodySurface, u"非霍奇金淋巴瘤"_s, u"霍奇金氏病"_s},
    {region::Uterus, u"子宫多发肌瘤"_s, u"肌壁间肌瘤"_s},
    {region::Uterus, u"子宫内膜癌"_s, u"子宫内膜增厚"_s},
    {region::Uterus, u"完全性葡萄胎"_s, u"子宫内膜增厚"_s},
    {region::Uterus, u"完全性葡萄胎"_s, u"子宫内膜癌"_s},
    {region::Uterus, u"节育环嵌顿"_s, u"节育环下移"_s},
    {region::Uterus, u"节育环嵌顿"_s, u"宫内节育环"_s},
    {region::Uterus, u"节育环下移"_s, u"宫内节育环"_s},
    {region::Uterus, u"始基子宫"_s, u"幼稚子宫"_s},
    {region::VeryEarlyPregnancy, u"节育环下移"_s, u"宫内节育环"_s},
    {region::EarlyPregnancy, u"节育环下移"_s, u"宫内节育环"_s},
    {region::EarlyPregnancy, u"单孕囊双胎"_s, u"双孕囊双胎"_s},
    {region::EarlyPregnancy, u"难免流产"_s, u"过期流产"_s},
    {region::EarlyPregnancy, u"难免流产"_s, u"胚胎停止发育"_s},
    {region::EarlyPregnancy, u"过期流产"_s, u"胚胎停止发育"_s},
    {region::EarlyMidPregnancy, u"无脑儿"_s, u"脑膨出"_s},
    {region::MidLatePregnancy, u"无脑儿"_s, u"脑膨出"_s},
    {region::MidLatePregnancy, u"无脑儿"_s, u"脑积液"_s},
    {region::MidLatePregnancy, u"无脑儿"_s, u"Dandy－Walker综合征"_s},
    {region::MidLatePregnancy, u"中央性前置胎盘"_s, u"部分性前置胎盘"_s},
    {region::MidLatePregnancy, u"中央性前置胎盘"_s, u"边缘性前置胎盘"_s},
    {region::MidLatePregnancy, u"中央性前置胎盘"_s, u"低置胎盘"_s},
    {region::MidLatePregnancy, u"部分性前置胎盘"_s, u"边缘性前置胎盘"_s},
    {region::MidLatePregnancy, u"部分性前置胎盘"_s, u"低置胎盘"_s},
    {region::MidLatePregnancy, u"边缘性前置胎盘"_s, u"低置胎盘"_s},
    {region::RightEye, u"晶状体完全脱位"_s, u"晶状体半脱位"_s},
    {region::RightEye, u"玻璃体完全后脱离"_s, u"玻璃体部分后脱离"_s},
    {region::RightEye, u"完全性视网膜脱离"_s, u"部分性视网膜脱离"_s},
    {region::LeftEye, u"晶状体完全脱位"_s, u"晶状体半脱位"_s},
    {region::LeftEye, u"玻璃体完全后脱离"_s, u"玻璃体部分后脱离"_s},
    {region::LeftEye, u"完全性视网膜脱离"_s, u"部分性视网膜脱离"_s},
    {region::RightBreast, u"硬化腺病型增生"_s, u"纤维腺病型增生"_s},
    {region::RightBreast, u"硬化腺病型增生"_s, u"乳腺小叶增生"_s},
    {region::RightBreast, u"纤维腺病型增生"_s, u"乳腺小叶增生"_s},
    {region::LeftBreast, u"硬化腺病型增生"_s, u"纤维腺病型增生"_s},
    {region::LeftBreast, u"硬化腺病型增生"_s, u"乳腺小叶增生"_s},
    {region::LeftBreast, u"纤维腺病型增生"_s, u"乳腺小叶增生"_s},
    {region::Stomach, u"慢性萎缩性胃炎"_s, u"慢性肥厚性胃炎"_s},
    {region::Stomach, u"慢性萎缩性胃炎"_s, u"慢性浅表性胃炎"_s},
    {region::Stomach, u"慢性肥厚性胃炎"_s, u"慢性浅表性胃炎"_s},
    {region::SeminalVesicles, u"急性右精囊炎"_s, u"慢性右精囊炎"_s},
    {region::SeminalVesicles, u"急性左精囊炎"_s, u"慢性左精囊炎"_s},
    // What is left of the uterus, or of the pregnancy, replaces the rest.
    {region::Uterus, u"子宫全切术后"_s, {}},
    {region::Uterus, u"始基子宫"_s, {}},
    {region::Uterus, u"幼稚子宫"_s, {}},
    {region::Uterus, u"宫颈残端"_s, {}},
    {region::EarlyPregnancy, u"不全流产"_s, {}},
    {region::SeminalVesicles, u"右精囊未探及"_s, {}},
    {region::SeminalVesicles, u"左精囊未探及"_s, {}},
    // One phrase names both.
    {region::Bowel, u"空肠梗阻"_s, {}},
    {region::Bowel, u"回肠梗阻"_s, {}},
    {region::Bowel, u"结肠梗阻"_s, {}},
    {region::Stomach, u"十二指肠溃疡"_s, u"十二指肠球炎"_s},
    {region::Stomach, u"十二指肠球炎"_s, u"十二指肠溃疡"_s},
    {region::Uterus, u"宫颈残端"_s, u"宫颈囊肿"_s},
};

bool replaces(int r, const QString& winner, const QString& replaced)
{
    for (const Replacement& e : kReplacements) {
        if (e.region == r && e.winner == winner && (e.replaced.isEmpty() || e.replaced == replaced))
            return true;
    }
    return false;
}

// Side words do not tell two phrases apart: one side's finding may be
// concluded for both sides at once.
QString withoutSides(QString text)
{
    for (const QString& w : {u"右侧"_s, u"左侧"_s, u"双侧"_s, u"右"_s, u"左"_s, u"双"_s})
        text.remove(w);
    return text;
}

// The impression keeps a disease when it holds one of the disease's own
// phrases, what the phrase names (its "（…可能）"), or what it describes
// (the part before that).
bool keeps(const QString& impression, const QSet<QString>& ownPieces)
{
    const QString text = withoutSides(impression);
    for (const QString& piece : ownPieces) {
        const QString p = withoutSides(piece);
        // The first phrase of a chain carries the region's name in front
        // ("右眼白内障", later "伴白内障").
        QStringList candidates{p, p.mid(1), p.mid(2)};
        const qsizetype open = p.indexOf(u'（');
        if (open > 0) {
            candidates << p.left(open);
            QString named = p.mid(open + 1);
            named.remove(u"可能）"_s).remove(u'）');
            candidates << named;
        }
        for (const QString& c : candidates) {
            if (c.size() > 2 && text.contains(c))
                return true;
        }
    }
    return false;
}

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
                    for (const QString& w : kDopplerWords)
                        EXPECT_FALSE(t.findings.contains(w)) << label << ": " << w << " in " << t.findings;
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

                // A picked disease stays in the impression, unless a named
                // rule lets the other pick stand for it or the region was
                // not shown at all.
                const bool shown = describeRegion(r, codes, ruleSideWordOf(r), colour).shown;
                for (qsizetype k : {i, j}) {
                    const qsizetype other = k == i ? j : i;
                    if (!shown || distinct[k].impression.isEmpty() || replaces(r, list[other].name, list[k].name))
                        continue;
                    EXPECT_TRUE(keeps(t.impression, distinct[k].impression))
                        << label << ": " << list[k].name << " lost from \"" << t.impression << "\"";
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

// Every disease of every region alone and beside each other disease of its
// region, both report types, as whole reports with their remark.
template <typename F>
void forEveryPair(F check)
{
    for (const OrganTemplate& organ : organTemplates()) {
        const auto& list = organ.diseases;
        if (list.isEmpty()) {
            for (bool colour : {true, false})
                check(organ.name, colour);
            continue;
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            for (qsizetype j = i; j < list.size(); ++j) {
                const QString selection = organ.name + u'=' + list[i].name + (i == j ? QString() : u',' + list[j].name);
                for (bool colour : {true, false})
                    check(selection, colour);
            }
        }
    }
}

TEST(WholeReports, NoHalfWidthPunctuationInChineseAndNoFlowWordsUnderBMode)
{
    // A half-width comma or parenthesis next to a Chinese character.
    static const QRegularExpression halfWidth(u"[\\x{4e00}-\\x{9fff}][,()]|[,()][\\x{4e00}-\\x{9fff}]"_s);
    forEveryPair([](const QString& selection, bool colour) {
        const SelectionState s = selectionOf(selection);
        const QString texts[] = {quickDescription(s, colour), quickConclusion(s, colour), quickRemark(s)};
        for (const QString& t : texts) {
            EXPECT_FALSE(halfWidth.match(t).hasMatch()) << selection << ": " << t;
            if (!colour) {
                for (const QString& w : {u"CDFI"_s, u"血流"_s, u"频谱"_s, u"PW"_s})
                    EXPECT_FALSE(t.contains(w)) << selection << " (B超): " << w << " in " << t;
            }
        }
    });
}

// Testes with the same findings on both sides are described once with
// "双": every measurement blank of that text names its side.
TEST(WholeReports, BothSidesAtOnceMeasureEachSide)
{
    static const QRegularExpression blank(u"mm|时间s"_s);
    static const QRegularExpression clauses(u"[，。；]"_s);
    const OrganTemplate& testis = *organTemplate(region::RightTestis);
    for (bool colour : {true, false}) {
        for (const DiseaseOption& a : testis.diseases) {
            for (const DiseaseOption& b : testis.diseases) {
                const QString codes = a.name == b.name ? a.name : a.name + u',' + b.name;
                const QString selection = u"右睾丸="_s + codes + u" 左睾丸="_s + codes;
                const QString findings = quickDescription(selectionOf(selection), colour);
                ASSERT_TRUE(findings.startsWith(u"双侧"_s)) << selection;
                // A blank names its side, or follows a blank of the side
                // named just before ("右侧最大内径mm，反流持续时间s").
                bool sideRunning = false;
                for (const QString& c : findings.split(clauses, Qt::SkipEmptyParts)) {
                    if (!c.contains(blank)) {
                        sideRunning = false;
                        continue;
                    }
                    const bool named = c.contains(u"右侧"_s) || c.contains(u"左侧"_s);
                    EXPECT_TRUE(named || sideRunning) << selection << ": " << c;
                    sideRunning = named || sideRunning;
                }
            }
        }
    }
}

// No advice to look again after the next period beside a pregnancy of any
// stage or an ectopic one, on either side; an ectopic one asks for the
// serum HCG, a corpus luteum in a pregnancy is the pregnancy's.
TEST(WholeReports, NoMensesAdviceInAPregnancy)
{
    const QStringList pregnancies{u"早早孕"_s, u"早孕"_s, u"早中孕"_s, u"中晚孕"_s, u"右附件=未破裂宫外孕"_s,
                                  u"左附件=未破裂宫外孕"_s, u"右附件=已破裂宫外孕"_s, u"左附件=已破裂宫外孕"_s};
    for (const QString& cyst : {u"卵泡囊肿"_s, u"黄体囊肿"_s}) {
        for (const QString& side : {u"右附件="_s, u"左附件="_s}) {
            EXPECT_TRUE(quickConclusion(selectionOf(side + cyst), true).contains(u"建议月经后复查"_s));
            for (const QString& pregnancy : pregnancies) {
                const QString selection = pregnancy.startsWith(side) ? pregnancy + u',' + cyst : pregnancy + u' ' + side + cyst;
                for (bool colour : {true, false}) {
                    const QString impression = quickConclusion(selectionOf(selection), colour);
                    EXPECT_FALSE(impression.contains(u"月经"_s)) << selection << ": " << impression;
                    if (cyst == u"黄体囊肿"_s) {
                        EXPECT_TRUE(impression.contains(u"（妊娠黄体可能）"_s)) << selection << ": " << impression;
                    }
                    if (pregnancy.contains(u"宫外孕"_s)) {
                        EXPECT_TRUE(impression.contains(u"建议结合血HCG复查"_s)) << selection << ": " << impression;
                    }
                }
            }
        }
    }
}

// Two picks that cannot both be true: the more specific or advanced one
// stands, in the findings and in the impression alike.
TEST(WholeReports, ContradictingPicksAreDecided)
{
    const struct {
        QString selection;
        QString impressionHas;
        QString impressionLacks;
        QString findingsLacks;
    } cases[] = {
        {u"子宫=双子宫,双角子宫"_s, u"双子宫可能"_s, u"双角子宫"_s, u"宫底部凹陷"_s},
        {u"子宫=双子宫,纵隔子宫"_s, u"双子宫可能"_s, u"纵隔子宫"_s, u"带状低回声"_s},
        {u"子宫=双角子宫,纵隔子宫"_s, u"纵隔子宫可能"_s, u"双角子宫"_s, u"宫底部凹陷"_s},
        {u"早早孕=双角子宫,纵隔子宫"_s, u"纵隔子宫可能"_s, u"双角子宫"_s, u"双角状"_s},
        {u"早孕=双子宫,纵隔子宫"_s, u"双子宫可能"_s, u"纵隔子宫"_s, u"带状低回声分隔"_s},
        {u"右附件=未破裂宫外孕,已破裂宫外孕"_s, u"宫外孕破裂可能"_s, u"未破裂"_s, u"环状高回声"_s},
        {u"右睾丸=睾丸炎,睾丸扭转"_s, u"睾丸扭转可能"_s, u"睾丸炎"_s, u"血流信号明显增多"_s},
        {u"右腿血管=动脉硬化闭塞症,闭塞性脉管炎"_s, u"动脉硬化闭塞症"_s, u"脉管炎"_s, u"近端股腘动脉未见明显异常"_s},
        {u"前列腺=急性前列腺炎,慢性前列腺炎"_s, u"急性前列腺炎可能"_s, u"慢性"_s, u"斑点状强回声"_s},
        {u"体表检查=霍奇金氏病,非霍奇金淋巴瘤"_s, u"（淋巴瘤可能）"_s, u"霍奇金"_s, u"网格状回声"_s},
        {u"阑尾=坏疽性阑尾炎,阑尾周围脓肿"_s, u"阑尾周围脓肿可能"_s, {}, u"连续性中断"_s},
    };
    for (const auto& c : cases) {
        for (bool colour : {true, false}) {
            const SelectionState s = selectionOf(c.selection);
            const QString findings = quickDescription(s, colour);
            const QString impression = quickConclusion(s, colour);
            EXPECT_TRUE(impression.contains(c.impressionHas)) << c.selection << ": " << impression;
            if (!c.impressionLacks.isEmpty()) {
                EXPECT_FALSE(impression.contains(c.impressionLacks)) << c.selection << ": " << impression;
            }
            EXPECT_FALSE(findings.contains(c.findingsLacks)) << c.selection << ": " << findings;
        }
    }
}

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
         u"宫内早孕，双胎妊娠（双绒毛膜双羊膜囊可能），胚胎停止发育可能"_s, {}},
        {"bicornuate uterus sac", u"早孕=双角子宫"_s, true, u"宫内见一孕囊，位于侧宫角"_s, u"孕囊位于侧宫角内"_s, {}, {}},
        {"fetal pelvis", u"中晚孕=右肾窦分离"_s, true, u"胎儿右肾盂分离"_s.mid(2), {}, u"胎儿右肾盂分离"_s, {}},
        {"breast lesion graded", u"左乳房=左乳腺癌"_s, true, u"RI="_s, {}, u"BI-RADS  类，建议"_s, {}},
        {"appendix not graded", u"阑尾=化脓性阑尾炎"_s, true, {}, {}, u"阑尾肿大（急性阑尾炎可能），请结合临床"_s,
         u"化脓性"_s},
        {"bowel obstruction", u"肠=回肠梗阻"_s, true, {}, {}, u"肠梗阻声像（回肠梗阻可能）"_s, {}},
        {"fundal varices under B-mode", u"胃=胃底静脉曲张"_s, false, {}, {}, u"胃底静脉曲张可能"_s, {}},
        {"leg arteries", u"右腿血管=急性动脉栓塞,假性动脉瘤"_s, false, {}, u"CDFI栓塞段"_s,
         u"右侧股/腘动脉闭塞（栓塞可能），右侧股动脉旁无回声区（假性动脉瘤可能），建议彩色多普勒超声检查"_s,
         u"右下肢股"_s},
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
        // Plain clinical errors.
        {"ectopic beside a follicular cyst", u"右附件=卵泡囊肿,未破裂宫外孕"_s, true, {}, {}, u"建议结合血HCG复查"_s,
         u"月经"_s},
        {"corpus luteum of a pregnancy", u"早早孕 右附件=黄体囊肿"_s, true, {}, {}, u"（妊娠黄体可能）"_s, u"月经"_s},
        {"breast lesion located", u"右乳房=右乳腺癌"_s, true, u"点钟方向距乳头mm处腺体内见一形态不规则低回声团块"_s, {},
         {}, {}},
        {"varicocele on both sides", u"右睾丸=精索静脉曲张 左睾丸=精索静脉曲张"_s, true,
         u"右侧最大内径mm，反流持续时间s；左侧最大内径mm，反流持续时间s"_s, {}, {}, {}},
        {"ectopic beside an empty cavity", u"子宫 右附件=未破裂宫外孕"_s, true, u"内膜厚mm。宫腔内未见明显孕囊回声。"_s, {},
         u"宫内未见明显孕囊回声"_s, u"子宫、"_s},
        {"gallbladder stone shadows", u"胆囊=胆囊结石"_s, true, u"胆囊内见一强回声团伴声影"_s, u"不伴声影"_s, {}, {}},
        {"haemangioma echo choices", u"肝脏=血管瘤"_s, true, u"高/低/等回声团块"_s, {}, {}, {}},
        {"heart template impression", u"心脏=心脏疾病通用模板"_s, true, {}, {}, u"心脏结构及血流未见明显异常"_s, u"心。"_s},
        // Picks no longer lost, findings and impression agreeing.
        {"erosions on a chronic gastritis", u"胃=急性糜烂性胃炎,慢性萎缩性胃炎"_s, true, u"黏膜表面见多个细小点状强回声附着"_s,
         {}, u"急性糜烂性胃炎可能"_s, {}},
        {"twins keep their count in a miscarriage", u"早孕=双孕囊双胎,难免流产"_s, true, u"见两个孕囊"_s, {},
         u"双胎妊娠"_s, {}},
        {"atrophic wall beside an ulcer", u"胃=慢性萎缩性胃炎,胃溃疡"_s, true, u"胃壁变薄，厚mm"_s, {}, u"胃壁变薄"_s, {}},
        {"duodenal atresia with its fluid", u"中晚孕=十二指肠闭锁"_s, true, u"羊水增多"_s, {}, u"，羊水过多"_s, {}},
        {"seminal vesicle stone", u"精囊=右精囊结石"_s, true, u"囊壁光滑完整，内见一强回声团"_s, u"内部回声均匀，内见"_s,
         {}, {}},
        {"prostate cancer", u"前列腺=前列腺癌"_s, true, u"实质回声不均匀"_s, u"实质回声均匀"_s, {}, {}},
        {"stump cancer", u"子宫=宫颈残端,宫颈癌"_s, true, u"宫颈残端增大"_s, u"形态规整"_s, {}, {}},
        {"thick bladder neck", u"膀胱=膀胱颈肥厚"_s, true, u"余壁光滑连续"_s, u"，壁光滑连续"_s, {}, {}},
        {"retinal detachment in the vitreous", u"右眼=完全性视网膜脱离"_s, true, u"余玻璃体透声好"_s,
         u"玻璃体透声好，玻璃体内"_s, {}, {}},
        {"choroidal tumour flow", u"右眼=脉络膜黑色素瘤"_s, true, u"CDFI余眼球壁未见异常血流信号"_s, u"CDFI眼球壁无血流信号"_s,
         {}, {}},
        {"adnexa not shown", u"右附件=显示不清"_s, true, {}, u"CDFI"_s, {}, {}},
        {"uterus and adnexa not shown", u"子宫=子宫附件显示不清"_s, true, {}, u"CDFI"_s, {}, {}},
        {"prostate not shown", u"前列腺=前列腺显示不清"_s, true, {}, u"CDFI"_s, {}, {}},
        {"ruptures on both sides bleed once", u"右附件=已破裂宫外孕 左附件=已破裂宫外孕"_s, true, u"盆腹腔见无回声区"_s,
         u"内见细密点状回声。左侧卵巢大小mmXmm，附件区见一不规则混合回声包块，大小mmXmmXmm，边界不清，CDFI包块周边见点条状血流信号。盆腹腔"_s,
         {}, {}},
        {"pelvis named once after hysterectomy", u"子宫=子宫全切术后,子宫直肠窝积液"_s, true, u"阴道残端上方"_s,
         u"盆腔内阴道"_s, {}, {}},
        // Impressions that claim no more than ultrasound shows.
        {"deep venous valves under B-mode", u"右腿血管=深静脉瓣功能不全"_s, false, {}, u"CDFI"_s,
         u"右下肢深静脉增宽（瓣膜功能不全待排），建议彩色多普勒超声检查"_s, {}},
        {"epididymitis a suspicion", u"右睾丸=附睾丸炎"_s, true, {}, {}, u"右侧附睾肿大（附睾炎可能）"_s, {}},
        {"abscess a suspicion", u"体表检查=软组织脓肿"_s, true, {}, {}, u"部软组织脓肿可能"_s, {}},
        {"reactive nodes have a site", u"体表检查=淋巴结反应性增生"_s, true, u"淋巴结回声"_s, u"结节"_s,
         u"淋巴结可见（反应性增生可能）"_s, {}},
        {"cleft lip a suspicion", u"中晚孕=唇裂"_s, true, {}, {}, u"（唇裂可能）"_s, u"胎儿唇裂"_s},
        {"thyroid cancer cautious", u"甲状腺=甲状腺癌"_s, true, {}, {}, u"甲状腺实性结节（甲状腺Ca可能）"_s, {}},
        {"pancreas cancer cautious", u"胰腺=胰腺癌"_s, true, {}, {}, u"胰腺实性占位（胰腺Ca可能）"_s, {}},
        {"renal pelvis cancer cautious", u"右肾=右肾盂癌"_s, true, {}, {}, u"肾实质性占位（肾盂Ca可能）"_s, {}},
        {"lobular hyperplasia graded on both sides", u"右乳房=乳腺小叶增生 左乳房=乳腺小叶增生"_s, true, {}, {},
         u"双乳腺小叶增生，BI-RADS  类"_s, {}},
        {"sclerosing adenosis biopsied", u"右乳房=硬化腺病型增生"_s, true, {}, {}, u"，建议超声引导下穿刺活检"_s, {}},
        {"one recommendation", u"子宫=子宫内膜癌,宫颈癌"_s, true, {}, {}, u"，建议诊断性刮宫及宫颈活检病理检查。"_s,
         u"检查，建议"_s},
        // Wording.
        {"mucinous", u"右附件=粘液性囊腺瘤"_s, true, {}, {}, u"黏液性"_s, u"粘液性"_s},
        {"polycystic ovary necklace", u"右附件=多囊卵巢"_s, true, u"项链征"_s, u"车轮状"_s, {}, {}},
        {"one ovary polycystic", u"右附件=多囊卵巢 左附件=显示不清"_s, true, {}, {}, u"右侧卵巢多囊样改变"_s, u"右附件多囊"_s},
        {"septate uterus sac", u"早孕=纵隔子宫"_s, true, u"宫内见一孕囊，位于侧宫腔"_s, u"孕囊位于侧宫腔内"_s, {}, {}},
        {"didelphys twins", u"早孕=双子宫,双孕囊双胎"_s, true, u"妊娠侧宫腔内见两个孕囊"_s, {}, {}, {}},
        {"dichorionic twins", u"早孕=双孕囊双胎"_s, true, {}, {}, u"宫内早孕，双胎妊娠（双绒毛膜双羊膜囊可能）"_s, {}},
        {"bulb once", u"胃=十二指肠球炎,十二指肠溃疡"_s, true, {}, {}, u"（十二指肠球炎伴溃疡可能）"_s, u"伴十二指肠球部"_s},
        {"small bowel obstruction", u"肠=空肠梗阻,回肠梗阻"_s, true, {}, {}, u"肠梗阻声像（小肠梗阻可能）"_s, u"伴肠梗阻"_s},
        {"multiple fibroids", u"子宫=肌壁间肌瘤,子宫多发肌瘤"_s, true, {}, u"壁肌层内见一低回声团块"_s, u"子宫多发肌瘤"_s,
         u"肌壁间"_s},
        {"pseudoaneurysm neck", u"右腿血管=假性动脉瘤"_s, true, u"破口（瘤颈）"_s, u"瘘口"_s, {}, {}},
        // Misspelt fixed texts.
        {"fetal heart beat", u"早中孕"_s, true, u"胎心搏动"_s, u"博动"_s, {}, {}},
        {"comet tail", u"胆囊=胆囊壁结石"_s, true, u"彗星尾征"_s, u"慧尾征"_s, {}, {}},
        {"stiff pancreas", u"胰腺=慢性胰腺炎"_s, true, u"形态僵硬"_s, {}, {}, {}},
        {"enlarged kidney", u"右肾=急性肾衰竭"_s, true, u"肾明显增大"_s, {}, {}, {}},
        {"regurgitation", u"心脏=心脏疾病通用模板"_s, true, u"二尖瓣反流"_s, u"返流"_s, {}, {}},
        {"picture", u"子宫=子宫附件显示不清"_s, true, u"图像模糊难辨"_s, {}, u"图像模糊难辨"_s, {}},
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
