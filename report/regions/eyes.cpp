// The eyes: one list and one rule for both sides; the side word comes with
// the call. The pair carries its own Doppler statement, normal or not.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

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
    const RuleText text = sideWord(in, region::RightEye) + u"眼轴长mm，晶状体厚mm，"_s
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
    return conclusionOf(withAdvice(sideWord(in, region::RightEye) + u"眼"_s + joinPhrases(p, u"伴"_s),
                                   tumour ? u"建议眼眶增强MRI进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- normal texts

QString eyeDoppler(bool colour)
{
    return colour ? u"，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s : u"。"_s;
}

QString normal(int regionNumber, NormalCase variant, bool colour)
{
    const bool both = variant == NormalCase::BothNormal;
    const bool beside = variant == NormalCase::BesideAbnormalTwin;
    const QString side = sideWordOf(regionNumber);
    const QString tail = u"晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s + eyeDoppler(colour);
    if (both)
        return u"双眼大小形态及结构正常，层次清晰，"_s + tail;
    if (beside)
        return side + u"眼大小形态及结构正常，层次清晰，"_s + tail;
    return side + u"眼大小形态及结构正常，"_s + side + u"眼层次清晰，"_s + tail;
}

QString normalName(int regionNumber, NormalCase variant)
{
    const bool both = variant == NormalCase::BothNormal;
    const QString side = sideWordOf(regionNumber);
    return both ? u"双眼"_s : side + u"眼"_s;
}

// ---------------------------------------------------------------- place in the report

const PairRule kEyes{region::RightEye, region::LeftEye, SideWord::InRule, false, false};

// The eyes carry their own Doppler statement, normal or not.
void eyesFindings(FindingsDraft& d)
{
    if (!d.v.ticked(region::RightEye) && !d.v.ticked(region::LeftEye))
        return;
    d.write(d.pairText(kEyes));
    d.dopplerDone = true;
}

} // namespace

const RegionFile& eyes()
{
    static const RegionFile file = [] {
        RegionFile f;
        // Both sides share the list.
        const QList<QString> list = {
            u"白内障"_s, u"晶状体半脱位"_s, u"晶状体完全脱位"_s, u"玻璃体出血"_s, u"玻璃体机化膜"_s, u"玻璃体部分后脱离"_s, u"玻璃体完全后脱离"_s,
            u"玻璃体脓肿"_s, u"部分性视网膜脱离"_s, u"完全性视网膜脱离"_s, u"脉络膜脱离"_s, u"视网膜母细胞瘤"_s, u"脉络膜黑色素瘤"_s,
        };
        RegionDefinition right;
        right.number = region::RightEye;
        right.name = u"右眼"_s;
        right.diseases = list;
        right.twin = region::LeftEye;
        right.rulesTakeSide = true;
        right.rules = {describeEye, concludeEye};
        right.normal = normal;
        right.normalName = normalName;
        f.regions.append(right);
        RegionDefinition left = right;
        left.number = region::LeftEye;
        left.name = u"左眼"_s;
        left.twin = region::RightEye;
        f.regions.append(left);
        f.parts.append({30, 0, &kEyes, DopplerCount::Counts, NoteRule::None, eyesFindings});
        return f;
    }();
    return file;
}

} // namespace report::regions
