// The kidneys and their ureters. One rule serves both sides: the disease list
// of each kidney names its entries with the side word (右肾结石, 左肾结石),
// and the text is written with the side word of the call ("右", "左", or
// "双" when both kidneys hold the same findings).

#include "report/findings_catalog.h"
#include "report/region_rules_core.h"
#include "report/rule_text.h"

#include <QStringList>

namespace report {

namespace {

// Asks for a kidney entry by its name without the side word ("肾结石").
class KidneyPicks {
public:
    // The reference must not outlive the Picks it is built from; each rule below builds it from
    // in.picks for the length of one call. The prefix is the side word of the region whose list is
    // asked, not in.side, which may be "双".
    explicit KidneyPicks(const Picks& picks)
        : m_picks(picks)
        , m_listSide(sideWordOf(picks.region()).toUtf8())
    {
    }
    // Glues the side prefix to the entry as UTF-8 bytes, so has("肾结石") asks a right-side list for
    // "右肾结石".
    bool has(const char* entry) const { return m_picks.has((m_listSide + entry).constData()); }
    // Acute renal failure is asked for without a side prefix.
    bool acuteRenalFailure() const { return m_picks.has("急性肾衰竭"); }

private:
    const Picks& m_picks;
    QByteArray m_listSide;
};

// The text is built in slots (size, outline, parenchyma, sinus, surroundings) that start as a
// normal kidney and are then overwritten or extended in a fixed order. A later finding wins over
// an earlier one, so moving a block changes the text.
Description describeKidney(const RuleInput& in)
{
    const KidneyPicks k(in.picks);
    const bool colour = in.colourReport;
    const QString& z = in.side;
    const QString comma = QStringLiteral("，");
    const QString stop = QStringLiteral("。");

    Description d;
    // A kidney that is not found ends the description at once; no ureter sentence is added and
    // ownDoppler stays at its default.
    if (k.has("肾未探及")) {
        d.text = z + QStringLiteral("肾未探及。");
        return d;
    }

    QString size, outline, parenchyma, sinus, surroundings;
    // Acute renal failure only changes the starting slots; any finding below may still replace
    // them.
    if (k.acuteRenalFailure()) {
        size = QStringLiteral("肾增明显大，大小mmXmm，");
        outline = QStringLiteral("轮廓尚规整，");
        parenchyma = QStringLiteral("肾实质增厚，回声增高，肾锥体肿大，回声极低，");
        sinus = QStringLiteral("肾窦面积缩小。");
    } else {
        size = QStringLiteral("肾大小正常，");
        outline = QStringLiteral("轮廓光滑规整，");
        parenchyma = QStringLiteral("皮质髓质结构清晰，");
        sinus = QStringLiteral("肾窦未见分离。");
    }

    // Atrophy ends its sinus sentence with the Doppler clause, or with "。" when colour is off.
    if (k.has("肾萎缩")) {
        sinus = QStringLiteral("肾窦未见分离") + doppler(colour, QStringLiteral("，CDFI肾内血流信号稀少。"), stop);
        parenchyma = QStringLiteral("皮质回声增强，皮质髓质结构不清晰，");
        outline = QStringLiteral("轮廓尚规整，");
        size = QStringLiteral("肾缩小，长径mm，厚径mm，");
    }
    // The three degrees of hydronephrosis overwrite the sinus in turn, so if several are picked
    // the most severe one picked sets the sinus. Their sentences end in "，" so a stone sentence
    // appended later continues them.
    if (k.has("肾轻度积液"))
        sinus = QStringLiteral("肾窦分离mm呈带状/鹿角状/菱角状无回声区，");
    if (k.has("肾中度积液")) {
        sinus = QStringLiteral("肾窦分离mm呈手套状/花朵状/烟斗状无回声区，");
        parenchyma = QStringLiteral("肾实质轻度变薄/厚度尚正常，");
        outline = QStringLiteral("轮廓饱满，");
        size = QStringLiteral("肾稍增大，大小mmXmmXmm，");
    }
    if (k.has("肾重度积液")) {
        sinus = QStringLiteral("肾窦分离mm呈巨大囊腔，内见残存肾柱形成的不完全分隔")
            + doppler(colour, QStringLiteral("，CDFI见沿分隔走行的血流信号。"), stop);
        parenchyma = QStringLiteral("肾实质明显变薄/菲薄，");
        outline.clear();
        size = QStringLiteral("肾增大，大小mmXmmXmm，");
    }
    if (k.has("肾海绵肾"))
        parenchyma = QStringLiteral("肾髓质轮廓增大，肾锥体呈均匀一致高回声，呈花瓣样放射状排列，肾锥体内可见成簇点状强回声，");
    // The cyst grows out of the surface, so its text stands in place of the outline clause.
    if (k.has("肾囊肿")) {
        parenchyma += QStringLiteral("实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方回声增强")
            + doppler(colour, QStringLiteral("，CDFI其内未见血流信号，"), comma);
        outline.clear();
    }
    if (k.has("肾盂旁囊肿"))
        parenchyma += QStringLiteral("肾窦边缘见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强")
            + doppler(colour, QStringLiteral("，CDFI其内未见血流信号，"), comma);
    // Polycystic kidney replaces the whole parenchyma text, dropping any cyst or calcification
    // text appended before it.
    if (k.has("肾多囊肾")) {
        parenchyma = QStringLiteral("肾结构紊乱，内见许多大小不等互不连通的囊泡样无回声区，壁薄光滑，后方回声增强，"
                                    "最大的无回声区大小mmXmm")
            + doppler(colour, QStringLiteral("，CDFI无回声区边缘可见血流信号。"), comma)
            + QStringLiteral("肾窦回声受挤压变形，");
        outline = QStringLiteral("表面凹凸不平，");
        size = QStringLiteral("肾增大，大小mmXmmXmm，");
    }
    if (k.has("肾钙化灶"))
        parenchyma += QStringLiteral("肾皮质内见一强回声团伴声影，大小mmXmm，");
    if (k.has("肾钙乳症"))
        parenchyma += QStringLiteral("实质内见一类圆形无回声区，大小mmXmm，内壁光滑，后方回声增强，内见一mmXmm强回声团伴声影")
            + doppler(colour, QStringLiteral("，CDFI无回声区未见血流信号，"), comma);
    if (k.has("肾实质挫伤")) {
        parenchyma += QStringLiteral("局部肾实质回声不规则增强，内见小片回声减低区，");
        outline = QStringLiteral("包膜连续，局部见包膜下与肾实质之间有一梭形低回声区，大小mmXmm，");
    }
    if (k.has("肾部分裂伤")) {
        parenchyma += QStringLiteral("局部肾实质见带状低回声区，");
        surroundings = QStringLiteral("局部肾包膜外见无/低回声区包绕。");
        outline = QStringLiteral("包膜局部连续性中断，");
    }
    if (k.has("肾全层裂伤")) {
        parenchyma += QStringLiteral("局部肾实质见带状低回声区，");
        surroundings = QStringLiteral("肾包膜外见无/低回声区包绕。");
        sinus = QStringLiteral("肾窦分离，内见不规则低回声。");
        outline = QStringLiteral("包膜局部连续性中断，");
    }
    // Appended, not assigned: with no other sinus finding the text reads "肾窦未见分离。肾窦见一强回声团…".
    if (k.has("肾结石"))
        sinus += QStringLiteral("肾窦见一强回声团伴声影，大小mmXmm。");
    if (k.has("肾错构瘤"))
        parenchyma += QStringLiteral("实质内见一类圆形欠均质高回声区，大小mmXmmXmm，边缘光整")
            + doppler(colour, QStringLiteral("，CDFI病灶内未见明显血流信号，"), comma);
    if (k.has("肾细胞癌"))
        parenchyma += QStringLiteral("实质内见一类圆形欠均质高/低回声区，大小mmXmmXmm，边界欠清")
            + doppler(colour, QStringLiteral("，CDFI其周边及内部见较多血流信号，PW呈高速低阻动脉血流，Vmaxcm/s，"), comma);
    if (k.has("肾盂癌"))
        sinus += QStringLiteral("肾窦内见一不规则形不均质低回声区，大小mmXmmXmm，边界欠清，后方无声衰减")
            + doppler(colour, QStringLiteral("，CDFI其内见较多血流信号。"), stop);
    // Tuberculosis replaces the sinus and parenchyma, dropping what earlier findings put there,
    // including cysts and stones.
    if (k.has("肾结核")) {
        sinus = QStringLiteral("肾窦扩张，内壁增厚粗糙，内见多个形态不规则高回声伴声影。");
        parenchyma = QStringLiteral("实质回声不均，内见一形态不规则无回声区，大小mmXmmXmm，无回声区内可见点状高回声，");
        outline = QStringLiteral("肾包膜不规则，");
    }
    // A duplex kidney puts its clause in front of whatever sinus text is left at this point.
    if (k.has("肾重复肾"))
        sinus = QStringLiteral("内部见两组肾窦回声，两者互不相通，上位肾窦较小，") + sinus;

    QString ureter;
    // Only one ureter sentence is written: the distal stone wins over a ureter stone, which wins
    // over dilation.
    if (k.has("输尿管末端结石"))
        ureter = QStringLiteral("输尿管膀胱入口处见一强回声团伴声影，大小mmXmm，不随体位移动，强回声团以上输尿管扩张，内径mm。");
    else if (k.has("输尿管结石"))
        ureter = QStringLiteral("输尿管段探及一强回声团伴声影，大小mmXmm，距肾盂口mm，强回声团以上输尿管扩张，内径mm。");
    else if (k.has("输尿管扩张"))
        ureter = QStringLiteral("输尿管近段扩张mm，远段因肠气干扰未显示。");
    else
        ureter = QStringLiteral("输尿管无扩张。");

    // The side word is written twice, e.g. with z "右": "右肾大小正常，…右输尿管无扩张。".
    d.text = asOneSentence(z + size + outline + parenchyma + sinus + surroundings + z + ureter);
    // Set for exactly the findings whose sentence calls doppler above, whether or not colour is
    // on.
    d.ownDoppler = k.has("肾萎缩") || k.has("肾重度积液") || k.has("肾囊肿") || k.has("肾盂旁囊肿") || k.has("肾多囊肾")
        || k.has("肾钙乳症") || k.has("肾错构瘤") || k.has("肾细胞癌") || k.has("肾盂癌");
    return d;
}

// Every phrase carries the side word, and phrases are listed in the order of the add calls.
Conclusion concludeKidney(const RuleInput& in)
{
    const KidneyPicks k(in.picks);
    const QString& z = in.side;
    QStringList phrases;
    auto add = [&](bool picked, const QString& phrase) {
        if (picked)
            phrases << z + phrase;
    };
    // Keeps the kidney stone from being named a second time once it has been joined with the
    // hydronephrosis.
    bool stoneCombined = false;
    // Cleared whenever the conclusion names the ureter, or the kidney is not found.
    bool ureterFree = true;

    add(k.has("肾重复肾"), QStringLiteral("肾重复肾"));
    add(k.has("肾萎缩"), QStringLiteral("肾萎缩"));
    add(k.acuteRenalFailure(), QStringLiteral("肾急性肾衰竭可能"));
    add(k.has("肾囊肿"), QStringLiteral("肾囊肿"));
    add(k.has("肾盂旁囊肿"), QStringLiteral("肾盂旁囊肿"));
    add(k.has("肾多囊肾"), QStringLiteral("肾多囊肾"));
    add(k.has("肾海绵肾"), QStringLiteral("肾髓质海绵肾"));

    // Hydronephrosis is named together with what obstructs it.
    const bool endStone = k.has("输尿管末端结石");
    const bool ureterStone = k.has("输尿管结石");
    const bool ureterWide = k.has("输尿管扩张");
    QString degree;
    // The first degree picked, from mild to severe, is the one named.
    if (k.has("肾轻度积液"))
        degree = QStringLiteral("轻度");
    else if (k.has("肾中度积液"))
        degree = QStringLiteral("中度");
    else if (k.has("肾重度积液"))
        degree = QStringLiteral("重度");
    // Built even without a degree but used only when one is set; e.g. z "左" with "重度" gives
    // "左肾重度积液".
    const QString hydro = z + QStringLiteral("肾") + degree + QStringLiteral("积液");
    // The obstruction chosen comes first: a ureter stone, then ureter dilation (read as a probable
    // distal stone), then a kidney stone; e.g. "左输尿管末端结石伴左肾重度积液".
    if (!degree.isEmpty() && (endStone || ureterStone)) {
        phrases << z + (endStone ? QStringLiteral("输尿管末端结石伴") : QStringLiteral("输尿管段结石伴")) + hydro;
        ureterFree = false;
    } else if (!degree.isEmpty() && ureterWide) {
        phrases << z + QStringLiteral("输尿管近段扩张伴") + hydro + QStringLiteral("(考虑") + z
                + QStringLiteral("输尿管远段结石可能)");
        ureterFree = false;
    } else if (!degree.isEmpty() && k.has("肾结石")) {
        phrases << z + QStringLiteral("肾结石伴") + hydro;
        stoneCombined = true;
    } else if (!degree.isEmpty()) {
        phrases << hydro;
    } else if (endStone || ureterStone || ureterWide) {
        if (endStone)
            phrases << z + QStringLiteral("输尿管膀胱壁内段结石");
        else if (ureterStone)
            phrases << z + QStringLiteral("输尿管段结石");
        else
            phrases << z + QStringLiteral("输尿管段扩张");
        ureterFree = false;
    }

    add(k.has("肾钙化灶"), QStringLiteral("肾皮质内钙化灶"));
    add(k.has("肾钙乳症"), QStringLiteral("肾钙乳症"));
    add(k.has("肾结石") && !stoneCombined, QStringLiteral("肾结石"));
    add(k.has("肾错构瘤"), QStringLiteral("肾实质性占位（肾错构瘤可能）"));
    add(k.has("肾细胞癌"), QStringLiteral("肾实质性占位（肾细胞Ca可能）"));
    add(k.has("肾盂癌"), QStringLiteral("肾实质性占位（肾盂Ca）"));
    add(k.has("肾结核"), QStringLiteral("肾结核"));
    add(k.has("肾实质挫伤"), QStringLiteral("肾挫伤"));
    add(k.has("肾部分裂伤"), QStringLiteral("肾部分裂伤"));
    add(k.has("肾全层裂伤"), QStringLiteral("肾全层裂伤"));

    // A kidney that is not found replaces every phrase gathered before.
    if (k.has("肾未探及")) {
        phrases = QStringList{z + QStringLiteral("肾未探及")};
        ureterFree = false;
    }

    Conclusion c = conclusionOf(joinPhrases(phrases, QStringLiteral("伴")));
    c.ureterFree = ureterFree;
    return c;
}

} // namespace

// The only way out of this file; the two rules stay in the unnamed namespace.
RegionRules kidneyRules()
{
    return {&describeKidney, &concludeKidney};
}

} // namespace report
