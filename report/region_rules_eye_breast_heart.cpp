// Eyes, breasts and the heart.

#include "report/region_rules_by_anatomy.h"

namespace report::rules {

namespace {
using namespace Qt::StringLiterals;
} // namespace

// ---------------------------------------------------------------- eyes

Description describeEye(const RuleInput& in)
{
    // Slots: biometry, globe, wall, lens, vitreous, retina and choroid,
    // intraocular mass, orbit, colour Doppler closing.
    QString lens;
    const bool cataract = has(in, u"白内障"_s);
    if (cataract)
        lens = u"晶状体回声增强，内见点状/团块状强回声，"_s;
    // A lens lying in the vitreous cannot also be half in place: the complete
    // dislocation wins when both were picked. A dislocated lens is no longer
    // in its place, so its cataract is described where it lies.
    if (has(in, u"晶状体完全脱位"_s))
        lens = u"正常位置未见晶状体回声，玻璃体腔内见一椭圆形强回声环，随体位改变而移动"_s
            + (cataract ? u"，其内见点状/团块状强回声，"_s : u"，"_s);
    else if (has(in, u"晶状体半脱位"_s))
        lens += u"晶状体位置偏移，部分偏离瞳孔区，随眼球转动可见晶状体颤动，"_s;
    if (lens.isEmpty())
        lens = u"晶状体透声好，"_s;

    RuleText vitreous;
    if (has(in, u"玻璃体出血"_s))
        vitreous += u"玻璃体内见点状/团块状弱回声，分布不均，运动及后运动明显"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (has(in, u"玻璃体机化膜"_s))
        vitreous += u"玻璃体内见条带状中强回声，与眼球壁相连/不相连，后运动不明显"_s
            + doppler(in, u"，CDFI其上未见血流信号，"_s, u"，"_s);
    if (has(in, u"玻璃体完全后脱离"_s))
        vitreous += u"玻璃体内见一连续条带状弱回声，与视盘及后极部球壁不相连，运动及后运动明显"_s
            + doppler(in, u"，CDFI其上未见血流信号，"_s, u"，"_s);
    else if (has(in, u"玻璃体部分后脱离"_s))
        vitreous += u"玻璃体内见一条带状弱回声，与视盘相连，周边与眼球壁相连，运动及后运动明显"_s
            + doppler(in, u"，CDFI其上未见血流信号，"_s, u"，"_s);
    if (has(in, u"玻璃体脓肿"_s))
        vitreous += u"玻璃体内见团块状/絮状中低回声，边界不清，内部回声不均"_s
            + doppler(in, u"，CDFI其内未见明显血流信号，周边见少许血流信号，"_s, u"，"_s);
    if (vitreous.isEmpty())
        vitreous = u"玻璃体透声好，"_s;

    RuleText retina;
    if (has(in, u"完全性视网膜脱离"_s))
        retina += u"玻璃体内见条带状强回声呈V形，尖端与视盘相连，两端与周边球壁相连，后运动不明显"_s
            + doppler(in, u"，CDFI带状回声上见与视网膜中央动静脉相延续的血流信号，"_s, u"，"_s);
    else if (has(in, u"部分性视网膜脱离"_s))
        retina += u"玻璃体内见一条带状强回声，一端与视盘相连，另一端与周边球壁相连，凹面向前，后运动不明显"_s
            + doppler(in, u"，CDFI带状回声上见与视网膜中央动静脉相延续的血流信号，"_s, u"，"_s);
    if (has(in, u"脉络膜脱离"_s))
        retina += u"眼球周边部见数个弧形/半球形条带状强回声凸向玻璃体，与视盘不相连，其下为无回声区"_s
            + doppler(in, u"，CDFI带状回声上见较丰富血流信号，呈低速动脉频谱，"_s, u"，"_s);

    RuleText mass;
    if (has(in, u"视网膜母细胞瘤"_s))
        mass += u"眼球后部见一自球壁向玻璃体隆起的不规则实性团块，大小mmXmmXmm，内部回声不均，内见斑块状强回声伴声影"_s
            + doppler(in, u"，CDFI团块内见与视网膜中央动静脉相延续的血流信号，"_s, u"，"_s);
    if (has(in, u"脉络膜黑色素瘤"_s))
        mass += u"球壁见一蘑菇状/半球形实性团块突向玻璃体，大小mmXmmXmm，边界清晰，前部回声强，向后渐减低呈挖空征，可见脉络膜凹陷"_s
            + doppler(in, u"，CDFI团块内见丰富血流信号，呈高速低阻动脉频谱，"_s, u"，"_s);

    // A detached retina lies in the vitreous: the vitreous is clear only
    // around it.
    if (vitreous == u"玻璃体透声好，"_s && !retina.isEmpty() && retina.text().startsWith(u"玻璃体内见"_s)) {
        vitreous.clear();
        retina += u"余玻璃体透声好，"_s;
    }

    // A mass or a detachment of the choroid raises the wall: it is smooth,
    // and without flow, only elsewhere.
    const bool wallLesion = !mass.isEmpty() || has(in, u"脉络膜脱离"_s);
    const QString wall = wallLesion ? u"病变以外眼球壁光滑，层次清晰，"_s : u"眼球壁光滑，层次清晰，"_s;
    const QString wallFlow = wallLesion ? u"CDFI余眼球壁未见异常血流信号，视网膜中央动静脉可见。"_s
                                        : u"CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s;
    const RuleText text = sideWord(in, 1) + u"眼轴长mm，晶状体厚mm，"_s
        + u"眼球大小形态正常，"_s + wall + lens + vitreous + retina + mass
        + u"球后组织及视神经显示清晰，"_s
        + (in.colourReport ? wallFlow : QString());
    Description d = finish(text, true);
    d.ownDoppler = true;
    return d;
}

Conclusion concludeEye(const RuleInput& in)
{
    QStringList p;
    if (has(in, u"视网膜母细胞瘤"_s))
        p << u"球内实性占位（视网膜母细胞瘤可能）"_s;
    if (has(in, u"脉络膜黑色素瘤"_s))
        p << u"球内实性占位（脉络膜黑色素瘤可能）"_s;
    if (has(in, u"完全性视网膜脱离"_s))
        p << u"完全性视网膜脱离"_s;
    else if (has(in, u"部分性视网膜脱离"_s))
        p << u"部分性视网膜脱离"_s;
    if (has(in, u"脉络膜脱离"_s))
        p << u"脉络膜脱离"_s;
    if (has(in, u"玻璃体脓肿"_s))
        p << u"玻璃体内异常回声（玻璃体脓肿可能）"_s;
    if (has(in, u"玻璃体出血"_s))
        p << u"玻璃体混浊（玻璃体出血可能）"_s;
    if (has(in, u"玻璃体机化膜"_s))
        p << u"玻璃体机化膜形成"_s;
    if (has(in, u"玻璃体完全后脱离"_s))
        p << u"玻璃体完全后脱离"_s;
    else if (has(in, u"玻璃体部分后脱离"_s))
        p << u"玻璃体部分后脱离"_s;
    if (has(in, u"晶状体完全脱位"_s))
        p << u"晶状体完全脱位"_s;
    else if (has(in, u"晶状体半脱位"_s))
        p << u"晶状体半脱位"_s;
    if (has(in, u"白内障"_s))
        p << u"白内障"_s;
    if (p.isEmpty())
        return {};
    const bool tumour = anyPicked(in, {u"视网膜母细胞瘤"_s, u"脉络膜黑色素瘤"_s});
    return conclusionOf(withAdvice(sideWord(in, 1) + u"眼"_s + joinPhrases(p, u"伴"_s),
                                   tumour ? u"建议眼眶增强MRI进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- breasts

namespace {
// Entries 4 to 13 of a breast list carry the side in their name.
QString breastSide(const RuleInput& in)
{
    return in.picks.region() == 5 ? u"右"_s : u"左"_s;
}

bool hasSided(const RuleInput& in, const QString& rest)
{
    return has(in, breastSide(in) + rest);
}
} // namespace

Description describeBreast(const RuleInput& in)
{
    // Slots: shape, layers, Cooper's ligaments, glandular layer, ducts,
    // lesions. The caller writes "右侧"/"左侧" in front.
    QString shape = u"乳房形态正常，"_s;
    QString layers = u"结构层次清晰，"_s;
    QString cooper = u"Cooper氏韧带走行正常，"_s;
    const QString normalGland = u"腺体回声规整，"_s;
    RuleText gland = normalGland;
    QString ducts = u"乳头下导管不宽，"_s;
    RuleText lesions;

    // The hyperplasia group describes the glandular layer once, the most
    // telling type last so that it stands.
    if (has(in, u"乳腺小叶增生"_s))
        gland = u"腺体层增厚，回声增粗增强，分布不均，呈斑片状/条索状，"_s;
    if (has(in, u"纤维腺病型增生"_s))
        gland = u"腺体层增厚，回声增强，内见多个散在斑片状低回声区，边界不清，"_s;
    if (has(in, u"硬化腺病型增生"_s))
        gland = u"腺体层增厚，结构紊乱，点钟方向距乳头mm处见局灶性低回声区，大小mmXmm，形态欠规则，边界欠清，后方回声轻度衰减"_s
            + doppler(in, u"，CDFI其内未见明显血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺囊性增生"_s)) {
        if (gland == normalGland)
            gland = u"腺体层增厚，回声增粗不均，"_s;
        lesions += u"腺体内见多个大小不等的无回声区，较大的位于点钟方向距乳头mm处，大小mmXmm，壁薄光滑，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺实性结节"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一低回声结节，大小mmXmm，形态规则/欠规则，边界清/欠清，内部回声均匀/不均匀"_s
            + doppler(in, u"，CDFI结节内未见/可见少许血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺炎"_s)) {
        shape = u"乳房局部肿胀，"_s;
        layers = u"皮下脂肪层增厚，回声增强，"_s;
        lesions += u"点钟方向距乳头mm处腺体内见片状低回声区，范围mmXmm，边界模糊，内部回声不均，局部压痛明显"_s
            + doppler(in, u"，CDFI病灶内及周边血流信号增多，"_s, u"，"_s);
    }
    if (hasSided(in, u"浆细胞乳腺炎"_s)) {
        ducts = u"乳晕区导管扩张，内径mm，管腔内见细密点状回声，"_s;
        lesions += u"乳晕周围点钟方向见不规则低回声区，范围mmXmm，边界不清，内部回声不均"_s
            + doppler(in, u"，CDFI病灶周边见较丰富血流信号，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺脓肿"_s)) {
        shape = u"乳房局部肿胀，"_s;
        lesions += u"点钟方向距乳头mm处腺体内见一不规则无回声/混合回声区，大小mmXmmXmm，壁厚毛糙，内见细密点状回声，加压可见流动，后方回声增强"_s
            + doppler(in, u"，CDFI脓肿壁上见较丰富血流信号，内部未见血流信号，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺囊肿"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一类圆形无回声区，大小mmXmm，壁薄光滑，内透声好，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺积乳囊肿"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一类圆形无回声/混合回声区，大小mmXmm，边界清晰，内见细密点状回声/脂液分层"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺纤维腺瘤"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一椭圆形低回声团块，大小mmXmm，边界清晰，有包膜，内部回声均匀，长轴与皮肤平行，后方回声无明显改变/轻度增强"_s
            + doppler(in, u"，CDFI团块内见少许条状血流信号，"_s, u"，"_s);
    if (hasSided(in, u"乳腺癌"_s)) {
        cooper = u"Cooper氏韧带局部连续性中断，"_s;
        lesions += u"点钟方向距乳头mm处腺体内见一形态不规则低回声团块，大小mmXmmXmm，纵横比>1，边缘呈毛刺状/蟹足样，无包膜，内见簇状微小钙化，后方回声衰减"_s
            + doppler(in, u"，CDFI团块内见较丰富穿支血流信号，PW呈高阻动脉频谱，RI=，"_s, u"，"_s);
    }
    if (hasSided(in, u"乳腺淋巴瘤"_s))
        lesions += u"点钟方向距乳头mm处腺体内见一类圆形/分叶状极低回声团块，大小mmXmmXmm，边界清晰，内部回声均匀，后方回声增强"_s
            + doppler(in, u"，CDFI团块内见丰富血流信号，"_s, u"，"_s);
    // The sclerosing type is itself a focal lesion of the gland.
    if (lesions.isEmpty() && !has(in, u"硬化腺病型增生"_s))
        lesions = u"未见明确囊、实性占位。"_s;

    return finish(shape + layers + cooper + gland + ducts + lesions, true);
}

Conclusion concludeBreast(const RuleInput& in)
{
    QStringList p;
    // Only one phrase of the hyperplasia group, the most specific type.
    if (has(in, u"硬化腺病型增生"_s))
        p << u"乳腺增生（硬化性腺病可能）"_s;
    else if (has(in, u"纤维腺病型增生"_s))
        p << u"乳腺增生（纤维腺病可能）"_s;
    else if (has(in, u"乳腺小叶增生"_s))
        p << u"乳腺小叶增生"_s;
    if (hasSided(in, u"乳腺癌"_s))
        p << u"乳腺实性占位（乳腺Ca可能）"_s;
    if (hasSided(in, u"乳腺淋巴瘤"_s))
        p << u"乳腺实性占位（乳腺淋巴瘤可能）"_s;
    if (hasSided(in, u"乳腺纤维腺瘤"_s))
        p << u"乳腺实性占位（乳腺纤维腺瘤可能）"_s;
    if (hasSided(in, u"乳腺实性结节"_s))
        p << u"乳腺实性结节"_s;
    if (hasSided(in, u"乳腺囊性增生"_s))
        p << u"乳腺囊性增生"_s;
    if (hasSided(in, u"乳腺囊肿"_s))
        p << u"乳腺囊肿"_s;
    if (hasSided(in, u"乳腺积乳囊肿"_s))
        p << u"乳腺囊性占位（积乳囊肿可能）"_s;
    if (hasSided(in, u"乳腺脓肿"_s))
        p << u"乳腺混合回声病灶（乳腺脓肿可能）"_s;
    if (hasSided(in, u"乳腺炎"_s))
        p << u"乳腺炎"_s;
    if (hasSided(in, u"浆细胞乳腺炎"_s))
        p << u"乳晕区低回声病灶（浆细胞性乳腺炎可能）"_s;
    // Every breast finding is graded once for the breast, at the end of the
    // chain; a suspected malignancy, and a sclerosing adenosis that imitates
    // one, ask for a biopsy.
    const bool suspicious = hasSided(in, u"乳腺癌"_s) || hasSided(in, u"乳腺淋巴瘤"_s) || has(in, u"硬化腺病型增生"_s);
    QString advice;
    if (!p.isEmpty())
        advice = u"BI-RADS  类"_s;
    if (suspicious)
        advice += u"，建议超声引导下穿刺活检进一步检查"_s;
    return conclusionOf(withAdvice(joinPhrases(p, u"伴"_s), advice));
}

// ---------------------------------------------------------------- heart

Description describeHeart(const RuleInput& in)
{
    Description d;
    if (!has(in, u"心脏疾病通用模板"_s))
        return d;
    const QString br = u"\r\n    "_s;
    d.text = u"心脏超声检查："_s + br
        + u"二维测量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，右心室流出道内径mm，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，主动脉根部内径mm，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。"_s;
    if (in.colourReport)
        d.text += br
            + u"频谱多普勒：二尖瓣E峰最大流速cm/s，二尖瓣A峰最大流速cm/s，三尖瓣最大流速cm/s，主动脉根部最大流速cm/s，主肺动脉最大流速cm/s。"_s
            + br
            + u"彩色多普勒：二尖瓣反流，三尖瓣反流，主动脉瓣反流，肺动脉瓣反流，心房水平分流，心室水平分流，大动脉水平分流。"_s;
    d.text += br
        + u"二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，形态正常，主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放活动正常，关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。"_s;
    d.ownDoppler = true;
    return d;
}

Conclusion concludeHeart(const RuleInput& in)
{
    if (!has(in, u"心脏疾病通用模板"_s))
        return {};
    // The template describes a normal heart with blanks for its measurements:
    // its impression says so, with the ejection fraction to fill in. Under
    // "B超报告" no flow was examined.
    return conclusionOf(in.colourReport ? u"心脏结构及血流未见明显异常，左室收缩功能正常（左室射血分数%）。"_s
                                        : u"心脏结构未见明显异常，左室收缩功能正常（左室射血分数%）。"_s);
}

} // namespace report::rules
