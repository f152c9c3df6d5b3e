// The kidneys and their ureters. One rule serves both sides: the disease list
// of each kidney names its entries with the side word (右肾结石, 左肾结石),
// and the text is written with the side word of the call ("右", "左", or
// "双" when both kidneys hold the same findings).

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

// A kidney entry asked for by its name without the side word ("肾结石"):
// the list of each kidney carries its own side in the name.
bool hasSided(const RuleInput& in, const QString& entry)
{
    // The side word comes from the region whose picks are read, not from in.side. So for the left
    // kidney "肾结石" looks up "左肾结石" even when the text is written with "双". 急性肾衰竭 carries no side
    // word, appears in both lists, and is asked for with has instead.
    return has(in, sideWordOf(in.picks.region()) + entry);
}

// The slots start from either the acute-failure or the normal wording. Each later pick either
// overwrites a slot or appends to it, so the order of the checks decides which wording survives.
Description describeKidney(const RuleInput& in)
{
    const QString& z = in.side;
    const QString comma = u"，"_s;
    const QString stop = u"。"_s;

    Description d;
    // A kidney that was not found returns this single sentence, and its ureter sentence is dropped
    // with it.
    if (hasSided(in, u"肾未探及"_s)) {
        d.text = z + u"肾未探及。"_s;
        return d;
    }

    RuleText size, outline, parenchyma, sinus, surroundings;
    if (has(in, u"急性肾衰竭"_s)) {
        size = u"肾明显增大，大小mmXmm，"_s;
        outline = u"轮廓尚规整，"_s;
        parenchyma = u"肾实质增厚，回声增高，肾锥体肿大，回声极低，"_s;
        sinus = u"肾窦面积缩小。"_s;
    } else {
        size = u"肾大小正常，"_s;
        outline = u"轮廓光滑规整，"_s;
        parenchyma = u"皮质髓质结构清晰，"_s;
        sinus = u"肾窦未见分离。"_s;
    }

    // Atrophy overwrites all four slots. A later hydronephrosis or tuberculosis pick then replaces
    // its sinus, along with that sinus's Doppler clause.
    if (hasSided(in, u"肾萎缩"_s)) {
        sinus = u"肾窦未见分离"_s + doppler(in, u"，CDFI肾内血流信号稀少。"_s, stop);
        parenchyma = u"皮质回声增强，皮质髓质结构不清晰，"_s;
        outline = u"轮廓尚规整，"_s;
        size = u"肾缩小，长径mm，厚径mm，"_s;
    }
    if (hasSided(in, u"肾轻度积液"_s))
        sinus = u"肾窦分离mm呈带状/鹿角状/菱角状无回声区，"_s;
    if (hasSided(in, u"肾中度积液"_s)) {
        sinus = u"肾窦分离mm呈手套状/花朵状/烟斗状无回声区，"_s;
        parenchyma = u"肾实质轻度变薄/厚度尚正常，"_s;
        outline = u"轮廓饱满，"_s;
        size = u"肾稍增大，大小mmXmmXmm，"_s;
    }
    if (hasSided(in, u"肾重度积液"_s)) {
        sinus = u"肾窦分离mm呈巨大囊腔，内见残存肾柱形成的不完全分隔"_s
            + doppler(in, u"，CDFI见沿分隔走行的血流信号。"_s, stop);
        parenchyma = u"肾实质明显变薄/菲薄，"_s;
        // Severe hydronephrosis leaves no outline sentence at all.
        outline.clear();
        size = u"肾增大，大小mmXmmXmm，"_s;
    }
    if (hasSided(in, u"肾海绵肾"_s))
        parenchyma = u"肾髓质轮廓增大，肾锥体呈均匀一致高回声，呈花瓣样放射状排列，肾锥体内可见成簇点状强回声，"_s;
    if (hasSided(in, u"肾囊肿"_s)) {
        parenchyma += u"实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, comma);
        // A cyst bulging from the surface takes the place of the outline sentence.
        outline.clear();
    }
    if (hasSided(in, u"肾盂旁囊肿"_s))
        parenchyma += u"肾窦边缘见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, comma);
    if (hasSided(in, u"肾多囊肾"_s)) {
        // Polycystic kidney replaces parenchyma, so a cyst or parapelvic cyst appended earlier in
        // this pass is dropped.
        parenchyma = u"肾结构紊乱，内见许多大小不等互不连通的囊泡样无回声区，壁薄光滑，后方回声增强，"
                                    "最大的无回声区大小mmXmm"_s
            + doppler(in, u"，CDFI无回声区边缘可见血流信号。"_s, comma)
            + u"肾窦回声受挤压变形，"_s;
        outline = u"表面凹凸不平，"_s;
        size = u"肾增大，大小mmXmmXmm，"_s;
    }
    if (hasSided(in, u"肾钙化灶"_s))
        parenchyma += u"肾皮质内见一强回声团伴声影，大小mmXmm，"_s;
    if (hasSided(in, u"肾钙乳症"_s))
        parenchyma += u"实质内见一类圆形无回声区，大小mmXmm，内壁光滑，后方回声增强，内见一mmXmm强回声团伴声影"_s
            + doppler(in, u"，CDFI无回声区未见血流信号，"_s, comma);
    if (hasSided(in, u"肾实质挫伤"_s)) {
        parenchyma += u"局部肾实质回声不规则增强，内见小片回声减低区，"_s;
        outline = u"包膜连续，局部见包膜下与肾实质之间有一梭形低回声区，大小mmXmm，"_s;
    }
    if (hasSided(in, u"肾部分裂伤"_s)) {
        parenchyma += u"局部肾实质见带状低回声区，"_s;
        surroundings = u"局部肾包膜外见无/低回声区包绕。"_s;
        outline = u"包膜局部连续性中断，"_s;
    }
    if (hasSided(in, u"肾全层裂伤"_s)) {
        parenchyma += u"局部肾实质见带状低回声区，"_s;
        surroundings = u"肾包膜外见无/低回声区包绕。"_s;
        sinus = u"肾窦分离，内见不规则低回声。"_s;
        outline = u"包膜局部连续性中断，"_s;
    }
    // The stone is appended to whatever sinus wording stands at this point, whether normal,
    // atrophic or a hydronephrosis wording.
    if (hasSided(in, u"肾结石"_s))
        sinus += u"肾窦见一强回声团伴声影，大小mmXmm。"_s;
    if (hasSided(in, u"肾错构瘤"_s))
        parenchyma += u"实质内见一类圆形欠均质高回声区，大小mmXmmXmm，边缘光整"_s
            + doppler(in, u"，CDFI病灶内未见明显血流信号，"_s, comma);
    if (hasSided(in, u"肾细胞癌"_s))
        parenchyma += u"实质内见一类圆形欠均质高/低回声区，大小mmXmmXmm，边界欠清"_s
            + doppler(in, u"，CDFI其周边及内部见较多血流信号，PW呈高速低阻动脉血流，Vmaxcm/s，"_s, comma);
    if (hasSided(in, u"肾盂癌"_s))
        sinus += u"肾窦内见一不规则形不均质低回声区，大小mmXmmXmm，边界欠清，后方无声衰减"_s
            + doppler(in, u"，CDFI其内见较多血流信号。"_s, stop);
    // Tuberculosis replaces three slots, which drops any stone, cyst or mass text already added to
    // them.
    if (hasSided(in, u"肾结核"_s)) {
        sinus = u"肾窦扩张，内壁增厚粗糙，内见多个形态不规则高回声伴声影。"_s;
        parenchyma = u"实质回声不均，内见一形态不规则无回声区，大小mmXmmXmm，无回声区内可见点状高回声，"_s;
        outline = u"肾包膜不规则，"_s;
    }
    // Duplex kidney is placed before the current sinus wording, so that wording is kept.
    if (hasSided(in, u"肾重复肾"_s))
        sinus = u"内部见两组肾窦回声，两者互不相通，上位肾窦较小，"_s + sinus;

    // Exactly one ureter sentence is chosen, in the order end stone, ureteral stone, dilation,
    // then normal.
    QString ureter;
    if (hasSided(in, u"输尿管末端结石"_s))
        ureter = u"输尿管膀胱入口处见一强回声团伴声影，大小mmXmm，不随体位移动，强回声团以上输尿管扩张，内径mm。"_s;
    else if (hasSided(in, u"输尿管结石"_s))
        ureter = u"输尿管段探及一强回声团伴声影，大小mmXmm，距肾盂口mm，强回声团以上输尿管扩张，内径mm。"_s;
    else if (hasSided(in, u"输尿管扩张"_s))
        ureter = u"输尿管近段扩张mm，远段因肠气干扰未显示。"_s;
    else
        ureter = u"输尿管无扩张。"_s;

    // The side word opens both the kidney sentence and the ureter sentence. For the right kidney
    // with only a stone this gives "右肾大小正常，…肾窦未见分离。肾窦见一强回声团伴声影，大小mmXmm。右输尿管无扩张。".
    d = finish(z + size + outline + parenchyma + sinus + surroundings + z + ureter, true);
    // A lesion looked at with Doppler counts even when a later entry's
    // wording replaced the slot that carried its clause (hydronephrosis or
    // tuberculosis over an atrophic kidney's sinus, and the like).
    for (const QString& lesion : {u"肾萎缩"_s, u"肾重度积液"_s, u"肾囊肿"_s, u"肾盂旁囊肿"_s, u"肾多囊肾"_s, u"肾钙乳症"_s,
                                  u"肾错构瘤"_s, u"肾细胞癌"_s, u"肾盂癌"_s})
        d.ownDoppler = d.ownDoppler || hasSided(in, lesion);
    return d;
}

// ureterFree is false once the conclusion names the ureter or the kidney was not found. It is
// false because the ureter is then not free to be listed among the normals.
struct KidneyConclusion {
    Conclusion conclusion;
    bool ureterFree = true;
};

KidneyConclusion concludeKidneyAndUreter(const RuleInput& in)
{
    const QString& z = in.side;
    QStringList phrases;
    // Every phrase added this way is given the side word of the call.
    auto add = [&](bool picked, const QString& phrase) {
        if (picked)
            phrases << z + phrase;
    };
    bool stoneCombined = false;
    bool ureterNamedFree = true;

    add(hasSided(in, u"肾重复肾"_s), u"肾重复肾"_s);
    add(hasSided(in, u"肾萎缩"_s), u"肾萎缩"_s);
    add(has(in, u"急性肾衰竭"_s), u"肾急性肾衰竭可能"_s);
    add(hasSided(in, u"肾囊肿"_s), u"肾囊肿"_s);
    add(hasSided(in, u"肾盂旁囊肿"_s), u"肾盂旁囊肿"_s);
    add(hasSided(in, u"肾多囊肾"_s), u"肾多囊肾"_s);
    add(hasSided(in, u"肾海绵肾"_s), u"肾髓质海绵肾"_s);

    // Hydronephrosis is named together with what obstructs it.
    const bool endStone = hasSided(in, u"输尿管末端结石"_s);
    const bool ureterStone = hasSided(in, u"输尿管结石"_s);
    const bool ureterWide = hasSided(in, u"输尿管扩张"_s);
    QString degree;
    if (hasSided(in, u"肾轻度积液"_s))
        degree = u"轻度"_s;
    else if (hasSided(in, u"肾中度积液"_s))
        degree = u"中度"_s;
    else if (hasSided(in, u"肾重度积液"_s))
        degree = u"重度"_s;
    // Built even when no degree is picked, but it is used only in the branches that test for a
    // degree.
    const QString hydro = z + u"肾"_s + degree + u"积液"_s;
    // Hydronephrosis is joined to its cause, with a ureteral stone taking priority over dilation
    // and dilation over a kidney stone. For example, right mild hydronephrosis with a right end
    // stone gives "右输尿管末端结石伴右肾轻度积液".
    if (!degree.isEmpty() && (endStone || ureterStone)) {
        phrases << z + (endStone ? u"输尿管末端结石伴"_s : u"输尿管段结石伴"_s) + hydro;
        ureterNamedFree = false;
    } else if (!degree.isEmpty() && ureterWide) {
        phrases << z + u"输尿管近段扩张伴"_s + hydro + u"（考虑"_s + z
                + u"输尿管远段结石可能）"_s;
        ureterNamedFree = false;
    } else if (!degree.isEmpty() && hasSided(in, u"肾结石"_s)) {
        phrases << z + u"肾结石伴"_s + hydro;
        // This flag keeps the stone from being named a second time further down.
        stoneCombined = true;
    } else if (!degree.isEmpty()) {
        phrases << hydro;
    } else if (endStone || ureterStone || ureterWide) {
        if (endStone)
            phrases << z + u"输尿管膀胱壁内段结石"_s;
        else if (ureterStone)
            phrases << z + u"输尿管段结石"_s;
        else
            phrases << z + u"输尿管段扩张"_s;
        ureterNamedFree = false;
    }

    add(hasSided(in, u"肾钙化灶"_s), u"肾皮质内钙化灶"_s);
    add(hasSided(in, u"肾钙乳症"_s), u"肾钙乳症"_s);
    add(hasSided(in, u"肾结石"_s) && !stoneCombined, u"肾结石"_s);
    add(hasSided(in, u"肾错构瘤"_s), u"肾实质性占位（肾错构瘤可能）"_s);
    add(hasSided(in, u"肾细胞癌"_s), u"肾实质性占位（肾细胞Ca可能）"_s);
    add(hasSided(in, u"肾盂癌"_s), u"肾实质性占位（肾盂Ca可能）"_s);
    add(hasSided(in, u"肾结核"_s), u"肾结核"_s);
    add(hasSided(in, u"肾实质挫伤"_s), u"肾挫伤"_s);
    add(hasSided(in, u"肾部分裂伤"_s), u"肾部分裂伤"_s);
    add(hasSided(in, u"肾全层裂伤"_s), u"肾全层裂伤"_s);

    // Not found discards every phrase gathered so far and concludes only that the kidney is
    // absent.
    if (hasSided(in, u"肾未探及"_s)) {
        phrases = QStringList{z + u"肾未探及"_s};
        ureterNamedFree = false;
    }

    // The phrases are joined with "伴" in the order they were added.
    return {conclusionOf(joinPhrases(phrases, u"伴"_s)), ureterNamedFree};
}

Conclusion concludeKidney(const RuleInput& in)
{
    return concludeKidneyAndUreter(in).conclusion;
}

// ---------------------------------------------------------------- normal texts

QString normal(int regionNumber, NormalCase variant, bool)
{
    const bool both = variant == NormalCase::BothNormal;
    const QString side = sideWordOf(regionNumber);
    // "双" replaces the side word in both sentences when both kidneys are normal.
    const QString s = both ? u"双"_s : side;
    return s + u"肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。"_s
        + s + u"输尿管无扩张。"_s;
}

QString normalName(int regionNumber, NormalCase variant)
{
    const bool both = variant == NormalCase::BothNormal;
    const bool beside = variant == NormalCase::BesideAbnormalTwin;
    const QString side = sideWordOf(regionNumber);
    if (both)
        return u"双肾双输尿管"_s;
    // Beside an abnormal kidney only the kidney is named; whether its
    // ureter is free is settled together with the other side's ureter.
    if (beside)
        return side + u"肾"_s;
    // Standing alone, the normal kidney is named with its own ureter.
    return side + u"肾"_s + side + u"输尿管"_s;
}

// ---------------------------------------------------------------- place in the report

const PairRule kKidneys{region::RightKidney, region::LeftKidney, SideWord::InRule, false, false};

void kidneysImpression(ImpressionDraft& d)
{
    // The pair outcome carries what the ureter choice needs: each side's conclusion, and whether a
    // side is normal beside an abnormal twin.
    const ImpressionDraft::PairOutcome o = d.pairConclusion(kKidneys);
    // A ureter is named free beside a normal kidney that stands next to
    // an abnormal one, or when its own kidney's rule says so (both kidneys
    // concluded as one, "双", by the right kidney's codes).
    const View& v = d.v;
    // When both sides came out the same, the left ureter is judged from the right kidney's codes,
    // since that one rule run spoke for both.
    const int leftSource = o.left == o.right ? region::RightKidney : region::LeftKidney;
    const bool rightUreterFree
        = o.rightBesideAbnormal || (o.right && ureterFree(region::RightKidney, v.codes(region::RightKidney)));
    const bool leftUreterFree = o.leftBesideAbnormal || (o.left && ureterFree(leftSource, v.codes(leftSource)));
    // Two free ureters are merged into "双输尿管". A ureter that is not free is never listed among the
    // normals.
    if (rightUreterFree && leftUreterFree)
        d.normals += u"双输尿管"_s;
    else if (rightUreterFree)
        d.normals += u"右输尿管"_s;
    else if (leftUreterFree)
        d.normals += u"左输尿管"_s;
}

} // namespace

bool ureterFree(int kidney, const QString& codes)
{
    // Any region other than the two kidneys answers false.
    if (kidney != region::RightKidney && kidney != region::LeftKidney)
        return false;
    const Picks picks(kidney, codes);
    // The conclusion runs again on the given codes, with the kidney's own side word, and only its
    // ureterFree flag is kept.
    return concludeKidneyAndUreter({picks, sideWordOf(kidney), true}).ureterFree;
}

const RegionFile& kidneys()
{
    static const RegionFile file = [] {
        RegionFile f;
        RegionDefinition right;
        right.number = region::RightKidney;
        right.name = u"右肾"_s;
        right.diseases = {
            u"右输尿管结石"_s, u"右输尿管末端结石"_s, u"右输尿管扩张"_s, u"右肾轻度积液"_s, u"右肾中度积液"_s, u"右肾重度积液"_s, u"右肾结石"_s, u"右肾囊肿"_s,
            u"右肾盂旁囊肿"_s, u"右肾多囊肾"_s, u"右肾钙化灶"_s, u"右肾钙乳症"_s, u"右肾海绵肾"_s, u"右肾错构瘤"_s, u"右肾细胞癌"_s, u"右肾盂癌"_s,
            u"右肾结核"_s, u"右肾实质挫伤"_s, u"右肾部分裂伤"_s, u"右肾全层裂伤"_s, u"右肾重复肾"_s, u"急性肾衰竭"_s, u"右肾萎缩"_s, u"右肾未探及"_s,
        };
        right.twin = region::LeftKidney;
        right.rulesTakeSide = true;
        right.rules = {describeKidney, concludeKidney};
        right.normal = normal;
        right.normalName = normalName;
        f.regions.append(right);
        // The left definition is a copy of the right, so it inherits rulesTakeSide, the rules and
        // the normal texts. Number, name, diseases and twin are then replaced.
        RegionDefinition left = right;
        left.number = region::LeftKidney;
        left.name = u"左肾"_s;
        left.diseases = {
            u"左输尿管结石"_s, u"左输尿管末端结石"_s, u"左输尿管扩张"_s, u"左肾轻度积液"_s, u"左肾中度积液"_s, u"左肾重度积液"_s, u"左肾结石"_s, u"左肾囊肿"_s,
            u"左肾盂旁囊肿"_s, u"左肾多囊肾"_s, u"左肾钙化灶"_s, u"左肾钙乳症"_s, u"左肾海绵肾"_s, u"左肾错构瘤"_s, u"左肾细胞癌"_s, u"左肾盂癌"_s,
            u"左肾结核"_s, u"左肾实质挫伤"_s, u"左肾部分裂伤"_s, u"左肾全层裂伤"_s, u"左肾重复肾"_s, u"急性肾衰竭"_s, u"左肾萎缩"_s, u"左肾未探及"_s,
        };
        left.twin = region::RightKidney;
        f.regions.append(left);
        // The kidneys have no findings writer of their own here, only the impression writer that
        // settles the ureters.
        f.parts.append({110, 0, &kKidneys, DopplerCount::Counts, NoteRule::None, nullptr, kidneysImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
