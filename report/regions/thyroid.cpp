// The thyroid: size, the lobe measurements, then the gland's texture. A
// diffuse disease sets the texture; nodules and cysts are added to it.
// Texts beginning with "侧" leave the side to be written in by hand.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describeThyroid(const RuleInput& in)
{
    // Each finding sentence closes with a full stop: the CDFI sentences end in one, and mark is
    // what doppler gets as the other choice, so a nodule or cyst chained after the texture always
    // starts a new sentence.
    const QString mark = u"。"_s;
    auto clause = [&](const QString& colourClause) { return doppler(in, colourClause, mark); };

    QString size;
    // The three diffuse diseases come before a nodular goitre in setting the size, so with a
    // simple and a nodular goitre both picked the gland reads as symmetrically enlarged.
    if (has(in, u"单纯性甲状腺肿"_s) || has(in, u"毒性弥漫性甲状腺肿"_s) || has(in, u"慢性淋巴性甲状腺炎"_s))
        size = u"甲状腺呈弥漫对称增大，包膜规整，"_s;
    else if (has(in, u"结节性甲状腺肿"_s))
        size = u"甲状腺两侧叶呈非对称性增大，表面不平，"_s;
    else
        size = u"甲状腺大小形态正常，"_s;
    // The measurement blanks stay whatever is picked; only the size clause before them changes.
    const QString measurements = u"右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，"_s;

    // The five diffuse diseases assign the texture, so when several are picked the last one in
    // this order wins, e.g. a chronic lymphocytic thyroiditis over a simple goitre; adenoma, cyst
    // and cancer append to whichever texture stands. With nothing picked it stays empty and the
    // measurements end the text.
    RuleText lesions;
    if (has(in, u"单纯性甲状腺肿"_s))
        lesions = u"腺体内回声增粗/散在边界模糊的小结节/可见多发形态不一的薄壁无回声区"_s
            + clause(u"，CDFI腺体内血流呈条状均匀分布。"_s);
    if (has(in, u"结节性甲状腺肿"_s))
        lesions = u"侧甲状腺回声不均匀，内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，"
                                 "一些结节内见薄壁无回声区"_s
            + clause(u"，CDFI结节内血流信号明显少于其周边。"_s);
    if (has(in, u"毒性弥漫性甲状腺肿"_s))
        lesions = u"腺体回声尚均匀/弥漫性减低"_s
            + clause(u"，CDFI腺体内血流极其丰富，呈搏动性闪烁的火海征，甲状腺上下动脉增宽呈高速低阻动脉频谱，"
                     "Vmax>70cm/s。"_s);
    if (has(in, u"亚急性甲状腺炎"_s))
        lesions = u"侧甲状腺回声不均匀，见数个形态不规则低回声区，边界模糊，无包膜"_s
            + clause(u"，CDFI低回声区血流信号稀疏，周边血流信号略增多。"_s);
    if (has(in, u"慢性淋巴性甲状腺炎"_s))
        lesions = u"实质内条状高回声与小的低回声区相间呈网格状改变"_s
            + clause(u"，CDFI腺体内血流信号增多但甲状腺上下动脉无增宽。"_s);
    // Appended, not assigned: a simple goitre with an adenoma gives the texture sentence, then the
    // adenoma sentence, each closed by its own full stop.
    if (has(in, u"甲状腺腺瘤"_s))
        lesions += u"侧叶内探及一类圆形低回声团块，大小mmXmmXmm，边界清晰，周围有光滑低回声晕圈，"
                                  "团块内见不规则无回声区/囊壁见乳头状或团块状突起伴粗大强回声钙化斑"_s
            + clause(u"，CDFI见团块周围血管环绕，并从周边进入团块内部。"_s);
    if (has(in, u"甲状腺囊肿"_s))
        lesions += u"侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔"_s
            + clause(u"，CDFI无回声区内部未见血流信号。"_s);
    if (has(in, u"甲状腺癌"_s))
        lesions += u"侧叶内探及一形态不规则实质性低回声区，大小mmXmmXmm，纵横比>1，边缘模糊，"
                                  "内见多粒点状强回声"_s
            + clause(u"，CDFI见病灶内有多而弯曲、混乱的彩色血流。"_s);

    return finish(size + measurements + lesions, true);
}

Conclusion concludeThyroid(const RuleInput& in)
{
    // Only the cancer is renamed, as a suspected solid nodule; every other disease is concluded by
    // its list name, and the phrases are joined with "伴". Here the cyst comes before the adenoma,
    // the reverse of their order in the description.
    static const PhraseEntry entries[] = {
        {u"单纯性甲状腺肿"_s, u"单纯性甲状腺肿"_s},
        {u"结节性甲状腺肿"_s, u"结节性甲状腺肿"_s},
        {u"毒性弥漫性甲状腺肿"_s, u"毒性弥漫性甲状腺肿"_s},
        {u"亚急性甲状腺炎"_s, u"亚急性甲状腺炎"_s},
        {u"慢性淋巴性甲状腺炎"_s, u"慢性淋巴性甲状腺炎"_s},
        {u"甲状腺囊肿"_s, u"甲状腺囊肿"_s},
        {u"甲状腺腺瘤"_s, u"甲状腺腺瘤"_s},
        {u"甲状腺癌"_s, u"甲状腺实性结节（甲状腺Ca可能）"_s},
    };
    return conclusionOf(joinPhrases(collectPhrases(in, entries), u"伴"_s));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，"
                          "腺体组织回声均匀，未见占位性病变。"_s;
}

QString normalName(int, NormalCase)
{
    return u"甲状腺"_s;
}

} // namespace

const RegionFile& thyroid()
{
    // The lambda runs once, on the first call; every later call returns the same definition.
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Thyroid;
            r.name = u"甲状腺"_s;
            r.diseases = {
                u"单纯性甲状腺肿"_s, u"结节性甲状腺肿"_s, u"毒性弥漫性甲状腺肿"_s, u"亚急性甲状腺炎"_s, u"慢性淋巴性甲状腺炎"_s, u"甲状腺囊肿"_s, u"甲状腺腺瘤"_s,
                u"甲状腺癌"_s,
            };
            r.rules = {describeThyroid, concludeThyroid};
            r.normal = normal;
            r.normalName = normalName;
            f.regions.append(r);
        }
        f.parts.append({40, region::Thyroid});
        return f;
    }();
    return file;
}

} // namespace report::regions
