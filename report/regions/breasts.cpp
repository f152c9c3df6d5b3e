// The breasts: the lists name the side in their entries; the side word is
// written in front of a side's text.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

// Entries 4 to 13 of a breast list carry the side in their name.
QString breastSide(const RuleInput& in)
{
    return in.picks.region() == region::RightBreast ? u"右"_s : u"左"_s;
}

bool hasSided(const RuleInput& in, const QString& rest)
{
    return has(in, breastSide(in) + rest);
}

Description describeBreast(const RuleInput& in)
{
    // Slots: shape, layers, Cooper's ligaments, glandular layer, ducts,
    // lesions. The caller writes "右侧"/"左侧" in front.
    QString shape = u"乳房形态正常，"_s;
    QString layers = u"结构层次清晰，"_s;
    QString cooper = u"Cooper氏韧带走行正常，"_s;
    const QString normalGland = u"腺体回声规整，"_s;
    RuleText gland = normalGland;
    QString ducts = u"乳头下导管不宽，"_s;
    RuleText lesions;

    // The hyperplasia group describes the glandular layer once, the most
    // telling type last so that it stands.
    if (has(in, u"乳腺小叶增生"_s))
        gland = u"腺体层增厚，回声增粗增强，分布不均，呈斑片状/条索状，"_s;
    if (has(in, u"纤维腺病型增生"_s))
        gland = u"腺体层增厚，回声增强，内见多个散在斑片状低回声区，边界不清，"_s;
    if (has(in, u"硬化腺病型增生"_s))
        gland = u"腺体层增厚，结构紊乱，点钟方向距乳头mm处见局灶性低回声区，大小mmXmm，形态欠规则，边界欠清，后方回声轻度衰减"_s
            + doppler(in, u"，CDFI其内未见明显血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺囊性增生"_s)) {
        if (gland == normalGland)
            gland = u"腺体层增厚，回声增粗不均，"_s;
        lesions += u"腺体内见多个大小不等的无回声区，较大的位于点钟方向距乳头mm处，大小mmXmm，壁薄光滑，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺实性结节"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一低回声结节，大小mmXmm，形态规则/欠规则，边界清/欠清，内部回声均匀/不均匀"_s
            + doppler(in, u"，CDFI结节内未见/可见少许血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺炎"_s)) {
        shape = u"乳房局部肿胀，"_s;
        layers = u"皮下脂肪层增厚，回声增强，"_s;
        lesions += u"点钟方向距乳头mm处腺体内见片状低回声区，范围mmXmm，边界模糊，内部回声不均，局部压痛明显"_s
            + doppler(in, u"，CDFI病灶内及周边血流信号增多，"_s, u"，"_s);
    }
    if (hasSided(in, u"浆细胞乳腺炎"_s)) {
        ducts = u"乳晕区导管扩张，内径mm，管腔内见细密点状回声，"_s;
        lesions += u"乳晕周围点钟方向见不规则低回声区，范围mmXmm，边界不清，内部回声不均"_s
            + doppler(in, u"，CDFI病灶周边见较丰富血流信号，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺脓肿"_s)) {
        shape = u"乳房局部肿胀，"_s;
        lesions += u"点钟方向距乳头mm处腺体内见一不规则无回声/混合回声区，大小mmXmmXmm，壁厚毛糙，内见细密点状回声，加压可见流动，后方回声增强"_s
            + doppler(in, u"，CDFI脓肿壁上见较丰富血流信号，内部未见血流信号，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺囊肿"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一类圆形无回声区，大小mmXmm，壁薄光滑，内透声好，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺积乳囊肿"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一类圆形无回声/混合回声区，大小mmXmm，边界清晰，内见细密点状回声/脂液分层"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺纤维腺瘤"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一椭圆形低回声团块，大小mmXmm，边界清晰，有包膜，内部回声均匀，长轴与皮肤平行，后方回声无明显改变/轻度增强"_s
            + doppler(in, u"，CDFI团块内见少许条状血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺癌"_s)) {
        cooper = u"Cooper氏韧带局部连续性中断，"_s;
        lesions += u"点钟方向距乳头mm处腺体内见一形态不规则低回声团块，大小mmXmmXmm，纵横比>1，边缘呈毛刺状/蟹足样，无包膜，内见簇状微小钙化，后方回声衰减"_s
            + doppler(in, u"，CDFI团块内见较丰富穿支血流信号，PW呈高阻动脉频谱，RI=，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺淋巴瘤"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一类圆形/分叶状极低回声团块，大小mmXmmXmm，边界清晰，内部回声均匀，后方回声增强"_s
            + doppler(in, u"，CDFI团块内见丰富血流信号，"_s, u"，"_s);
    // The sclerosing type is itself a focal lesion of the gland.
    if (lesions.isEmpty() && !has(in, u"硬化腺病型增生"_s))
        lesions = u"未见明确囊、实性占位。"_s;

    return finish(shape + layers + cooper + gland + ducts + lesions, true);
}

Conclusion concludeBreast(const RuleInput& in)
{
    QStringList p;
    // Only one phrase of the hyperplasia group, the most specific type.
    if (has(in, u"硬化腺病型增生"_s))
        p << u"乳腺增生（硬化性腺病可能）"_s;
    else if (has(in, u"纤维腺病型增生"_s))
        p << u"乳腺增生（纤维腺病可能）"_s;
    else if (has(in, u"乳腺小叶增生"_s))
        p << u"乳腺小叶增生"_s;
    if (hasSided(in, u"乳腺癌"_s))
        p << u"乳腺实性占位（乳腺Ca可能）"_s;
    if (hasSided(in, u"乳腺淋巴瘤"_s))
        p << u"乳腺实性占位（乳腺淋巴瘤可能）"_s;
    if (hasSided(in, u"乳腺纤维腺瘤"_s))
        p << u"乳腺实性占位（乳腺纤维腺瘤可能）"_s;
    if (hasSided(in, u"乳腺实性结节"_s))
        p << u"乳腺实性结节"_s;
    if (hasSided(in, u"乳腺囊性增生"_s))
        p << u"乳腺囊性增生"_s;
    if (hasSided(in, u"乳腺囊肿"_s))
        p << u"乳腺囊肿"_s;
    if (hasSided(in, u"乳腺积乳囊肿"_s))
        p << u"乳腺囊性占位（积乳囊肿可能）"_s;
    if (hasSided(in, u"乳腺脓肿"_s))
        p << u"乳腺混合回声病灶（乳腺脓肿可能）"_s;
    if (hasSided(in, u"乳腺炎"_s))
        p << u"乳腺炎"_s;
    if (hasSided(in, u"浆细胞乳腺炎"_s))
        p << u"乳晕区低回声病灶（浆细胞性乳腺炎可能）"_s;
    // Every breast finding is graded once for the breast, at the end of the
    // chain; a suspected malignancy, and a sclerosing adenosis that imitates
    // one, ask for a biopsy.
    const bool suspicious = hasSided(in, u"乳腺癌"_s) || hasSided(in, u"乳腺淋巴瘤"_s) || has(in, u"硬化腺病型增生"_s);
    QString advice;
    if (!p.isEmpty())
        advice = u"BI-RADS  类"_s;
    if (suspicious)
        advice += u"，建议超声引导下穿刺活检进一步检查"_s;
    return conclusionOf(withAdvice(joinPhrases(p, u"伴"_s), advice));
}

// ---------------------------------------------------------------- normal texts

QString normal(int regionNumber, NormalCase variant, bool)
{
    const bool both = variant == NormalCase::BothNormal;
    const bool beside = variant == NormalCase::BesideAbnormalTwin;
    const QString side = sideWordOf(regionNumber);
    const QString body = u"形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，"
                                        "乳头下导管不宽，未见明确囊、实性占位。"_s;
    if (both)
        return u"双乳"_s + body;
    if (beside) {
        // The right breast's text leads into the abnormal left breast's
        // description, which the caller appends without a side word.
        if (regionNumber == region::RightBreast)
            return u"右侧乳房"_s + body + u"左侧"_s;
        return u"左侧乳房"_s + body;
    }
    return side + u"乳房"_s + body;
}

QString normalName(int regionNumber, NormalCase variant)
{
    const bool both = variant == NormalCase::BothNormal;
    const bool beside = variant == NormalCase::BesideAbnormalTwin;
    const QString side = sideWordOf(regionNumber);
    if (both)
        return u"双侧乳房"_s;
    return side + (beside ? u"侧乳房"_s : u"乳房"_s);
}

// ---------------------------------------------------------------- place in the report

const PairRule kBreasts{region::RightBreast, region::LeftBreast, SideWord::Prefix, false, false};

} // namespace

const RegionFile& breasts()
{
    static const RegionFile file = [] {
        RegionFile f;
        RegionDefinition right;
        right.number = region::RightBreast;
        right.name = u"右乳房"_s;
        right.diseases = {
            u"乳腺小叶增生"_s, u"纤维腺病型增生"_s, u"硬化腺病型增生"_s, u"右乳腺囊性增生"_s, u"右乳腺实性结节"_s, u"右乳腺炎"_s, u"右浆细胞乳腺炎"_s,
            u"右乳腺脓肿"_s, u"右乳腺囊肿"_s, u"右乳腺积乳囊肿"_s, u"右乳腺纤维腺瘤"_s, u"右乳腺癌"_s, u"右乳腺淋巴瘤"_s,
        };
        right.twin = region::LeftBreast;
        right.rules = {describeBreast, concludeBreast};
        right.normal = normal;
        right.normalName = normalName;
        f.regions.append(right);
        RegionDefinition left = right;
        left.number = region::LeftBreast;
        left.name = u"左乳房"_s;
        left.diseases = {
            u"乳腺小叶增生"_s, u"纤维腺病型增生"_s, u"硬化腺病型增生"_s, u"左乳腺囊性增生"_s, u"左乳腺实性结节"_s, u"左乳腺炎"_s, u"左浆细胞乳腺炎"_s,
            u"左乳腺脓肿"_s, u"左乳腺囊肿"_s, u"左乳腺积乳囊肿"_s, u"左乳腺纤维腺瘤"_s, u"左乳腺癌"_s, u"左乳腺淋巴瘤"_s,
        };
        left.twin = region::RightBreast;
        f.regions.append(left);
        f.parts.append({50, 0, &kBreasts});
        return f;
    }();
    return file;
}

} // namespace report::regions
