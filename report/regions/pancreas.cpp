// The pancreas. Its "not shown" entry replaces the whole description and
// turns the impression into a note.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describePancreas(const RuleInput& in)
{
    const QString comma = u"，"_s;
    // Oedematous pancreatitis sets the starting wording of four of the five fragments. The later
    // pancreatitis blocks overwrite all of them.
    const bool oedema = has(in, u"水肿型胰腺炎"_s);
    QString size = oedema ? u"胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，"_s : u"胰腺形态大小正常，"_s;
    QString edge = oedema ? u"边缘光滑清晰，"_s : u"轮廓规整，"_s;
    RuleText parenchyma = oedema ? u"实质回声均匀减低，"_s : u"实质回声均匀，"_s;
    QString duct = u"主胰管无扩张，"_s;
    QString surroundings = oedema ? u"胰周未见异常回声。"_s : u"胰周动静脉走行正常。"_s;

    // Each later block assigns every fragment it touches, so among several picked types the last
    // one checked wins. The order is necrotising, chronic, focal, cancer. For example, 坏死型 plus 慢性
    // gives the chronic wording throughout.
    if (has(in, u"坏死型胰腺炎"_s)) {
        surroundings = u"胰周可见环绕胰腺的低/无回声带。"_s;
        duct = u"主胰管扩张，内径mm，"_s;
        parenchyma = u"实质回声不均，"_s;
        edge = u"边缘模糊不规则，"_s;
        size = u"胰腺增大形态失常，胰头mm，胰体mm，胰尾mm，"_s;
    }
    if (has(in, u"慢性胰腺炎"_s)) {
        surroundings = u"胰周未见异常回声。"_s;
        duct = u"主胰管扭曲扩张，内径mm，"_s;
        parenchyma = u"实质回声增强/减低不均匀，"_s;
        edge = u"形态僵硬，边缘欠清晰不规整，"_s;
        size = u"胰腺稍增大/大小正常/体积缩小，胰头mm，胰体mm，胰尾mm，"_s;
    }
    if (has(in, u"局限性胰腺炎"_s)) {
        surroundings = u"胰周未见异常回声。"_s;
        duct = u"主胰管无/轻度扩张，内径mm，"_s;
        parenchyma = u"胰部见一形态较规整较均质低回声肿块，大小mmXmmXmm，边缘不清，内见一斑点状钙化灶，"
                                    "肿块内有胰管贯穿，肿块后方回声增强/无衰减，"_s;
        // The edge fragment is emptied because the size fragment set below already describes the
        // surface.
        edge.clear();
        size = u"胰腺实质回声增粗，表面欠光滑，"_s;
    }
    if (has(in, u"胰腺癌"_s)) {
        // Cancer replaces the parenchyma fragment, which drops a focal-pancreatitis mass sentence
        // written above it.
        parenchyma = u"胰部见一形态不规则不均质低回声团块，大小mmXmmXmm，边缘不清，后方回声衰减"_s
            + doppler(in, u"，CDFI内部可见少许点状血流信号，"_s, comma);
        surroundings = u"胰周未见异常回声。"_s;
        duct = u"主胰管扩张，内径mm，"_s;
        edge.clear();
        size = u"胰腺不规则增大形态失常，胰头mm，胰体mm，胰尾mm，"_s;
    }
    // The insulinoma, stone and cyst findings append with += after all replacements, so they
    // survive alongside any pancreatitis wording.
    if (has(in, u"胰岛素瘤"_s))
        parenchyma += u"胰部实质内见一类圆形均质低回声团块，大小mmXmmXmm，边界清晰光滑"_s
            + doppler(in, u"，CDFI团块内血流信号丰富，"_s, comma);
    if (has(in, u"胰腺结石"_s))
        duct += u"胰管内见数个强回声团，"_s;
    if (has(in, u"胰腺真性囊肿"_s))
        parenchyma += u"胰部实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，透声性好，"_s;
    if (has(in, u"胰腺假性囊肿"_s))
        parenchyma += u"胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声"_s
            + doppler(in, u"，CDFI无回声区内无彩色血流，"_s, comma);

    // The fragments are assembled in this order whether or not the gland was seen. The full text
    // is passed on even in the not-shown case.
    const RuleText examined = size + edge + parenchyma + duct + surroundings;
    if (has(in, u"胰腺显示不清"_s))
        return notShown(u"胰腺因胃肠气干扰显示不清。"_s, examined);
    return finish(examined, true);
}

Conclusion concludePancreas(const RuleInput& in)
{
    // The static table is built once. Its order is the order of the phrases in the impression.
    static const PhraseEntry entries[] = {
        {u"水肿型胰腺炎"_s, u"水肿型胰腺炎"_s},
        {u"坏死型胰腺炎"_s, u"坏死型胰腺炎"_s},
        {u"慢性胰腺炎"_s, u"慢性胰腺炎"_s},
        {u"局限性胰腺炎"_s, u"胰腺低回声肿物（局限性胰腺炎可能）"_s},
        {u"胰腺结石"_s, u"胰腺结石"_s},
        {u"胰腺真性囊肿"_s, u"胰腺真性囊肿"_s},
        {u"胰腺假性囊肿"_s, u"胰腺假性囊肿"_s},
        {u"胰腺癌"_s, u"胰腺实性占位（胰腺Ca可能）"_s},
        {u"胰岛素瘤"_s, u"胰岛素瘤"_s},
    };
    // An empty Conclusion gives no impression phrase for the pancreas, however many other findings
    // are picked.
    if (has(in, u"胰腺显示不清"_s))
        return {}; // the impression gives the pancreas note instead
    return conclusionOf(joinPhrases(collectPhrases(in, entries), u"伴"_s));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。"_s;
}

QString normalName(int, NormalCase)
{
    return u"胰"_s;
}

QString note(bool)
{
    // The note reads the same whatever bool it receives.
    return u"胰腺因胃肠气干扰显示不清"_s;
}

} // namespace

const RegionFile& pancreas()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Pancreas;
            r.name = u"胰腺"_s;
            r.diseases = {
                u"水肿型胰腺炎"_s, u"坏死型胰腺炎"_s, u"慢性胰腺炎"_s, u"局限性胰腺炎"_s, u"胰腺结石"_s, u"胰腺真性囊肿"_s, u"胰腺假性囊肿"_s, u"胰腺癌"_s,
                u"胰岛素瘤"_s, u"胰腺显示不清"_s,
            };
            r.rules = {describePancreas, concludePancreas};
            r.normal = normal;
            r.normalName = normalName;
            r.notShownNote = note;
            f.regions.append(r);
        }
        f.parts.append({90, region::Pancreas, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown});
        return f;
    }();
    return file;
}

} // namespace report::regions
