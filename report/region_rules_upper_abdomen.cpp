// The gallbladder, the pancreas and the spleen. Each has a "not shown" entry
// that replaces the whole description and turns the impression into a note.

#include "report/region_rules_by_anatomy.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::rules {

namespace {

// ---- gallbladder ----------------------------------------------------------

// A wall finding written after a gallbladder full of stones (whose wall, bile
// and lumen are gone) would leave the text on a comma; it ends with a stop.
Description closedWithStop(const RuleText& text)
{
    Description d = finish(text, false);
    if (d.text.endsWith(u'，'))
        d.text.back() = u'。';
    return d;
}

} // namespace

Description describeGallbladder(const RuleInput& in)
{
    const Picks& p = in.picks;
    const QString comma = u"，"_s;
    QString size = u"胆囊形态大小正常，"_s;
    RuleText wall = u"壁薄光滑，"_s;
    QString bile = u"胆汁透声性好，"_s;
    QString lumen = u"囊腔内未见异常回声。"_s;

    if (p.has(u"胆囊增大"_s))
        size = u"胆囊增大，长径mm，横径mm，"_s;
    if (p.has(u"囊壁水肿"_s))
        wall = u"囊壁增厚呈双边影，厚mm，"_s;
    if (p.has(u"急性胆囊炎"_s)) {
        wall = u"囊壁增厚呈双边影，回声粗乱，厚mm"_s
            + doppler(in, u"，CDFI囊壁有短条状血流信号，"_s, comma);
        bile = u"胆汁透声差充满细点状回声，"_s;
        size = u"胆囊增大，长径mm，横径mm，"_s;
    }
    if (p.has(u"慢性胆囊炎"_s)) {
        wall = u"囊壁增厚毛糙，厚mm，"_s;
        size = u"胆囊较正常偏小，"_s;
    }
    if (p.has(u"胆囊沉积物"_s)) {
        lumen = u"胆囊内见结构松散的细小点状/絮状弱回声沉积于胆囊低位，所占范围mmXmm，后方无声影，"
                               "可随体位改变而移动或飘浮。"_s;
        bile.clear();
    }
    if (p.has(u"胆囊结石"_s))
        lumen = u"胆囊内见一强回声团伴声影，大小mmXmm，随体位移动。"_s;
    if (p.has(u"泥沙样结石"_s))
        lumen = u"胆囊内见少许/较多/一堆碎屑状、小颗粒状等/高回声位于胆囊低位，随体位移动，总大小mmXmm，"
                               "后方无明显/有声影。"_s;
    // The acute wall's Doppler clause stands once, after the wall it
    // describes; repeating it after the cholesterol crystal gave a doubled
    // comma or the same clause twice.
    if (p.has(u"胆囊壁结石"_s))
        wall += u"胆囊壁内见一强回声斑伴彗星尾征，大小mmXmm，不随体位改变而移动，"_s;
    if (p.has(u"胆囊息肉"_s))
        wall += u"胆囊壁见一等回声团块向腔内突出，大小mmXmm，无声影，不随体位移动"_s
            + doppler(in, u"，CDFI团块内无明显血流信号，"_s, comma);
    if (p.has(u"胆囊腺瘤"_s))
        wall += u"胆囊壁见一等回声团块向腔内突出，大小mmXmmXmm，无声影，基底部较窄"_s
            + doppler(in, u"，CDFI：未见明显血流信号，"_s, comma);
    if (p.has(u"胆囊充满结石"_s)) {
        lumen.clear();
        bile.clear();
        wall.clear();
        size = u"胆囊窝正常无回声的胆囊腔消失，前方胆囊壁可见，囊壁后方见宽大弧形强回声伴声影。"_s;
    }
    if (p.has(u"胆囊腺肌增生症"_s))
        wall += u"囊壁弥漫性/局部/节段性增厚达mm，增厚的囊壁回声不均内见多个微小无回声区，"
                               "小囊腔内有斑点状高回声伴彗星尾征，"_s;
    if (p.has(u"胆囊癌"_s))
        wall += u"胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI低回声团块内有血流信号，PW呈动脉频谱，Vmaxcm/s，RI，"_s, comma);

    const RuleText examined = size + wall + bile + lumen;
    Description d;
    if (p.has(u"餐后胆囊不清"_s))
        d = notShown(u"餐后胆囊显示不清。"_s, examined);
    else if (p.has(u"胆囊未探及"_s))
        d = notShown(u"胆囊未探及。"_s, examined);
    else
        d = closedWithStop(examined);
    // A lesion looked at with Doppler counts even when a later entry's
    // wording replaced the wall that carried its clause (chronic beside
    // acute cholecystitis, a gallbladder full of stones).
    d.ownDoppler = d.ownDoppler || anyPicked(in, {u"急性胆囊炎"_s, u"胆囊息肉"_s, u"胆囊腺瘤"_s, u"胆囊癌"_s});
    return d;
}

Conclusion concludeGallbladder(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {u"胆囊增大"_s, u"胆囊增大"_s},
        {u"囊壁水肿"_s, u"胆囊壁水肿（见于右心衰、肝硬化、急性肝炎等）"_s},
        {u"胆囊息肉"_s, u"胆囊息肉"_s},
        {u"胆囊腺肌增生症"_s, u"胆囊壁增厚（胆囊腺肌增生症可能）"_s},
        {u"胆囊腺瘤"_s, u"胆囊实质性占位（胆囊腺瘤可能）"_s},
        {u"胆囊癌"_s, u"胆囊实质性占位（胆囊Ca可能）"_s},
        {u"胆囊壁结石"_s, u"胆囊壁胆固醇结晶"_s},
        {u"胆囊沉积物"_s, u"胆囊沉积物"_s},
        {u"胆囊结石"_s, u"胆囊结石"_s},
        {u"泥沙样结石"_s, u"胆囊泥沙样结石"_s},
        {u"胆囊充满结石"_s, u"胆囊充满结石"_s},
        {u"急性胆囊炎"_s, u"急性胆囊炎"_s},
        {u"慢性胆囊炎"_s, u"慢性胆囊炎"_s},
    };
    const Picks& p = in.picks;
    if (p.has(u"餐后胆囊不清"_s))
        return {}; // the impression gives the note "餐后胆囊显示不清" instead
    if (p.has(u"胆囊未探及"_s))
        return conclusionOf(u"胆囊未探及。"_s);
    return conclusionOf(joinPhrases(collectPhrases(p, entries), u"伴"_s));
}

// ---- pancreas -------------------------------------------------------------

Description describePancreas(const RuleInput& in)
{
    const Picks& p = in.picks;
    const QString comma = u"，"_s;
    const bool oedema = p.has(u"水肿型胰腺炎"_s);
    QString size = oedema ? u"胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，"_s : u"胰腺形态大小正常，"_s;
    QString edge = oedema ? u"边缘光滑清晰，"_s : u"轮廓规整，"_s;
    RuleText parenchyma = oedema ? u"实质回声均匀减低，"_s : u"实质回声均匀，"_s;
    QString duct = u"主胰管无扩张，"_s;
    QString surroundings = oedema ? u"胰周未见异常回声。"_s : u"胰周动静脉走行正常。"_s;

    if (p.has(u"坏死型胰腺炎"_s)) {
        surroundings = u"胰周可见环绕胰腺的低/无回声带。"_s;
        duct = u"主胰管扩张，内径mm，"_s;
        parenchyma = u"实质回声不均，"_s;
        edge = u"边缘模糊不规则，"_s;
        size = u"胰腺增大形态失常，胰头mm，胰体mm，胰尾mm，"_s;
    }
    if (p.has(u"慢性胰腺炎"_s)) {
        surroundings = u"胰周未见异常回声。"_s;
        duct = u"主胰管扭曲扩张，内径mm，"_s;
        parenchyma = u"实质回声增强/减低不均匀，"_s;
        edge = u"形态僵硬，边缘欠清晰不规整，"_s;
        size = u"胰腺稍增大/大小正常/体积缩小，胰头mm，胰体mm，胰尾mm，"_s;
    }
    if (p.has(u"局限性胰腺炎"_s)) {
        surroundings = u"胰周未见异常回声。"_s;
        duct = u"主胰管无/轻度扩张，内径mm，"_s;
        parenchyma = u"胰部见一形态较规整较均质低回声肿块，大小mmXmmXmm，边缘不清，内见一斑点状钙化灶，"
                                    "肿块内有胰管贯穿，肿块后方回声增强/无衰减，"_s;
        edge.clear();
        size = u"胰腺实质回声增粗，表面欠光滑，"_s;
    }
    if (p.has(u"胰腺癌"_s)) {
        parenchyma = u"胰部见一形态不规则不均质低回声团块，大小mmXmmXmm，边缘不清，后方回声衰减"_s
            + doppler(in, u"，CDFI内部可见少许点状血流信号，"_s, comma);
        surroundings = u"胰周未见异常回声。"_s;
        duct = u"主胰管扩张，内径mm，"_s;
        edge.clear();
        size = u"胰腺不规则增大形态失常，胰头mm，胰体mm，胰尾mm，"_s;
    }
    if (p.has(u"胰岛素瘤"_s))
        parenchyma += u"胰部实质内见一类圆形均质低回声团块，大小mmXmmXmm，边界清晰光滑"_s
            + doppler(in, u"，CDFI团块内血流信号丰富，"_s, comma);
    if (p.has(u"胰腺结石"_s))
        duct += u"胰管内见数个强回声团，"_s;
    if (p.has(u"胰腺真性囊肿"_s))
        parenchyma += u"胰部实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，透声性好，"_s;
    if (p.has(u"胰腺假性囊肿"_s))
        parenchyma += u"胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声"_s
            + doppler(in, u"，CDFI无回声区内无彩色血流，"_s, comma);

    const RuleText examined = size + edge + parenchyma + duct + surroundings;
    if (p.has(u"胰腺显示不清"_s))
        return notShown(u"胰腺因胃肠气干扰显示不清。"_s, examined);
    return finish(examined, true);
}

Conclusion concludePancreas(const RuleInput& in)
{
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
    const Picks& p = in.picks;
    if (p.has(u"胰腺显示不清"_s))
        return {}; // the impression gives the pancreas note instead
    return conclusionOf(joinPhrases(collectPhrases(p, entries), u"伴"_s));
}

// ---- spleen ---------------------------------------------------------------

Description describeSpleen(const RuleInput& in)
{
    const Picks& p = in.picks;
    const QString comma = u"，"_s;
    const QString stop = u"。"_s;
    RuleText size = u"脾脏形态大小正常，厚径mm，长径mm，"_s;
    RuleText parenchyma = u"实质回声均匀，"_s;
    QString vein = u"脾门处脾静脉内径未见增宽。"_s;
    RuleText extra;

    if (p.has(u"脾肿大"_s))
        size = u"脾脏增大，厚径mm，长径mm，"_s;
    // The vein's blank is followed by a comma, so that an accessory spleen
    // or a rupture written after it reads apart from it, and with nothing
    // after it the sentence ends "…内径mm。" with the blank kept.
    if (p.has(u"脾静脉扩张"_s))
        vein = u"脾门处脾静脉内径mm，"_s;
    if (p.has(u"脾钙化"_s))
        parenchyma = u"实质回声均匀，"_s + u"脾实质内见一强回声团伴声影，大小mmXmm，"_s;
    if (p.has(u"脾囊肿"_s))
        parenchyma += u"脾实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强"_s
            + doppler(in, u"，CDFI病灶内无血流信号，"_s, comma);
    if (p.has(u"脾实质性占位"_s))
        parenchyma += u"脾实质内见一类圆形高回声团块，大小mmXmmXmm，边界清晰"_s
            + doppler(in, u"，CDFI病灶内无血流信号，"_s, comma);
    if (p.has(u"脾梗死"_s))
        parenchyma += u"脾实质内见一楔形低回声区，大小mmXmmXmm，底部宽朝向包膜，尖端指向脾门"_s
            + doppler(in, u"，CDFI病灶内无血流信号，脾内树枝状血流到达病灶前中断，"_s, comma);
    if (p.has(u"副脾"_s))
        extra = u"脾脏旁近脾门处另见一类圆形肿物，大小mmXmmXmm，内部回声与脾回声相同，包膜光滑"_s
            + doppler(in, u"，CDFI见肿物血管与脾血管相通。"_s, stop);
    if (p.has(u"异位脾"_s)) {
        size = u"脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构"_s
            + doppler(in, u"，CDFI血流分布与脾相似。"_s, stop);
        extra.clear();
        vein.clear();
        parenchyma.clear();
    }
    if (p.has(u"包膜下脾破裂"_s))
        parenchyma = u"大部分实质回声均匀，包膜下见一梭形/不规则形低回声区，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI低回声区未见彩色血流信号，"_s, comma);
    if (p.has(u"中央型脾破裂"_s))
        parenchyma = u"脾包膜完整，实质内见一不规则形/片状/线状高回声区，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI高回声区未见血流信号，"_s, comma);
    if (p.has(u"真性脾破裂"_s)) {
        parenchyma = u"脾包膜连续性中断，实质内见一回声不均区，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI回声不均区未见血流信号，"_s, comma);
        extra = u"脾周可见无回声区。"_s;
    }

    // A spleen that could not be found or shown states no Doppler finding.
    if (p.has(u"脾显示不清"_s))
        return notShown(u"脾被肺下界掩盖显示不清。"_s, {});
    if (p.has(u"脾未探及"_s))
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
    const Picks& p = in.picks;
    if (p.has(u"脾显示不清"_s))
        return {}; // the impression gives the spleen note instead
    if (p.has(u"脾未探及"_s))
        return conclusionOf(u"脾未探及。"_s);
    return conclusionOf(joinPhrases(collectPhrases(p, entries), u"伴"_s));
}

} // namespace report::rules
