// The prostate. Its "not shown" entry replaces the whole description and
// turns the impression into a note.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describeProstate(const RuleInput& in)
{
    // The "not shown" entry returns before any slot is built, so every other picked entry is left
    // out of the description.
    if (has(in, u"前列腺显示不清"_s))
        return notShown(u"因膀胱无尿，前列腺显示不清。"_s, {});

    // Slots: shape, size, capsule, parenchyma, lesions, zones, urethra.
    QString shape = u"前列腺形态规则，"_s;
    // Each slot starts with its normal wording. Later entries overwrite it or append to it, and
    // the return joins the slots in this fixed order, whatever order the entries were picked in.
    QString capsule = u"包膜连续，"_s;
    RuleText parenchyma = u"实质回声均匀，"_s;
    // Lesions is the only slot that accumulates. Calcification, stone, cyst and the cancer nodule
    // each append, so several picked lesions all appear, in that order.
    RuleText lesions;
    QString zones = u"内外腺比例正常，"_s;
    QString urethra;

    const bool hyperplasia = has(in, u"前列腺增生"_s);
    if (hyperplasia) {
        shape = u"前列腺增大，形态饱满，向膀胱突出mm，"_s;
        parenchyma = u"实质回声欠均匀，内腺见数个增生结节，"_s;
        zones = u"内腺增大，内外腺比例失调，"_s;
    }
    // An acute inflammation stands over a chronic one.
    const bool acute = has(in, u"急性前列腺炎"_s);
    // With both inflammations picked, the chronic block is skipped entirely. Acute's parenchyma
    // text would overwrite the chronic one anyway, but the thickened capsule must not stay.
    if (has(in, u"慢性前列腺炎"_s) && !acute) {
        capsule = u"包膜增厚欠光整，"_s;
        parenchyma = u"实质回声不均匀，内见散在斑点状强回声"_s
            + doppler(in, u"，CDFI腺体内血流信号无明显增多，"_s, u"，"_s);
    }
    if (acute) {
        // Hyperplasia already set an enlarged shape that includes the protrusion, so acute
        // inflammation leaves that text in place.
        if (!hyperplasia)
            shape = u"前列腺增大，形态饱满，"_s;
        parenchyma = u"实质回声减低不均匀"_s
            + doppler(in, u"，CDFI腺体内血流信号明显增多，"_s, u"，"_s);
    }
    if (has(in, u"前列腺钙化灶"_s))
        lesions += u"内外腺交界处见数个点状/斑片状强回声，较大的mmXmm，后方无明显声影，"_s;
    if (has(in, u"前列腺结石"_s))
        lesions += u"实质内见一/数个强回声团伴声影，较大的mmXmm，"_s;
    if (has(in, u"前列腺囊肿"_s))
        lesions += u"实质内见一类圆形无回声区，大小mmXmm，壁薄光滑，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (has(in, u"前列腺癌"_s)) {
        shape = u"前列腺形态不对称，"_s;
        // Cancer makes the parenchyma uneven only while it still has its normal text, so
        // hyperplasia or inflammation wording survives. Shape and capsule are overwritten
        // unconditionally.
        if (parenchyma == u"实质回声均匀，"_s)
            parenchyma = u"实质回声不均匀，"_s;
        capsule = u"包膜局部隆起，连续性中断，"_s;
        lesions += u"外腺区见一形态不规则低回声结节，大小mmXmmXmm，边界不清"_s
            + doppler(in, u"，CDFI结节内见较丰富血流信号，"_s, u"，"_s);
    }
    if (has(in, u"尿道前列腺部结石"_s))
        urethra = u"尿道前列腺部见一强回声团伴声影，大小mmXmm，"_s;

    return finish(shape + u"大小mmXmmXmm，"_s + capsule + parenchyma + lesions + zones + urethra, true);
}

Conclusion concludeProstate(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {u"前列腺增生"_s, u"前列腺增生"_s},
        {u"急性前列腺炎"_s, u"前列腺回声减低（急性前列腺炎可能）"_s},
        {u"慢性前列腺炎"_s, u"前列腺回声不均（慢性前列腺炎可能）"_s},
        {u"前列腺癌"_s, u"前列腺实性占位（前列腺Ca可能）"_s},
        {u"前列腺囊肿"_s, u"前列腺囊肿"_s},
        {u"前列腺结石"_s, u"前列腺结石"_s},
        {u"前列腺钙化灶"_s, u"前列腺钙化灶"_s},
        {u"尿道前列腺部结石"_s, u"尿道前列腺部结石"_s},
    };
    // The "not shown" entry gives no phrase here. The part's NoteRule::WhenNotShown then lets the
    // note function stand in for it.
    if (has(in, u"前列腺显示不清"_s))
        return {};
    QStringList p = collectPhrases(in, entries);
    // The acute inflammation stands over the chronic one, as in the findings.
    if (has(in, u"急性前列腺炎"_s))
        p.removeOne(u"前列腺回声不均（慢性前列腺炎可能）"_s);
    // The phrases are joined with 伴. Advice is added only when cancer is picked; otherwise an
    // empty QString is passed.
    return conclusionOf(withAdvice(joinPhrases(p, u"伴"_s),
                                   has(in, u"前列腺癌"_s) ? u"建议结合PSA及前列腺穿刺活检进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。"_s;
}

QString normalName(int, NormalCase)
{
    return u"前列腺"_s;
}

// The position flag is ignored, so the note reads the same whether or not other text precedes it.
QString note(bool)
{
    return u"因膀胱不充盈，前列腺显示不清"_s;
}

} // namespace

const RegionFile& prostate()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Prostate;
            r.name = u"前列腺"_s;
            r.diseases = {
                u"急性前列腺炎"_s, u"慢性前列腺炎"_s, u"前列腺增生"_s, u"前列腺钙化灶"_s, u"前列腺结石"_s, u"尿道前列腺部结石"_s, u"前列腺囊肿"_s, u"前列腺癌"_s,
                u"前列腺显示不清"_s,
            };
            r.rules = {describeProstate, concludeProstate};
            r.normal = normal;
            r.normalName = normalName;
            r.notShownNote = note;
            f.regions.append(r);
        }
        // Place 130 orders the prostate among all parts, below kClosingPlace. Its text counts
        // towards the Doppler sentence unless it was not shown.
        f.parts.append({130, region::Prostate, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown});
        return f;
    }();
    return file;
}

} // namespace report::regions
