// The testes: one list and one rule for both sides; equal findings on both
// sides are described once.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describeTestis(const RuleInput& in)
{
    // Slots after the side word: size, capsule, parenchyma, focal lesions,
    // epididymis, tunica vaginalis, spermatic cord.
    // Both sides described at once measure each side in its own blank.
    const bool both = sideWord(in, region::RightTestis) == u"双"_s;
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

    return finish(sideWord(in, region::RightTestis) + size + u"包膜完整，"_s + parenchyma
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
    QString phrase = sideWord(in, region::RightTestis) + u"侧"_s + joinPhrases(p, u"伴"_s);
    // Under B-mode a suspected torsion is confirmed by colour Doppler; the
    // recommendation closes the phrase chain.
    if (has(in, u"睾丸扭转"_s) && !in.colourReport) {
        phrase.chop(1);
        phrase += u"，建议彩色多普勒超声检查。"_s;
    }
    return conclusionOf(phrase);
}

// ---------------------------------------------------------------- normal texts

QString normal(int regionNumber, NormalCase variant, bool)
{
    const bool both = variant == NormalCase::BothNormal;
    const QString side = sideWordOf(regionNumber);
    return (both ? u"双"_s : side)
        + u"侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，"
                         "附睾头大小形态正常，内未见明显占位性回声。"_s;
}

QString normalName(int regionNumber, NormalCase variant)
{
    const bool both = variant == NormalCase::BothNormal;
    const QString side = sideWordOf(regionNumber);
    return both ? u"双侧睾丸"_s : side + u"睾丸"_s;
}

// ---------------------------------------------------------------- place in the report

const PairRule kTestes{region::RightTestis, region::LeftTestis, SideWord::InRule, true, false};

} // namespace

const RegionFile& testes()
{
    static const RegionFile file = [] {
        RegionFile f;
        // Both sides share the list.
        const QList<QString> list = {
            u"睾丸炎"_s, u"睾丸鞘膜积液"_s, u"睾丸扭转"_s, u"附睾丸炎"_s, u"精索静脉曲张"_s,
        };
        RegionDefinition right;
        right.number = region::RightTestis;
        right.name = u"右睾丸"_s;
        right.diseases = list;
        right.twin = region::LeftTestis;
        right.rulesTakeSide = true;
        right.rules = {describeTestis, concludeTestis};
        right.normal = normal;
        right.normalName = normalName;
        f.regions.append(right);
        RegionDefinition left = right;
        left.number = region::LeftTestis;
        left.name = u"左睾丸"_s;
        left.twin = region::RightTestis;
        f.regions.append(left);
        f.parts.append({150, 0, &kTestes});
        return f;
    }();
    return file;
}

} // namespace report::regions
