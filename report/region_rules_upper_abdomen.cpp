// The gallbladder, the pancreas and the spleen. Each has a "not shown" entry
// that replaces the whole description and turns the impression into a note.

#include "report/region_rules_core.h"
#include "report/rule_text.h"

#include <QStringList>

namespace report {

namespace {

// ---- gallbladder ----------------------------------------------------------

// A wall finding written after a gallbladder full of stones (whose wall, bile
// and lumen are gone) would leave the text on a comma; it ends with a stop.
QString closeWithStop(QString text)
{
    if (text.endsWith(u'，'))
        text.back() = u'。';
    return text;
}

Description describeGallbladder(const RuleInput& in)
{
    const Picks& p = in.picks;
    const bool colour = in.colourReport;
    const QString comma = QStringLiteral("，");
    QString size = QStringLiteral("胆囊形态大小正常，");
    QString wall = QStringLiteral("壁薄光滑，");
    QString bile = QStringLiteral("胆汁透声性好，");
    QString lumen = QStringLiteral("囊腔内未见异常回声。");

    if (p.has("胆囊增大"))
        size = QStringLiteral("胆囊增大，长径mm，横径mm，");
    if (p.has("囊壁水肿"))
        wall = QStringLiteral("囊壁增厚呈双边影，厚mm，");
    if (p.has("急性胆囊炎")) {
        wall = QStringLiteral("囊壁增厚呈双边影，回声粗乱，厚mm")
            + doppler(colour, QStringLiteral("，CDFI囊壁有短条状血流信号，"), comma);
        bile = QStringLiteral("胆汁透声差充满细点状回声，");
        size = QStringLiteral("胆囊增大，长径mm，横径mm，");
    }
    if (p.has("慢性胆囊炎")) {
        wall = QStringLiteral("囊壁增厚毛糙，厚mm，");
        size = QStringLiteral("胆囊较正常偏小，");
    }
    if (p.has("胆囊沉积物")) {
        lumen = QStringLiteral("胆囊内见结构松散的细小点状/絮状弱回声沉积于胆囊低位，所占范围mmXmm，后方无声影，"
                               "可随体位改变而移动或飘浮。");
        bile.clear();
    }
    if (p.has("胆囊结石"))
        lumen = QStringLiteral("胆囊内见一等高回声团不伴声影，大小mmXmm，随体位移动。");
    if (p.has("泥沙样结石"))
        lumen = QStringLiteral("胆囊内见少许/较多/一堆碎屑状、小颗粒状等/高回声位于胆囊低位，随体位移动，总大小mmXmm，"
                               "后方无明显/有声影。");
    // The acute wall's Doppler clause stands once, after the wall it
    // describes; repeating it after the cholesterol crystal gave a doubled
    // comma or the same clause twice.
    if (p.has("胆囊壁结石"))
        wall += QStringLiteral("胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，");
    if (p.has("胆囊息肉"))
        wall += QStringLiteral("胆囊壁见一等回声团块向腔内突出，大小mmXmm，无声影，不随体位移动")
            + doppler(colour, QStringLiteral("，CDFI团块内无明显血流信号，"), comma);
    if (p.has("胆囊腺瘤"))
        wall += QStringLiteral("胆囊壁见一等回声团块向腔内突出，大小mmXmmXmm，无声影，基底部较窄")
            + doppler(colour, QStringLiteral("，CDFI：未见明显血流信号，"), comma);
    if (p.has("胆囊充满结石")) {
        lumen.clear();
        bile.clear();
        wall.clear();
        size = QStringLiteral("胆囊窝正常无回声的胆囊腔消失，前方胆囊壁可见，囊壁后方见宽大弧形强回声伴声影。");
    }
    if (p.has("胆囊腺肌增生症"))
        wall += QStringLiteral("囊壁弥漫性/局部/节段性增厚达mm，增厚的囊壁回声不均内见多个微小无回声区，"
                               "小囊腔内有斑点状高回声伴慧尾征，");
    if (p.has("胆囊癌"))
        wall += QStringLiteral("胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm")
            + doppler(colour, QStringLiteral("，CDFI低回声团块内有血流信号，PW呈动脉频谱，Vmaxcm/s，RI，"), comma);

    Description d;
    if (p.has("餐后胆囊不清"))
        d.text = QStringLiteral("餐后胆囊显示不清。");
    else if (p.has("胆囊未探及"))
        d.text = QStringLiteral("胆囊未探及。");
    else
        d.text = closeWithStop(size + wall + bile + lumen);
    d.ownDoppler = p.has("急性胆囊炎") || p.has("胆囊息肉") || p.has("胆囊腺瘤") || p.has("胆囊癌");
    return d;
}

Conclusion concludeGallbladder(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {"胆囊增大", "胆囊增大"},
        {"囊壁水肿", "胆囊壁水肿(见于右心衰、肝硬化、急性肝炎等)"},
        {"胆囊息肉", "胆囊息肉"},
        {"胆囊腺肌增生症", "胆囊壁增厚（胆囊腺肌增生症可能）"},
        {"胆囊腺瘤", "胆囊实质性占位（胆囊腺瘤可能）"},
        {"胆囊癌", "胆囊实质性占位（胆囊Ca可能）"},
        {"胆囊壁结石", "胆囊壁胆固醇结晶"},
        {"胆囊沉积物", "胆囊沉积物"},
        {"胆囊结石", "胆囊结石"},
        {"泥沙样结石", "胆囊泥沙样结石"},
        {"胆囊充满结石", "胆囊充满结石"},
        {"急性胆囊炎", "急性胆囊炎"},
        {"慢性胆囊炎", "慢性胆囊炎"},
    };
    const Picks& p = in.picks;
    if (p.has("餐后胆囊不清"))
        return {}; // the impression gives the note "餐后胆囊显示不清" instead
    if (p.has("胆囊未探及"))
        return conclusionOf(QStringLiteral("胆囊未探及。"));
    return conclusionOf(joinPhrases(collectPhrases(p, entries), QStringLiteral("伴")));
}

// ---- pancreas -------------------------------------------------------------

Description describePancreas(const RuleInput& in)
{
    const Picks& p = in.picks;
    const bool colour = in.colourReport;
    const QString comma = QStringLiteral("，");
    const bool oedema = p.has("水肿型胰腺炎");
    QString size = oedema ? QStringLiteral("胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，") : QStringLiteral("胰腺形态大小正常，");
    QString edge = oedema ? QStringLiteral("边缘光滑清晰，") : QStringLiteral("轮廓规整，");
    QString parenchyma = oedema ? QStringLiteral("实质回声均匀减低，") : QStringLiteral("实质回声均匀，");
    QString duct = QStringLiteral("主胰管无扩张，");
    QString surroundings = oedema ? QStringLiteral("胰周未见异常回声。") : QStringLiteral("胰周动静脉走行正常。");

    if (p.has("坏死型胰腺炎")) {
        surroundings = QStringLiteral("胰周可见环绕胰腺的低/无回声带。");
        duct = QStringLiteral("主胰管扩张，内径mm，");
        parenchyma = QStringLiteral("实质回声不均，");
        edge = QStringLiteral("边缘模糊不规则，");
        size = QStringLiteral("胰腺增大形态失常，胰头mm，胰体mm，胰尾mm，");
    }
    if (p.has("慢性胰腺炎")) {
        surroundings = QStringLiteral("胰周未见异常回声。");
        duct = QStringLiteral("主胰管扭曲扩张，内径mm，");
        parenchyma = QStringLiteral("实质回声增强/减低不均匀，");
        edge = QStringLiteral("形态疆硬，边缘欠清晰不规整，");
        size = QStringLiteral("胰腺稍增大/大小正常/体积缩小，胰头mm，胰体mm，胰尾mm，");
    }
    if (p.has("局限性胰腺炎")) {
        surroundings = QStringLiteral("胰周未见异常回声。");
        duct = QStringLiteral("主胰管无/轻度扩张，内径mm，");
        parenchyma = QStringLiteral("胰部见一形态较规整较均质低回声肿块，大小mmXmmXmm，边缘不清，内见一斑点状钙化灶，"
                                    "肿块内有胰管贯穿，肿块后方回声增强/无衰减，");
        edge.clear();
        size = QStringLiteral("胰腺实质回声增粗，表面欠光滑，");
    }
    if (p.has("胰腺癌")) {
        parenchyma = QStringLiteral("胰部见一形态不规则不均质低回声团块，大小mmXmmXmm，边缘不清，后方回声衰减")
            + doppler(colour, QStringLiteral("，CDFI内部可见少许点状血流信号，"), comma);
        surroundings = QStringLiteral("胰周未见异常回声。");
        duct = QStringLiteral("主胰管扩张，内径mm，");
        edge.clear();
        size = QStringLiteral("胰腺不规则增大形态失常，胰头mm，胰体mm，胰尾mm，");
    }
    if (p.has("胰岛素瘤"))
        parenchyma += QStringLiteral("胰部实质内见一类圆形均质低回声团块，大小mmXmmXmm，边界清晰光滑")
            + doppler(colour, QStringLiteral("，CDFI团块内血流信号丰富，"), comma);
    if (p.has("胰腺结石"))
        duct += QStringLiteral("胰管内见数个强回声团，");
    if (p.has("胰腺真性囊肿"))
        parenchyma += QStringLiteral("胰部实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，透声性好，");
    if (p.has("胰腺假性囊肿"))
        parenchyma += QStringLiteral("胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声")
            + doppler(colour, QStringLiteral("，CDFI无回声区内无彩色血流，"), comma);

    Description d;
    if (p.has("胰腺显示不清"))
        d.text = QStringLiteral("胰腺因胃肠气干扰显示不清。");
    else
        d.text = asOneSentence(size + edge + parenchyma + duct + surroundings);
    d.ownDoppler = p.has("胰腺癌") || p.has("胰岛素瘤") || p.has("胰腺假性囊肿");
    return d;
}

Conclusion concludePancreas(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {"水肿型胰腺炎", "水肿型胰腺炎"},
        {"坏死型胰腺炎", "坏死型胰腺炎"},
        {"慢性胰腺炎", "慢性胰腺炎"},
        {"局限性胰腺炎", "胰腺低回声肿物（局限性胰腺炎可能）"},
        {"胰腺结石", "胰腺结石"},
        {"胰腺真性囊肿", "胰腺真性囊肿"},
        {"胰腺假性囊肿", "胰腺假性囊肿"},
        {"胰腺癌", "胰腺Ca"},
        {"胰岛素瘤", "胰岛素瘤"},
    };
    const Picks& p = in.picks;
    if (p.has("胰腺显示不清"))
        return {}; // the impression gives the pancreas note instead
    return conclusionOf(joinPhrases(collectPhrases(p, entries), QStringLiteral("伴")));
}

// ---- spleen ---------------------------------------------------------------

Description describeSpleen(const RuleInput& in)
{
    const Picks& p = in.picks;
    const bool colour = in.colourReport;
    const QString comma = QStringLiteral("，");
    const QString stop = QStringLiteral("。");
    QString size = QStringLiteral("脾脏形态大小正常，厚径mm,长径mm，");
    QString parenchyma = QStringLiteral("实质回声均匀，");
    QString vein = QStringLiteral("脾门处脾静脉内径未见增宽。");
    QString extra;

    if (p.has("脾肿大"))
        size = QStringLiteral("脾脏增大，厚径mm，长径mm，");
    // The vein's blank is followed by a comma, so that an accessory spleen
    // or a rupture written after it reads apart from it, and with nothing
    // after it the sentence ends "…内径mm。" with the blank kept.
    if (p.has("脾静脉扩张"))
        vein = QStringLiteral("脾门处脾静脉内径mm，");
    if (p.has("脾钙化"))
        parenchyma = QStringLiteral("实质回声均匀，") + QStringLiteral("脾实质内见一强回声团伴声影，大小mmXmm，");
    if (p.has("脾囊肿"))
        parenchyma += QStringLiteral("脾实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强")
            + doppler(colour, QStringLiteral("，CDFI病灶内无血流信号，"), comma);
    if (p.has("脾实质性占位"))
        parenchyma += QStringLiteral("脾实质内见一类圆形高回声团块，大小mmXmmXmm，边界清晰")
            + doppler(colour, QStringLiteral("，CDFI病灶内无血流信号，"), comma);
    if (p.has("脾梗死"))
        parenchyma += QStringLiteral("脾实质内见一楔形低回声区，大小mmXmmXmm，底部宽朝向包膜，尖端指向脾门")
            + doppler(colour, QStringLiteral("，CDFI病灶内无血流信号，脾内树枝状血流到达病灶前中断，"), comma);
    if (p.has("副脾"))
        extra = QStringLiteral("脾脏旁近脾门处另见一类圆形肿物，大小mmXmmXmm，内部回声与脾回声相同，包膜光滑")
            + doppler(colour, QStringLiteral("，CDFI见肿物血管与脾血管相通。"), stop);
    if (p.has("异位脾")) {
        size = QStringLiteral("脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构")
            + doppler(colour, QStringLiteral("，CDFI血流分布与脾相似。"), stop);
        extra.clear();
        vein.clear();
        parenchyma.clear();
    }
    if (p.has("包膜下脾破裂"))
        parenchyma = QStringLiteral("大部分实质回声均匀，包膜下见一梭形/不规则形低回声区，大小mmXmmXmm")
            + doppler(colour, QStringLiteral("，CDFI低回声区未见彩色血流信号，"), comma);
    if (p.has("中央型脾破裂"))
        parenchyma = QStringLiteral("脾包膜完整，实质内见一不规则形/片状/线状高回声区，大小mmXmmXmm")
            + doppler(colour, QStringLiteral("，CDFI高回声区未见血流信号，"), comma);
    if (p.has("真性脾破裂")) {
        parenchyma = QStringLiteral("脾包膜连续性中断，实质内见一回声不均区，大小mmXmmXmm")
            + doppler(colour, QStringLiteral("，CDFI回声不均区未见血流信号，"), comma);
        extra = QStringLiteral("脾周可见无回声区。");
    }

    Description d;
    if (p.has("脾显示不清")) {
        d.text = QStringLiteral("脾被肺下界掩盖显示不清。");
    } else if (p.has("脾未探及")) {
        d.text = QStringLiteral("脾未探及。");
    } else {
        d.text = asOneSentence(size + parenchyma + vein + extra);
        d.ownDoppler = p.has("脾囊肿") || p.has("脾实质性占位") || p.has("脾梗死") || p.has("副脾") || p.has("异位脾")
            || p.has("包膜下脾破裂") || p.has("中央型脾破裂") || p.has("真性脾破裂");
    }
    return d;
}

Conclusion concludeSpleen(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {"脾钙化", "脾钙化灶"},
        {"脾囊肿", "脾囊肿"},
        {"脾实质性占位", "脾实质性占位"},
        {"副脾", "副脾"},
        {"异位脾", "异位脾"},
        {"脾梗死", "脾梗死"},
        {"包膜下脾破裂", "包膜下脾破裂"},
        {"中央型脾破裂", "中央型脾破裂"},
        {"真性脾破裂", "真性脾破裂"},
        {"脾肿大", "脾肿大"},
        {"脾静脉扩张", "脾静脉扩张"},
    };
    const Picks& p = in.picks;
    if (p.has("脾显示不清"))
        return {}; // the impression gives the spleen note instead
    if (p.has("脾未探及"))
        return conclusionOf(QStringLiteral("脾未探及。"));
    return conclusionOf(joinPhrases(collectPhrases(p, entries), QStringLiteral("伴")));
}

} // namespace

RegionRules gallbladderRules()
{
    return {&describeGallbladder, &concludeGallbladder};
}

RegionRules pancreasRules()
{
    return {&describePancreas, &concludePancreas};
}

RegionRules spleenRules()
{
    return {&describeSpleen, &concludeSpleen};
}

} // namespace report
