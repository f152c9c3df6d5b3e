// Bladder, prostate, seminal vesicles and testes.

#include "report/region_rules_by_anatomy.h"

namespace report::rules {

namespace {
using namespace Qt::StringLiterals;
} // namespace

// ---------------------------------------------------------------- bladder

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
    const QStringList p = collectPhrases(in.picks, entries);
    return conclusionOf(
        withAdvice(joinPhrases(p, u"伴"_s), has(in, u"膀胱癌"_s) ? u"建议膀胱镜进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- prostate

Description describeProstate(const RuleInput& in)
{
    if (has(in, u"前列腺显示不清"_s))
        return notShown(u"因膀胱无尿，前列腺显示不清。"_s, {});

    // Slots: shape, size, capsule, parenchyma, lesions, zones, urethra.
    QString shape = u"前列腺形态规则，"_s;
    QString capsule = u"包膜连续，"_s;
    RuleText parenchyma = u"实质回声均匀，"_s;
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
    if (has(in, u"慢性前列腺炎"_s) && !acute) {
        capsule = u"包膜增厚欠光整，"_s;
        parenchyma = u"实质回声不均匀，内见散在斑点状强回声"_s
            + doppler(in, u"，CDFI腺体内血流信号无明显增多，"_s, u"，"_s);
    }
    if (acute) {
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
    if (has(in, u"前列腺显示不清"_s))
        return {};
    QStringList p = collectPhrases(in.picks, entries);
    // The acute inflammation stands over the chronic one, as in the findings.
    if (has(in, u"急性前列腺炎"_s))
        p.removeOne(u"前列腺回声不均（慢性前列腺炎可能）"_s);
    return conclusionOf(withAdvice(joinPhrases(p, u"伴"_s),
                                   has(in, u"前列腺癌"_s) ? u"建议结合PSA及前列腺穿刺活检进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- seminal vesicles

namespace {
// The seminal vesicle list holds each finding once per side, the side word
// inside the list name ("急性右精囊炎", "右精囊结石").
enum class SvFinding { Acute, Chronic, Stone, Cyst, Tumour, Hypoplasia, Absent };

QString svListName(SvFinding f, const QString& side)
{
    switch (f) {
    case SvFinding::Acute: return u"急性"_s + side + u"精囊炎"_s;
    case SvFinding::Chronic: return u"慢性"_s + side + u"精囊炎"_s;
    case SvFinding::Stone: return side + u"精囊结石"_s;
    case SvFinding::Cyst: return side + u"精囊囊肿"_s;
    case SvFinding::Tumour: return side + u"精囊肿瘤"_s;
    case SvFinding::Hypoplasia: return side + u"精囊发育不良"_s;
    case SvFinding::Absent: return side + u"精囊未探及"_s;
    }
    return {};
}

bool svHas(const RuleInput& in, SvFinding f, const QString& side)
{
    return has(in, svListName(f, side));
}

bool svAnyOnSide(const RuleInput& in, const QString& side)
{
    for (SvFinding f : {SvFinding::Acute, SvFinding::Chronic, SvFinding::Stone, SvFinding::Cyst,
                        SvFinding::Tumour, SvFinding::Hypoplasia, SvFinding::Absent})
        if (svHas(in, f, side))
            return true;
    return false;
}

// One side's part: its normal statement when nothing of that side is picked.
RuleText svPart(const RuleInput& in, const QString& side)
{
    if (svHas(in, SvFinding::Absent, side))
        return side + u"侧精囊未探及。"_s;
    QString size = u"大小正常，"_s;
    QString wall = u"囊壁光滑完整，"_s;
    RuleText content = u"内部回声均匀，"_s;
    RuleText lesions;
    if (svHas(in, SvFinding::Chronic, side)) {
        size = u"大小正常/稍小，"_s;
        wall = u"囊壁增厚毛糙，回声增强，"_s;
        content = u"内部回声不均，见点状强回声"_s
            + doppler(in, u"，CDFI未见明显异常血流信号，"_s, u"，"_s);
    }
    // An acute flare on a chronic inflammation reads as the acute one.
    if (svHas(in, SvFinding::Acute, side)) {
        size = u"体积增大，大小mmXmm，"_s;
        wall = u"囊壁增厚毛糙，"_s;
        content = u"内部透声差，见散在细密点状回声"_s
            + doppler(in, u"，CDFI囊壁血流信号增多，"_s, u"，"_s);
    }
    if (svHas(in, SvFinding::Hypoplasia, side)) {
        size = u"体积明显缩小，大小mmXmm，"_s;
        // An inflamed small vesicle keeps its inflamed content.
        if (!svHas(in, SvFinding::Acute, side) && !svHas(in, SvFinding::Chronic, side))
            content = u"内部结构显示不清，"_s;
    }
    if (svHas(in, SvFinding::Stone, side))
        lesions += u"内见一强回声团伴声影，大小mmXmm，"_s;
    if (svHas(in, SvFinding::Cyst, side))
        lesions += u"内见一类圆形无回声区，大小mmXmm，壁薄光滑，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (svHas(in, SvFinding::Tumour, side))
        lesions += u"内见一形态不规则实性低回声团块，大小mmXmmXmm，边界欠清"_s
            + doppler(in, u"，CDFI团块内见血流信号，"_s, u"，"_s);
    // A lesion inside: the content is not "even" any more.
    if (!lesions.isEmpty() && content == u"内部回声均匀，"_s)
        content.clear();
    return side + u"侧精囊"_s + size + wall + content + lesions;
}
} // namespace

Description describeSeminalVesicles(const RuleInput& in)
{
    const QString right = u"右"_s;
    const QString left = u"左"_s;
    if (!svAnyOnSide(in, right) && !svAnyOnSide(in, left))
        return {};
    return finish(svPart(in, right) + svPart(in, left), true);
}

Conclusion concludeSeminalVesicles(const RuleInput& in)
{
    const QString right = u"右"_s;
    const QString left = u"左"_s;
    // A vesicle that was not found has no other findings.
    const bool rightAbsent = svHas(in, SvFinding::Absent, right);
    const bool leftAbsent = svHas(in, SvFinding::Absent, left);

    struct Entry {
        SvFinding finding;
        const char16_t* phrase; // follows "双侧", "右侧" or "左侧"
    };
    static const Entry entries[] = {
        {SvFinding::Tumour, u"精囊实性占位（精囊肿瘤可能）"},
        {SvFinding::Acute, u"精囊炎性改变（急性精囊炎可能）"},
        {SvFinding::Chronic, u"精囊炎性改变（慢性精囊炎可能）"},
        {SvFinding::Cyst, u"精囊囊肿"},
        {SvFinding::Stone, u"精囊结石"},
        {SvFinding::Hypoplasia, u"精囊发育不良"},
        {SvFinding::Absent, u"精囊未探及"},
    };
    QStringList p;
    for (const Entry& e : entries) {
        const bool absentEntry = e.finding == SvFinding::Absent;
        // An acute flare on a chronic inflammation is named as the acute one.
        const bool flare = e.finding == SvFinding::Chronic;
        const bool r = svHas(in, e.finding, right) && (absentEntry || !rightAbsent)
            && !(flare && svHas(in, SvFinding::Acute, right));
        const bool l = svHas(in, e.finding, left) && (absentEntry || !leftAbsent)
            && !(flare && svHas(in, SvFinding::Acute, left));
        const QString phrase = QString::fromUtf16(e.phrase);
        if (r && l)
            p << u"双侧"_s + phrase;
        else if (r)
            p << u"右侧"_s + phrase;
        else if (l)
            p << u"左侧"_s + phrase;
    }
    const bool tumour = (svHas(in, SvFinding::Tumour, right) && !rightAbsent)
        || (svHas(in, SvFinding::Tumour, left) && !leftAbsent);
    Conclusion c = conclusionOf(withAdvice(joinPhrases(p, u"，"_s), tumour ? u"建议MRI进一步检查"_s : QString()));
    if (!svAnyOnSide(in, right))
        c.healthySideName = u"右侧精囊"_s;
    else if (!svAnyOnSide(in, left))
        c.healthySideName = u"左侧精囊"_s;
    return c;
}

// ---------------------------------------------------------------- testes

Description describeTestis(const RuleInput& in)
{
    // Slots after the side word: size, capsule, parenchyma, focal lesions,
    // epididymis, tunica vaginalis, spermatic cord.
    // Both sides described at once measure each side in its own blank.
    const bool both = sideWord(in, 17) == u"双"_s;
    const QString enlarged = both ? u"侧睾丸肿大，右侧大小mmXmmXmm，左侧大小mmXmmXmm，"_s : u"侧睾丸肿大，大小mmXmmXmm，"_s;
    QString size = u"侧睾丸大小形态正常，"_s;
    RuleText parenchyma = u"实质回声细密，分布均匀，"_s;
    RuleText epididymis = u"附睾头大小形态正常，内未见明显占位性回声，"_s;
    QString tunica;
    RuleText cord;
    // "No abnormal echo inside" only follows a parenchyma described as even.
    bool uniform = true;

    if (has(in, u"睾丸炎"_s)) {
        size = enlarged;
        parenchyma = u"实质回声减低不均匀"_s
            + doppler(in, u"，CDFI睾丸内血流信号明显增多，"_s, u"，"_s);
        uniform = false;
    }
    // A torsion stands over an orchitis: both swell the testis, the
    // torsion takes its flow.
    if (has(in, u"睾丸扭转"_s)) {
        size = enlarged + u"位置上移，呈横位，"_s;
        parenchyma = u"实质回声减低不均匀"_s
            + doppler(in, u"，CDFI睾丸内血流信号减少/消失，"_s, u"，"_s);
        uniform = false;
        cord = u"精索末端扭曲增粗，呈螺旋状/线团状，"_s;
    }
    if (has(in, u"附睾丸炎"_s))
        epididymis = (both ? u"附睾头/体/尾肿大，右侧厚mm，左侧厚mm，回声减低不均匀"_s
                           : u"附睾头/体/尾肿大，厚mm，回声减低不均匀"_s)
            + doppler(in, u"，CDFI附睾内血流信号明显增多，"_s, u"，"_s);
    if (has(in, u"睾丸鞘膜积液"_s))
        tunica = both ? u"睾丸周围鞘膜腔内见无回声区包绕，右侧最大深径mm，左侧最大深径mm，透声好，"_s
                      : u"睾丸周围鞘膜腔内见无回声区包绕，最大深径mm，透声好，"_s;
    if (has(in, u"精索静脉曲张"_s)) {
        if (both)
            cord += u"精索静脉迂曲扩张呈蜂窝状/管状无回声"_s
                + doppler(in,
                          u"，CDFI其内见静脉血流信号，瓦氏试验可见反流，右侧最大内径mm，反流持续时间s；左侧最大内径mm，反流持续时间s，"_s,
                          u"，右侧最大内径mm，左侧最大内径mm，"_s);
        else
            cord += u"精索静脉迂曲扩张呈蜂窝状/管状无回声，最大内径mm"_s
                + doppler(in, u"，CDFI其内见静脉血流信号，瓦氏试验可见反流，反流持续时间s，"_s, u"，"_s);
    }

    return finish(sideWord(in, 17) + size + u"包膜完整，"_s + parenchyma
                      + (uniform ? u"内未见明显异常回声，"_s : QString()) + epididymis + tunica + cord,
                  true);
}

Conclusion concludeTestis(const RuleInput& in)
{
    QStringList p;
    // Under B-mode only grey scale is seen: flow is left to colour Doppler.
    if (has(in, u"睾丸扭转"_s))
        p << (in.colourReport ? u"睾丸肿大、血流减少（睾丸扭转可能）"_s
                              : u"睾丸肿大、回声减低不均（睾丸扭转可能）"_s);
    if (has(in, u"睾丸炎"_s) && !has(in, u"睾丸扭转"_s))
        p << u"睾丸肿大（睾丸炎可能）"_s;
    if (has(in, u"附睾丸炎"_s))
        p << u"附睾肿大（附睾炎可能）"_s;
    if (has(in, u"睾丸鞘膜积液"_s))
        p << u"睾丸鞘膜积液"_s;
    if (has(in, u"精索静脉曲张"_s))
        p << u"精索静脉曲张"_s;
    if (p.isEmpty())
        return {};
    QString phrase = sideWord(in, 17) + u"侧"_s + joinPhrases(p, u"伴"_s);
    // Under B-mode a suspected torsion is confirmed by colour Doppler; the
    // recommendation closes the phrase chain.
    if (has(in, u"睾丸扭转"_s) && !in.colourReport) {
        phrase.chop(1);
        phrase += u"，建议彩色多普勒超声检查。"_s;
    }
    return conclusionOf(phrase);
}

} // namespace report::rules
