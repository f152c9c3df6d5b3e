// Body surface and the leg vessels.

#include "report/region_rules_by_anatomy.h"

namespace report::rules {

namespace {
using namespace Qt::StringLiterals;

struct SentenceEntry {
    const char16_t* name;       // list name
    const char16_t* finding;    // the sentence up to its Doppler clause
    const char16_t* colour;     // the Doppler clause under "彩超报告" ("。" otherwise)
    const char16_t* impression; // the impression phrase
    // The impression phrase under "B超报告" when only flow proves the
    // diagnosis: what grey scale shows, the diagnosis as a suspicion.
    const char16_t* greyScale = nullptr;
};

QString str(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Body-surface findings in list order; each is one complete sentence.
// Sites the sonographer names by hand are given as alternatives or as a
// blank before "部"/"侧".
const SentenceEntry kSurface[] = {
    {u"淋巴结反应性增生",
     u"颈部/腋窝/腹股沟区探及数个淋巴结回声，呈椭圆形低回声，较大的mmXmm，长短径比>2，边界清晰，皮质均匀增厚，淋巴门结构清晰",
     u"，CDFI淋巴门处见树枝状血流信号。", u"颈部/腋窝/腹股沟区淋巴结可见（反应性增生可能）"},
    {u"急性淋巴结炎",
     u"颈部/腋窝/腹股沟区探及数个肿大淋巴结，较大的mmXmm，呈椭圆形，皮质增厚回声减低，淋巴门结构存在，周围软组织回声增强",
     u"，CDFI淋巴结内血流信号明显增多，呈门型分布。", u"淋巴结肿大（急性淋巴结炎可能）"},
    {u"慢性淋巴结增生",
     u"颈部/腋窝/腹股沟区探及数个淋巴结回声，较大的mmXmm，呈椭圆形，边界清晰，皮质稍厚，淋巴门结构清晰",
     u"，CDFI淋巴门处见少许血流信号。", u"淋巴结增生（慢性淋巴结炎可能）"},
    {u"淋巴结结核",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，部分相互融合，较大的mmXmm，内部回声不均，可见液化无回声区及点状强回声，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号稀少，呈边缘型分布。", u"淋巴结肿大（淋巴结结核可能）"},
    {u"霍奇金氏病",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，较大的mmXmm，呈类圆形，长短径比<2，内部呈均匀极低回声，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号丰富，呈门型/混合型分布。", u"淋巴结肿大（霍奇金淋巴瘤可能）"},
    {u"非霍奇金淋巴瘤",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，较大的mmXmm，呈类圆形，长短径比<2，内部呈极低回声，可见网格状回声，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号丰富，呈门型/混合型分布。", u"淋巴结肿大（非霍奇金淋巴瘤可能）"},
    {u"淋巴结转移癌",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，较大的mmXmm，呈类圆形，长短径比<2，边界不清，内部回声不均，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号丰富，呈周边型/混合型分布。", u"淋巴结肿大（淋巴结转移癌可能）"},
    {u"膝关节病变",
     u"侧膝关节滑膜增厚，厚mm，关节腔内见无回声区，深mm，关节软骨面毛糙，厚度不均，关节边缘见骨赘形成",
     u"，CDFI增厚滑膜内见点条状血流信号。", u"侧膝关节滑膜增厚伴关节腔积液（退行性骨关节病可能）"},
    {u"髌上囊积液",
     u"侧髌上囊内见无回声区，范围mmXmm，透声好/欠佳，囊壁光滑",
     u"，CDFI其内未见血流信号。", u"侧髌上囊积液"},
    {u"腘窝囊肿",
     u"侧腘窝内侧见一无回声区，大小mmXmmXmm，边界清晰，壁薄光滑，透声好，颈部与关节腔相通",
     u"，CDFI其内未见血流信号。", u"侧腘窝囊肿"},
    {u"滑膜/腱鞘囊肿",
     u"部关节/腱鞘旁见一类圆形无回声区，大小mmXmm，边界清晰，壁薄光滑，内透声好",
     u"，CDFI其内未见血流信号。", u"部囊性占位（滑膜/腱鞘囊肿可能）"},
    {u"软组织脂肪瘤",
     u"部皮下脂肪层内见一椭圆形稍高/等回声团块，大小mmXmmXmm，边界清晰，有包膜，内见条索状高回声，长轴与皮肤平行，探头加压可变形",
     u"，CDFI其内未见明显血流信号。", u"部皮下实性占位（脂肪瘤可能）"},
    {u"软组织血管瘤",
     u"部皮下软组织内见一不规则混合回声区，大小mmXmmXmm，边界欠清，内见多个管状/蜂窝状无回声区，探头加压可变形",
     u"，CDFI其内见丰富低速静脉血流信号。", u"部软组织混合回声病灶（血管瘤可能）"},
    {u"软组织纤维瘤",
     u"部皮下软组织内见一类圆形低回声团块，大小mmXmmXmm，边界清晰，内部回声均匀",
     u"，CDFI其内见少许血流信号。", u"部软组织实性占位（纤维瘤可能）"},
    {u"弹力纤维瘤",
     u"侧肩胛下角区胸壁与前锯肌/背阔肌之间见一梭形不均质团块，大小mmXmmXmm，边界欠清，内见条索状高低回声相间排列",
     u"，CDFI其内未见明显血流信号。", u"侧肩胛下区实性占位（弹力纤维瘤可能）"},
    {u"神经纤维瘤",
     u"部皮下软组织内见一梭形低回声团块，大小mmXmmXmm，边界清晰，两端与神经干相连，内部回声均匀",
     u"，CDFI其内见少许血流信号。", u"部实性占位（神经纤维瘤可能）"},
    {u"神经鞘瘤",
     u"部软组织内见一椭圆形低回声团块，大小mmXmmXmm，边界清晰，有包膜，一端/两端见神经干出入，内部回声欠均，可见小囊变区",
     u"，CDFI其内见较丰富血流信号。", u"部实性占位（神经鞘瘤可能）"},
    {u"皮脂腺囊肿",
     u"部皮肤层及皮下见一类圆形低回声区，大小mmXmm，边界清晰，内见细密点状回声，与皮肤层相连",
     u"，CDFI其内未见血流信号。", u"部皮下囊性占位（皮脂腺囊肿可能）"},
    {u"表皮样囊肿",
     u"部皮下见一类圆形低回声团块，大小mmXmm，边界清晰，壁光滑，内呈洋葱皮样/同心圆样回声，后方回声增强",
     u"，CDFI其内未见血流信号。", u"部皮下囊性占位（表皮样囊肿可能）"},
    {u"假性动脉瘤",
     u"部动脉旁见一无回声区，大小mmXmm，内见云雾状回声，与动脉间见一破口（瘤颈），宽mm",
     u"，CDFI瘤腔内见红蓝相间的涡流信号，破口处探及双期往返血流频谱。", u"部假性动脉瘤",
     u"部动脉旁无回声区（假性动脉瘤可能）"},
    {u"蜂窝组织炎",
     u"部皮下软组织增厚，回声增强，层次模糊，其内见网格状/鹅卵石样无回声带",
     u"，CDFI其内血流信号增多。", u"部蜂窝组织炎可能"},
    {u"软组织脓肿",
     u"部软组织内见一不规则无回声/混合回声区，大小mmXmmXmm，壁厚不光整，内见细密点状回声，加压可见流动",
     u"，CDFI周边血流信号丰富，内部未见血流信号。", u"部软组织脓肿可能"},
    {u"软组织血肿",
     u"部软组织内见一不规则无回声/混合回声区，大小mmXmmXmm，边界尚清，内见絮状/条索状回声",
     u"，CDFI其内未见血流信号。", u"部软组织血肿"},
    {u"软组织淋巴水肿",
     u"部皮下软组织弥漫性增厚，厚mm，回声增强，内见网格状/条索状无回声带",
     u"，CDFI其内未见明显异常血流信号。", u"部软组织淋巴水肿"},
    {u"男性乳腺增生",
     u"侧乳晕后方见扇形/盘状低回声腺体组织，范围mmXmm，厚mm，边界清晰",
     u"，CDFI其内见少许血流信号。", u"侧男性乳腺增生"},
    {u"女童乳腺发育",
     u"侧乳晕后方见盘状低回声腺体组织，范围mmXmm，厚mm，边界清晰，内见细小导管样结构",
     u"，CDFI其内见少许血流信号。", u"侧乳房早发育可能"},
    {u"腹股沟斜疝",
     u"侧腹股沟区见一包块，大小mmXmm，内容物为肠管/网膜，经腹股沟管内环突出，位于腹壁下动脉外侧，增加腹压时包块增大，平卧可回纳",
     u"，CDFI疝内容物内可见血流信号。", u"侧腹股沟斜疝"},
    {u"腹股沟直疝",
     u"侧腹股沟区见一包块，大小mmXmm，内容物为肠管/网膜，经直疝三角突出，位于腹壁下动脉内侧，增加腹压时包块增大，平卧可回纳",
     u"，CDFI疝内容物内可见血流信号。", u"侧腹股沟直疝"},
    {u"股疝",
     u"侧股静脉内侧见一包块，大小mmXmm，内容物为肠管/网膜，经股环突出，位于腹股沟韧带下方，增加腹压时包块增大",
     u"，CDFI疝内容物内可见血流信号。", u"侧股疝"},
};
} // namespace

// ---------------------------------------------------------------- body surface

namespace {
// Both lymphomas picked: grey scale does not tell one from the other, so
// the nodes are described once, as the Hodgkin entry does, and the
// impression names a lymphoma.
bool bothLymphomas(const RuleInput& in)
{
    return has(in, u"霍奇金氏病"_s) && has(in, u"非霍奇金淋巴瘤"_s);
}

// The picked surface findings, the second lymphoma left to the first.
template <typename F>
void forEachPicked(const RuleInput& in, F f)
{
    for (const SentenceEntry& e : kSurface) {
        const QString name = str(e.name);
        if (has(in, name) && !(name == u"非霍奇金淋巴瘤"_s && bothLymphomas(in)))
            f(e);
    }
}

// Under "B超报告" a finding proved only by flow is concluded by what grey
// scale shows, and colour Doppler is recommended at the end of the chain.
QString impressionOf(const RuleInput& in, const SentenceEntry& e, bool& dopplerAdvised)
{
    if (!in.colourReport && e.greyScale) {
        dopplerAdvised = true;
        return str(e.greyScale);
    }
    return str(e.impression);
}

const QString kDopplerAdvice = u"建议彩色多普勒超声检查"_s;
} // namespace

Description describeBodySurface(const RuleInput& in)
{
    RuleText text;
    forEachPicked(in, [&](const SentenceEntry& e) { text += str(e.finding) + doppler(in, str(e.colour), u"。"_s); });
    return finish(text, false);
}

Conclusion concludeBodySurface(const RuleInput& in)
{
    QStringList p;
    bool dopplerAdvised = false;
    forEachPicked(in, [&](const SentenceEntry& e) {
        if (str(e.name) == u"霍奇金氏病"_s && bothLymphomas(in))
            p << u"淋巴结肿大（淋巴瘤可能）"_s;
        else
            p << impressionOf(in, e, dopplerAdvised);
    });
    const bool malignant = anyPicked(in, {u"霍奇金氏病"_s, u"非霍奇金淋巴瘤"_s, u"淋巴结转移癌"_s});
    QStringList advice;
    if (malignant)
        advice << u"建议超声引导下穿刺活检进一步检查"_s;
    if (dopplerAdvised)
        advice << kDopplerAdvice;
    return conclusionOf(withAdvice(joinPhrases(p, u"，"_s), advice.join(u"，"_s)));
}

// ---------------------------------------------------------------- legs

namespace {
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
} // namespace

Description describeLeg(const RuleInput& in)
{
    // Under "B超报告" the normal statements and the disease texts alike say
    // only what grey scale and compression show.
    const QString side = sideWord(in, 30);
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
    const QString prefix = sideWord(in, 30) + u"下肢"_s;
    // A named artery takes "侧": "右侧股动脉假性动脉瘤".
    const QString arteryPrefix = sideWord(in, 30) + u"侧"_s;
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
    return conclusionOf(withAdvice(joinPhrases(p, u"，"_s), dopplerAdvised ? kDopplerAdvice : QString()));
}

} // namespace report::rules
