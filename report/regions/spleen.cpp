// The spleen. Its "not shown" entries replace the whole description and turn
// the impression into a note.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describeSpleen(const RuleInput& in)
{
    const QString comma = u"，"_s;
    const QString stop = u"。"_s;
    RuleText size = u"脾脏形态大小正常，厚径mm，长径mm，"_s;
    RuleText parenchyma = u"实质回声均匀，"_s;
    QString vein = u"脾门处脾静脉内径未见增宽。"_s;
    RuleText extra;

    if (has(in, u"脾肿大"_s))
        size = u"脾脏增大，厚径mm，长径mm，"_s;
    // The vein's blank is followed by a comma, so that an accessory spleen
    // or a rupture written after it reads apart from it, and with nothing
    // after it the sentence ends "…内径mm。" with the blank kept.
    if (has(in, u"脾静脉扩张"_s))
        vein = u"脾门处脾静脉内径mm，"_s;
    if (has(in, u"脾钙化"_s))
        parenchyma = u"实质回声均匀，"_s + u"脾实质内见一强回声团伴声影，大小mmXmm，"_s;
    if (has(in, u"脾囊肿"_s))
        parenchyma += u"脾实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强"_s
            + doppler(in, u"，CDFI病灶内无血流信号，"_s, comma);
    if (has(in, u"脾实质性占位"_s))
        parenchyma += u"脾实质内见一类圆形高回声团块，大小mmXmmXmm，边界清晰"_s
            + doppler(in, u"，CDFI病灶内无血流信号，"_s, comma);
    if (has(in, u"脾梗死"_s))
        parenchyma += u"脾实质内见一楔形低回声区，大小mmXmmXmm，底部宽朝向包膜，尖端指向脾门"_s
            + doppler(in, u"，CDFI病灶内无血流信号，脾内树枝状血流到达病灶前中断，"_s, comma);
    if (has(in, u"副脾"_s))
        extra = u"脾脏旁近脾门处另见一类圆形肿物，大小mmXmmXmm，内部回声与脾回声相同，包膜光滑"_s
            + doppler(in, u"，CDFI见肿物血管与脾血管相通。"_s, stop);
    if (has(in, u"异位脾"_s)) {
        size = u"脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构"_s
            + doppler(in, u"，CDFI血流分布与脾相似。"_s, stop);
        extra.clear();
        vein.clear();
        parenchyma.clear();
    }
    if (has(in, u"包膜下脾破裂"_s))
        parenchyma = u"大部分实质回声均匀，包膜下见一梭形/不规则形低回声区，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI低回声区未见彩色血流信号，"_s, comma);
    if (has(in, u"中央型脾破裂"_s))
        parenchyma = u"脾包膜完整，实质内见一不规则形/片状/线状高回声区，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI高回声区未见血流信号，"_s, comma);
    if (has(in, u"真性脾破裂"_s)) {
        parenchyma = u"脾包膜连续性中断，实质内见一回声不均区，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI回声不均区未见血流信号，"_s, comma);
        extra = u"脾周可见无回声区。"_s;
    }

    // A spleen that could not be found or shown states no Doppler finding.
    if (has(in, u"脾显示不清"_s))
        return notShown(u"脾被肺下界掩盖显示不清。"_s, {});
    if (has(in, u"脾未探及"_s))
        return finish(u"脾未探及。"_s, false);
    return finish(size + parenchyma + vein + extra, true);
}

Conclusion concludeSpleen(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {u"脾钙化"_s, u"脾钙化灶"_s},
        {u"脾囊肿"_s, u"脾囊肿"_s},
        {u"脾实质性占位"_s, u"脾实质性占位"_s},
        {u"副脾"_s, u"副脾"_s},
        {u"异位脾"_s, u"异位脾"_s},
        {u"脾梗死"_s, u"脾梗死"_s},
        {u"包膜下脾破裂"_s, u"包膜下脾破裂"_s},
        {u"中央型脾破裂"_s, u"中央型脾破裂"_s},
        {u"真性脾破裂"_s, u"真性脾破裂"_s},
        {u"脾肿大"_s, u"脾肿大"_s},
        {u"脾静脉扩张"_s, u"脾静脉扩张"_s},
    };
    if (has(in, u"脾显示不清"_s))
        return {}; // the impression gives the spleen note instead
    if (has(in, u"脾未探及"_s))
        return conclusionOf(u"脾未探及。"_s);
    return conclusionOf(joinPhrases(collectPhrases(in, entries), u"伴"_s));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。"_s;
}

QString normalName(int, NormalCase)
{
    return u"脾"_s;
}

QString note(bool)
{
    return u"脾因肺下界掩盖显示不清"_s;
}

} // namespace

const RegionFile& spleen()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Spleen;
            r.name = u"脾脏"_s;
            r.diseases = {
                u"脾肿大"_s, u"脾静脉扩张"_s, u"脾钙化"_s, u"脾囊肿"_s, u"脾实质性占位"_s, u"副脾"_s, u"异位脾"_s, u"脾梗死"_s, u"包膜下脾破裂"_s,
                u"中央型脾破裂"_s, u"真性脾破裂"_s, u"脾显示不清"_s, u"脾未探及"_s,
            };
            r.rules = {describeSpleen, concludeSpleen};
            r.normal = normal;
            r.normalName = normalName;
            r.notShownNote = note;
            f.regions.append(r);
        }
        f.parts.append({100, region::Spleen, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown});
        return f;
    }();
    return file;
}

} // namespace report::regions
