// The stomach, examined after drinking water.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

// The chronic gastritis that stands when several are picked: the forms
// exclude each other, the atrophic one (the late stage of chronic gastritis)
// first, then the hypertrophic and the superficial one. An acute erosive
// gastritis stands alone, or as erosions on a chronic one.
QString gastritisOf(const RuleInput& in)
{
    for (const QString& name : {u"慢性萎缩性胃炎"_s, u"慢性肥厚性胃炎"_s, u"慢性浅表性胃炎"_s, u"急性糜烂性胃炎"_s})
        if (has(in, name))
            return name;
    return {};
}

// Erosions picked beside a chronic gastritis.
bool erosionsOnChronic(const RuleInput& in)
{
    return has(in, u"急性糜烂性胃炎"_s) && gastritisOf(in) != u"急性糜烂性胃炎"_s;
}

Description describeStomach(const RuleInput& in)
{
    // The water-filling statement opens eleven slots: cardia, retention, wall
    // layers, wall thickness, mucosa, lesions, fundal veins, position,
    // peristalsis, pylorus, duodenal bulb.
    QString cardia = u"贲门形态规整，液体通过顺利，"_s;
    QString retention = u"胃内未见潴留食物，"_s;
    QString layers = u"胃壁层次均匀清晰连续，"_s;
    QString thickness = u"胃壁厚度正常，"_s;
    RuleText mucosa = u"黏膜皱襞无明显增粗，"_s;
    RuleText lesions;
    RuleText veins;
    QString position = u"胃小弯高于脐，"_s;
    QString peristalsis = u"胃蠕动正常，"_s;
    QString pylorus = u"幽门开放自然，"_s;
    RuleText bulb = u"十二指肠球形态大小及内部回声未见异常，"_s;

    const QString cancerFlow = u"，CDFI增厚胃壁内见较丰富血流信号，"_s;
    if (has(in, u"胃下垂"_s)) {
        position = u"胃小弯角切迹低于两髂嵴连线mm，"_s;
        peristalsis = u"胃蠕动减弱，"_s;
    }
    // One gastritis describes the wall and mucosa; the impression names the
    // same one.
    const QString gastritis = gastritisOf(in);
    if (gastritis == u"急性糜烂性胃炎"_s) {
        thickness = u"胃壁弥漫性增厚，厚mm，"_s;
        mucosa = u"黏膜层增厚，回声减低，表面见多个细小点状强回声附着"_s
            + doppler(in, u"，CDFI胃壁内血流信号稍增多，"_s, u"，"_s);
    }
    const QString erosions = erosionsOnChronic(in) ? u"，黏膜表面见多个细小点状强回声附着"_s : QString();
    if (gastritis == u"慢性浅表性胃炎"_s)
        mucosa = u"黏膜层稍增厚，回声略增强，黏膜皱襞稍粗"_s + erosions
            + doppler(in, u"，CDFI胃壁内未见明显异常血流信号，"_s, u"，"_s);
    if (gastritis == u"慢性萎缩性胃炎"_s) {
        thickness = u"胃壁变薄，厚mm，"_s;
        mucosa = u"黏膜皱襞变细变平，黏膜层回声增强"_s + erosions
            + doppler(in, u"，CDFI胃壁内未见明显异常血流信号，"_s, u"，"_s);
    }
    if (gastritis == u"慢性肥厚性胃炎"_s) {
        thickness = u"胃壁增厚，厚mm，"_s;
        mucosa = u"黏膜皱襞粗大，排列尚规整，呈脑回样"_s + erosions
            + doppler(in, u"，CDFI胃壁内血流信号稍增多，"_s, u"，"_s);
    }
    const bool bulbitis = has(in, u"十二指肠球炎"_s);
    if (bulbitis)
        bulb = u"十二指肠球部壁增厚，厚mm，回声减低，球腔变形，激惹明显"_s
            + doppler(in, u"，CDFI球壁内血流信号稍增多，"_s, u"，"_s);
    if (has(in, u"十二指肠溃疡"_s)) {
        // Beside a bulbitis the bulb's thick wall and deformity are said
        // already: the ulcer adds its crater.
        const RuleText ulcer = (bulbitis ? u"前/后壁黏膜面见一凹陷，大小mmXmm，底部见强回声斑附着"_s
                                         : u"十二指肠球部变形，前/后壁局限性增厚，厚mm，黏膜面见一凹陷，大小mmXmm，底部见强回声斑附着"_s)
            + doppler(in, u"，CDFI溃疡周边见少许血流信号，"_s, u"，"_s);
        bulb = bulbitis ? bulb + ulcer : ulcer;
    }
    if (has(in, u"胃溃疡"_s))
        lesions += u"胃壁局限性增厚，厚mm，黏膜面见一凹陷，大小mmXmm，凹陷底部见强回声附着，周边胃壁呈对称性隆起"_s
            + doppler(in, u"，CDFI增厚胃壁内见少许血流信号，"_s, u"，"_s);
    if (has(in, u"胃息肉"_s))
        lesions += u"胃腔内见一等回声团块自胃壁向腔内突起，大小mmXmm，基底窄/带蒂，表面光滑，胃壁层次连续"_s
            + doppler(in, u"，CDFI团块内见点状血流信号，"_s, u"，"_s);
    const bool cardiaCancer = has(in, u"贲门癌"_s);
    const bool bodyCancer = has(in, u"胃体癌"_s);
    const bool pylorusCancer = has(in, u"幽门管癌"_s);
    if (cardiaCancer) {
        cardia = u"贲门形态失常，液体通过受阻，"_s;
        lesions += u"贲门部胃壁不规则增厚，厚mm，范围mm，呈低回声，层次结构破坏，管腔狭窄"_s
            + doppler(in, cancerFlow, u"，"_s);
    }
    if (bodyCancer) {
        peristalsis = u"病变处胃蠕动消失，"_s;
        lesions += u"胃体部胃壁不规则增厚，厚mm，范围mmXmm，呈低回声，层次结构破坏，黏膜面不光整，呈假肾征"_s
            + doppler(in, cancerFlow, u"，"_s);
    }
    if (pylorusCancer) {
        retention = u"胃内见潴留液及食物残渣，"_s;
        pylorus = u"幽门开放受限，"_s;
        lesions += u"幽门管壁不规则增厚，厚mm，呈低回声，层次结构破坏，管腔狭窄"_s
            + doppler(in, cancerFlow, u"，"_s);
    }
    // A focal lesion of the wall, or a tumour with its own wall statement:
    // the wall is layered, and of normal thickness, only outside it. A
    // gastritis's thickness of the whole wall stays.
    if (has(in, u"胃溃疡"_s) || has(in, u"胃间质瘤"_s) || cardiaCancer || bodyCancer || pylorusCancer) {
        layers = u"病变以外胃壁层次清晰，"_s;
        if (thickness == u"胃壁厚度正常，"_s)
            thickness.clear();
    }
    if (has(in, u"胃间质瘤"_s))
        lesions += u"胃壁固有肌层见一类圆形低回声团块，大小mmXmmXmm，边界清晰，内部回声欠均匀，向腔内/腔外突出，黏膜层完整"_s
            + doppler(in, u"，CDFI团块内见少许/较丰富血流信号，"_s, u"，"_s);
    if (has(in, u"胃底静脉曲张"_s))
        veins = u"胃底部壁内见多个迂曲管状/蜂窝状无回声区，内径mm"_s
            + doppler(in, u"，CDFI其内见充盈的静脉血流信号，"_s, u"，"_s);
    if (lesions.isEmpty())
        lesions = u"未见明显肿块和溃疡灶，"_s;

    return finish(u"胃饮水600ml扫查，"_s + cardia + retention + layers + thickness + mucosa + lesions
                      + veins + position + peristalsis + pylorus + bulb,
                  true);
}

Conclusion concludeStomach(const RuleInput& in)
{
    QStringList p;
    if (has(in, u"贲门癌"_s))
        p << u"贲门部胃壁增厚（贲门Ca可能）"_s;
    if (has(in, u"胃体癌"_s))
        p << u"胃体部胃壁增厚（胃体Ca可能）"_s;
    if (has(in, u"幽门管癌"_s))
        p << u"幽门管壁增厚（幽门管Ca可能）"_s;
    if (has(in, u"胃间质瘤"_s))
        p << u"胃壁实性占位（胃间质瘤可能）"_s;
    if (has(in, u"胃息肉"_s))
        p << u"胃腔内隆起性病变（胃息肉可能）"_s;
    if (has(in, u"胃溃疡"_s))
        p << u"胃壁局限性增厚（胃溃疡可能）"_s;
    // A bulbitis with an ulcer is one thick bulb wall.
    const bool bulbitis = has(in, u"十二指肠球炎"_s);
    if (has(in, u"十二指肠溃疡"_s))
        p << (bulbitis ? u"十二指肠球部壁增厚（十二指肠球炎伴溃疡可能）"_s : u"十二指肠球部壁增厚（十二指肠溃疡可能）"_s);
    const QString gastritis = gastritisOf(in);
    if (gastritis == u"急性糜烂性胃炎"_s)
        p << u"胃壁增厚（急性糜烂性胃炎可能）"_s;
    if (gastritis == u"慢性浅表性胃炎"_s)
        p << u"胃黏膜增厚（慢性浅表性胃炎可能）"_s;
    if (gastritis == u"慢性萎缩性胃炎"_s)
        p << u"胃壁变薄（慢性萎缩性胃炎可能）"_s;
    if (gastritis == u"慢性肥厚性胃炎"_s)
        p << u"胃黏膜皱襞粗大（慢性肥厚性胃炎可能）"_s;
    if (erosionsOnChronic(in))
        p << u"胃黏膜糜烂（急性糜烂性胃炎可能）"_s;
    if (bulbitis && !has(in, u"十二指肠溃疡"_s))
        p << u"十二指肠球部壁增厚（十二指肠球炎可能）"_s;
    // Without colour Doppler tortuous tubes in the fundus are only suspected
    // to be veins.
    if (has(in, u"胃底静脉曲张"_s))
        p << (in.colourReport ? u"胃底静脉曲张"_s : u"胃底静脉曲张可能"_s);
    if (has(in, u"胃下垂"_s))
        p << u"胃下垂"_s;
    const bool suspectedTumour = anyPicked(in, {u"贲门癌"_s, u"胃体癌"_s, u"幽门管癌"_s, u"胃间质瘤"_s});
    return conclusionOf(withAdvice(joinPhrases(p, u"伴"_s), suspectedTumour ? u"建议胃镜进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，"
                          u"胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，"_s
                          "幽门开放自然，十二指肠球形态大小及内部回声未见异常。"_s;
}

QString normalName(int, NormalCase)
{
    return u"胃"_s;
}

} // namespace

const RegionFile& stomach()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Stomach;
            r.name = u"胃"_s;
            r.diseases = {
                u"胃下垂"_s, u"急性糜烂性胃炎"_s, u"慢性浅表性胃炎"_s, u"慢性萎缩性胃炎"_s, u"慢性肥厚性胃炎"_s, u"十二指肠球炎"_s, u"胃溃疡"_s, u"十二指肠溃疡"_s,
                u"胃息肉"_s, u"贲门癌"_s, u"胃体癌"_s, u"幽门管癌"_s, u"胃间质瘤"_s, u"胃底静脉曲张"_s,
            };
            r.rules = {describeStomach, concludeStomach};
            r.normal = normal;
            r.normalName = normalName;
            f.regions.append(r);
        }
        f.parts.append({60, region::Stomach});
        return f;
    }();
    return file;
}

} // namespace report::regions
