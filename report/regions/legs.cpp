// The leg vessels: arteries, then veins, one paragraph per side; a normal side
// is stated in full, also in the impression.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/regions/sentence_table.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

// Arterial findings, then venous ones; each sentence follows the side word
// and "侧" of its paragraph.
const SentenceEntry kLegArteries[] = {
    {u"动脉硬化闭塞症",
     u"下肢动脉管壁增厚毛糙，内中膜厚mm，股总/股浅/腘动脉管壁见多个强回声/低回声斑块，较大的mmXmm，管腔狭窄约%/闭塞",
     u"，CDFI狭窄处血流束变细，呈五彩镶嵌，峰值流速cm/s，远端动脉呈单相低速低阻频谱/闭塞段无血流信号。",
     u"动脉硬化闭塞症"},
    {u"闭塞性脉管炎",
     u"胫前/胫后/足背动脉管壁节段性不均匀增厚，内膜毛糙，管腔节段性狭窄/闭塞，病变段与正常段分界清楚，近端股腘动脉未见明显异常",
     u"，CDFI病变段血流信号变细/中断，周围可见侧支血流，远端动脉呈单相低速频谱。",
     u"动脉节段性狭窄/闭塞（闭塞性脉管炎可能）"},
    {u"急性动脉栓塞",
     u"股/腘动脉管腔内见低/中等回声充填，长约mm，栓塞近端管腔内见栓子头端漂动",
     u"，CDFI栓塞段管腔内无血流信号，远端动脉血流信号微弱或消失。", u"股/腘动脉闭塞（栓塞可能）"},
    {u"真性动脉瘤",
     u"股/腘动脉局限性梭形/囊状扩张，最大内径mm，长约mm，为近端正常管径的1.5倍以上，瘤壁完整，附壁见低回声血栓，厚mm",
     u"，CDFI瘤腔内见涡流信号。", u"股/腘动脉真性动脉瘤"},
    {u"假性动脉瘤",
     u"股动脉旁见一无回声区，大小mmXmm，内见云雾状回声，与动脉间见一破口（瘤颈），宽mm",
     u"，CDFI瘤腔内见红蓝相间的涡流信号，破口处探及双期往返血流频谱。", u"股动脉假性动脉瘤",
     u"股动脉旁无回声区（假性动脉瘤可能）"},
    {u"夹层动脉瘤",
     u"股动脉管腔内见一条带状内膜片回声，随心动周期摆动，将管腔分为真假两腔",
     u"，CDFI真腔内血流速度快，假腔内血流缓慢/无血流信号。", u"股动脉夹层"},
    {u"动静脉瘘",
     u"股动静脉间见一异常通道，宽mm，瘘口近端静脉扩张",
     u"，CDFI瘘口处见高速湍流信号，PW呈高速低阻动脉频谱，静脉内探及动脉样搏动性频谱。", u"股动静脉瘘",
     u"股动静脉间异常通道（动静脉瘘可能）"},
};

const SentenceEntry kLegVeins[] = {
    {u"深静脉瓣功能不全",
     u"股总、股浅、腘静脉内径增宽，股总静脉内径mm，深静脉瓣膜增厚/关闭不全",
     u"，CDFI瓦氏试验/远端肢体挤压试验时深静脉内探及反流信号，反流持续时间s。", u"深静脉瓣功能不全",
     u"深静脉增宽（瓣膜功能不全待排）"},
    {u"穿静脉瓣功能不全",
     u"小腿内侧穿静脉增宽，内径mm",
     u"，CDFI挤压远端肢体后穿静脉内探及由深向浅的反流信号，反流持续时间s。", u"穿静脉瓣功能不全",
     u"穿静脉增宽（穿静脉瓣功能不全待排）"},
    {u"浅静脉瓣功能不全",
     u"大隐静脉/小隐静脉迂曲扩张，内径mm，隐股/隐腘静脉瓣关闭不全",
     u"，CDFI瓦氏试验时大隐/小隐静脉内探及反流信号，反流持续时间s。", u"大隐/小隐静脉曲张伴浅静脉瓣功能不全",
     u"大隐/小隐静脉曲张（浅静脉瓣功能不全待排）"},
    {u"深静脉血栓形成",
     u"股总/股浅/腘/小腿肌间静脉增宽，管腔内见低/中等回声充填，探头加压后管腔不能被压瘪",
     u"，CDFI血栓段管腔内血流信号充盈缺损/消失，远端挤压试验血流增强不明显。", u"深静脉血栓形成"},
    {u"血栓性静脉炎",
     u"大隐静脉/浅静脉增粗，管壁增厚，管腔内见低回声充填，探头加压管腔不能被压瘪，周围软组织回声增强",
     u"，CDFI管腔内无血流信号，周围软组织内血流信号增多。", u"血栓性浅静脉炎"},
};

// A paragraph of the picked findings, or the normal statement of that vessel
// system when none is picked.
// Atherosclerotic plaques of the femoral and popliteal arteries and a
// thromboangiitis that spares them exclude each other: the more extensive
// atherosclerosis stands.
bool legPicked(const RuleInput& in, const SentenceEntry& e)
{
    const QString name = str(e.name);
    if (name == u"闭塞性脉管炎"_s && has(in, u"动脉硬化闭塞症"_s))
        return false;
    return has(in, name);
}

template <std::size_t N>
RuleText legParagraph(const RuleInput& in, const QString& side, const SentenceEntry (&entries)[N],
                     const QString& normal)
{
    RuleText body;
    for (const SentenceEntry& e : entries)
        if (legPicked(in, e))
            body += str(e.finding) + doppler(in, str(e.colour), u"。"_s);
    if (body.isEmpty())
        body = normal;
    // "右下肢动脉", but "右侧股总…"
    const bool limb = body.text().startsWith(u"下肢"_s);
    return u"    "_s + side + (limb ? QString() : u"侧"_s) + body;
}

Description describeLeg(const RuleInput& in)
{
    // Under "B超报告" the normal statements and the disease texts alike say
    // only what grey scale and compression show.
    const QString side = sideWord(in, region::RightLeg);
    const RuleText arteries = legParagraph(
        in, side, kLegArteries,
        u"股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好"_s
            + (in.colourReport ? u"，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。"_s : u"。"_s));
    const RuleText veins = legParagraph(
        in, side, kLegVeins,
        u"股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪"_s
            + (in.colourReport ? u"，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s : u"。"_s));
    Description d = finish(arteries + u"\r\n"_s + veins, false);
    d.ownDoppler = true;
    return d;
}

Conclusion concludeLeg(const RuleInput& in)
{
    const QString prefix = sideWord(in, region::RightLeg) + u"下肢"_s;
    // A named artery takes "侧": "右侧股动脉假性动脉瘤".
    const QString arteryPrefix = sideWord(in, region::RightLeg) + u"侧"_s;
    QStringList p;
    bool dopplerAdvised = false;
    for (const SentenceEntry& e : kLegArteries)
        if (legPicked(in, e)) {
            const QString phrase = impressionOf(in, e, dopplerAdvised);
            p << (phrase.startsWith(u'股') ? arteryPrefix : prefix) + phrase;
        }
    for (const SentenceEntry& e : kLegVeins)
        if (legPicked(in, e))
            p << prefix + impressionOf(in, e, dopplerAdvised);
    return conclusionOf(withAdvice(joinPhrases(p, u"，"_s), dopplerAdvised ? dopplerAdvice() : QString()));
}

// ---------------------------------------------------------------- normal texts

// Under "B超报告" only the grey-scale sentences: a grey-scale report claims
// no flow findings.
QString legNormal(const QString& side, bool colour)
{
    const QString indent = u"    "_s;
    return indent + side
        + u"侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，"
                         u"内膜连续性完整光滑，血管腔内透声好"_s
        + (colour ? u"，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。"_s : u"。"_s)
        + u"\r\n"_s + indent + side
        + u"侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示"
                         u"清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪"_s
        + (colour ? u"，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s : u"。"_s);
}

QString normal(int regionNumber, NormalCase variant, bool colour)
{
    const bool both = variant == NormalCase::BothNormal;
    const QString side = sideWordOf(regionNumber);
    return legNormal(both ? u"双"_s : side, colour);
}

QString normalSentence(int regionNumber, NormalCase variant)
{
    return (variant == NormalCase::BothNormal ? u"双"_s : sideWordOf(regionNumber))
        + u"下肢血管扫查未见明显异常声像。"_s;
}

// ---------------------------------------------------------------- place in the report

const PairRule kLegs{region::RightLeg, region::LeftLeg, SideWord::InRule, false, true};

// The legs are a paragraph of their own.
void legsFindings(FindingsDraft& d)
{
    const QString text = d.pairText(kLegs);
    if (text.isEmpty())
        return;
    if (!d.maternal.isEmpty())
        d.maternal += kLineBreak;
    d.maternal += text;
}

} // namespace

const RegionFile& legs()
{
    static const RegionFile file = [] {
        RegionFile f;
        // Both sides share the list.
        const QList<QString> list = {
            u"动脉硬化闭塞症"_s, u"闭塞性脉管炎"_s, u"急性动脉栓塞"_s, u"真性动脉瘤"_s, u"假性动脉瘤"_s, u"夹层动脉瘤"_s, u"动静脉瘘"_s, u"深静脉瓣功能不全"_s,
            u"穿静脉瓣功能不全"_s, u"浅静脉瓣功能不全"_s, u"深静脉血栓形成"_s, u"血栓性静脉炎"_s,
        };
        RegionDefinition right;
        right.number = region::RightLeg;
        right.name = u"右腿血管"_s;
        right.diseases = list;
        right.twin = region::LeftLeg;
        right.rulesTakeSide = true;
        right.rules = {describeLeg, concludeLeg};
        right.normal = normal;
        right.normalSentence = normalSentence;
        f.regions.append(right);
        RegionDefinition left = right;
        left.number = region::LeftLeg;
        left.name = u"左腿血管"_s;
        left.twin = region::RightLeg;
        f.regions.append(left);
        f.parts.append({240, 0, &kLegs, DopplerCount::Counts, NoteRule::None, legsFindings});
        return f;
    }();
    return file;
}

} // namespace report::regions
