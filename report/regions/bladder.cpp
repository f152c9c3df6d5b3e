// The bladder. Its "not shown" entry replaces the whole description and turns
// the impression into a note.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describeBladder(const RuleInput& in)
{
    if (has(in, u"膀胱显示不清"_s))
        return notShown(u"膀胱无尿显示不清。"_s, {});

    // Slots: filling, wall, neck, lumen.
    QString filling = u"膀胱充盈，"_s;
    QString wall = u"壁光滑连续，"_s;
    QString neck;
    RuleText lumen;

    if (has(in, u"膀胱高度充盈"_s))
        filling = u"膀胱高度充盈，大小mmXmmXmm，容量约ml，"_s;
    if (has(in, u"膀胱小梁形成"_s))
        wall = u"壁增厚毛糙，厚mm，内壁凹凸不平呈小梁状，可见多个小房形成，"_s;
    if (has(in, u"膀胱颈肥厚"_s))
        neck = u"膀胱颈部壁增厚，厚mm，颈部抬高，"_s;
    if (has(in, u"膀胱结石"_s))
        lumen += u"腔内见一强回声团伴声影，大小mmXmm，随体位改变而移动，"_s;
    if (has(in, u"输尿管末端囊肿"_s))
        lumen += u"膀胱三角区侧输尿管开口处见一圆形薄壁无回声区，大小mmXmm，随输尿管蠕动周期性增大缩小"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (has(in, u"膀胱憩室"_s))
        lumen += u"膀胱壁外侧见一无回声区，大小mmXmm，经憩室口与膀胱相通，憩室口宽mm"_s
            + doppler(in, u"，CDFI憩室口处见尿液往返的彩色信号，"_s, u"，"_s);
    if (has(in, u"膀胱血凝块"_s))
        lumen += u"腔内见一不规则团块状中等/低回声，大小mmXmm，可随体位改变而移动，后方无声影"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    // A trabeculated wall stays described beside a raised lesion of it.
    const bool trabeculae = has(in, u"膀胱小梁形成"_s);
    if (has(in, u"腺性膀胱炎"_s)) {
        if (!trabeculae)
            wall = u"壁局限性/弥漫性增厚，厚mm，"_s;
        lumen += u"膀胱三角区/颈部见一乳头状/结节状中等回声隆起，大小mmXmm，表面光滑，基底宽，壁层次清晰"_s
            + doppler(in, u"，CDFI其内未见明显血流信号，"_s, u"，"_s);
    }
    if (has(in, u"膀胱癌"_s)) {
        // The mass interrupts the wall: it is no longer "smooth and continuous".
        if (!trabeculae)
            wall = u"壁局部增厚，连续性欠佳，"_s;
        lumen += u"膀胱壁见一菜花状/乳头状中等回声团块突向腔内，大小mmXmmXmm，基底宽，不随体位移动，局部壁层次不清"_s
            + doppler(in, u"，CDFI团块内见较丰富血流信号，可探及动脉频谱，"_s, u"，"_s);
    }
    if (lumen.isEmpty())
        lumen = u"腔内未见异常回声。"_s;
    // Beside a thick neck only the rest of a smooth wall is smooth.
    if (!neck.isEmpty() && wall == u"壁光滑连续，"_s) {
        wall.clear();
        neck += u"余壁光滑连续，"_s;
    }

    return finish(filling + wall + neck + lumen, true);
}

Conclusion concludeBladder(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {u"膀胱癌"_s, u"膀胱实性占位（膀胱Ca可能）"_s},
        {u"腺性膀胱炎"_s, u"膀胱壁隆起性病变（腺性膀胱炎可能）"_s},
        {u"膀胱血凝块"_s, u"膀胱内异常回声（膀胱血凝块可能）"_s},
        {u"膀胱结石"_s, u"膀胱结石"_s},
        {u"输尿管末端囊肿"_s, u"侧输尿管囊肿"_s},
        {u"膀胱憩室"_s, u"膀胱憩室"_s},
        {u"膀胱小梁形成"_s, u"膀胱小梁小房形成"_s},
        {u"膀胱颈肥厚"_s, u"膀胱颈部增厚（膀胱颈肥厚可能）"_s},
        {u"膀胱高度充盈"_s, u"膀胱高度充盈（尿潴留可能）"_s},
    };
    // An empty bladder hides everything else: the impression gets the note.
    if (has(in, u"膀胱显示不清"_s))
        return {};
    const QStringList p = collectPhrases(in, entries);
    return conclusionOf(
        withAdvice(joinPhrases(p, u"伴"_s), has(in, u"膀胱癌"_s) ? u"建议膀胱镜进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"膀胱充盈，壁光滑连续，腔内未见异常回声。"_s;
}

QString normalName(int, NormalCase)
{
    return u"膀胱"_s;
}

QString note(bool)
{
    return u"膀胱无尿显示不清"_s;
}

} // namespace

const RegionFile& bladder()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Bladder;
            r.name = u"膀胱"_s;
            r.diseases = {
                u"膀胱高度充盈"_s, u"膀胱结石"_s, u"输尿管末端囊肿"_s, u"膀胱憩室"_s, u"膀胱血凝块"_s, u"膀胱小梁形成"_s, u"膀胱颈肥厚"_s, u"腺性膀胱炎"_s,
                u"膀胱癌"_s, u"膀胱显示不清"_s,
            };
            r.rules = {describeBladder, concludeBladder};
            r.normal = normal;
            r.normalName = normalName;
            r.notShownNote = note;
            f.regions.append(r);
        }
        f.parts.append({120, region::Bladder, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown});
        return f;
    }();
    return file;
}

} // namespace report::regions
