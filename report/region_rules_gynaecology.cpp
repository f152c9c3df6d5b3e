// Uterus and adnexa.

#include "report/region_rules_by_anatomy.h"

namespace report::rules {

namespace {
using namespace Qt::StringLiterals;

const QString kEffusionLine = u"子宫直肠窝积液。"_s;
} // namespace

// ---------------------------------------------------------------- uterus

QString uterineMalformation(const RuleInput& in)
{
    for (const QString& name : {u"双子宫"_s, u"纵隔子宫"_s, u"双角子宫"_s}) {
        if (has(in, name))
            return name;
    }
    return {};
}

Description describeUterus(const RuleInput& in)
{
    if (has(in, u"子宫附件显示不清"_s))
        return notShown(u"膀胱不充盈，子宫及双附件图像模糊难辨，建议充盈膀胱后复查。"_s, {});

    // Slots: position, size, outline, walls, myometrial echo, myometrial
    // lesions, cavity line, endometrium, cavity contents, cervix, pouch.
    QString position = u"子宫前位，"_s;
    QString size = u"大小mmXmmXmm，"_s;
    QString outline = u"轮廓规整，"_s;
    QString walls = u"前后壁对称，"_s;
    RuleText myoEcho = u"子宫肌壁回声均匀，"_s;
    RuleText myoLesions;
    QString cavityLine = u"宫腔线居中，"_s;
    RuleText endometrium = u"内膜厚mm，"_s;
    RuleText cavity;
    RuleText cervix;
    QString pouch;

    const QString unevenMyometrium = u"子宫肌壁回声不均匀，"_s;
    const QString fibroidRim = u"，CDFI团块周边见环状/半环状血流信号，"_s;

    const QString malformation = uterineMalformation(in);
    if (malformation == u"双子宫"_s) {
        position = u"盆腔内见两个完全分开的子宫体回声，"_s;
        size = u"左侧子宫大小mmXmmXmm，右侧子宫大小mmXmmXmm，"_s;
        outline = u"各自轮廓规整，"_s;
        walls.clear();
        cavityLine = u"两宫体内各见一宫腔线及内膜回声，"_s;
        cervix = u"可见两个宫颈回声，"_s;
    }
    if (malformation == u"双角子宫"_s) {
        outline = u"宫底部凹陷，横切面呈双角状/马鞍状，"_s;
        cavityLine = u"宫腔内见两个分开的内膜回声，于宫体下段汇合，"_s;
    }
    if (malformation == u"纵隔子宫"_s) {
        outline = u"宫底部外形轮廓正常，"_s;
        cavityLine = u"宫腔内见一带状低回声自宫底向下延伸，长mm，将宫腔分为左右两部分，"_s;
    }
    if (has(in, u"宫内节育环"_s))
        cavity = u"宫腔内见节育环强回声，后方伴彗尾征，位置正常，上缘距宫底浆膜层mm，"_s;
    if (has(in, u"节育环下移"_s))
        cavity = u"宫腔内见节育环强回声，位置下移，上缘距宫底浆膜层mm，下缘达宫颈内口/宫颈管内，"_s;
    if (has(in, u"节育环嵌顿"_s))
        cavity = u"宫腔内见节育环强回声，位置偏移，部分嵌入子宫肌层，嵌入深度mm，"_s;
    if (has(in, u"宫颈囊肿"_s))
        cervix += u"宫颈部见一/数个无回声区，较大的mmXmm，壁薄，透声好"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (has(in, u"浆膜下肌瘤"_s)) {
        outline = u"轮廓不规整，"_s;
        myoEcho = unevenMyometrium;
        myoLesions += u"子宫壁见一低回声团块向浆膜外突出，大小mmXmmXmm，边界清晰，内部回声不均呈旋涡状"_s
            + doppler(in, fibroidRim, u"，"_s);
    }
    // Multiple fibroids include the intramural one.
    const bool multipleFibroids = has(in, u"子宫多发肌瘤"_s);
    if (has(in, u"肌壁间肌瘤"_s) && !multipleFibroids) {
        walls = u"前后壁不对称，"_s;
        myoEcho = unevenMyometrium;
        myoLesions += u"壁肌层内见一低回声团块，大小mmXmmXmm，边界清晰，有假包膜，内部回声不均呈旋涡状"_s
            + doppler(in, fibroidRim, u"，"_s);
    }
    if (has(in, u"粘膜下肌瘤"_s)) {
        cavityLine = u"宫腔线受压偏移，"_s;
        cavity += u"宫腔内见一低回声团块，大小mmXmmXmm，边界清晰，内膜受压变形"_s
            + doppler(in, u"，CDFI见蒂部血流信号进入团块，"_s, u"，"_s);
    }
    if (has(in, u"子宫多发肌瘤"_s)) {
        size = u"体积增大，大小mmXmmXmm，"_s;
        outline = u"轮廓不规整，"_s;
        myoEcho = unevenMyometrium;
        myoLesions += u"肌层内见多个低回声团块，较大的位于壁，大小mmXmmXmm，边界清晰，内部回声不均呈旋涡状"_s
            + doppler(in, fibroidRim, u"，"_s);
    }
    if (has(in, u"子宫腺肌症"_s)) {
        size = u"体积均匀性增大，大小mmXmmXmm，呈球形，"_s;
        walls = u"前后壁不对称，后壁增厚明显，"_s;
        myoEcho = u"子宫肌壁回声增粗不均，内见多个小无回声区及栅栏状声影"_s
            + doppler(in, u"，CDFI病灶内见散在星点状血流信号，"_s, u"，"_s);
    }
    if (has(in, u"子宫内膜增厚"_s))
        endometrium = u"内膜增厚，厚mm，回声增强/不均匀，"_s;
    if (has(in, u"子宫内膜息肉"_s))
        cavity += u"宫腔内见一中高回声团块，大小mmXmm，边界清晰，形态规则，宫腔线局部变形"_s
            + doppler(in, u"，CDFI见条状血流信号自蒂部进入团块，"_s, u"，"_s);
    if (has(in, u"子宫内膜癌"_s)) {
        cavityLine = u"宫腔线不清，"_s;
        endometrium = u"内膜明显增厚，厚mm，回声不均匀，与肌层分界不清"_s
            + doppler(in, u"，CDFI内膜内见丰富血流信号，PW呈低阻动脉频谱，RI=，"_s, u"，"_s);
    }
    if (has(in, u"完全性葡萄胎"_s)) {
        size = u"体积增大，大小mmXmmXmm，"_s;
        cavityLine.clear();
        endometrium.clear();
        cavity += u"宫腔内充满大小不等的小无回声区，呈蜂窝状/落雪状，未见胎儿及胎盘回声"_s
            + doppler(in, u"，CDFI宫腔内病灶血流信号稀少，"_s, u"，"_s);
    }
    if (has(in, u"侵袭性葡萄胎"_s)) {
        myoEcho = unevenMyometrium;
        myoLesions += u"肌层内见蜂窝状无回声区，范围mmXmm，与宫腔内病灶相连，边界不清"_s
            + doppler(in, u"，CDFI病灶内血流信号丰富，呈彩球状，可探及低阻动脉频谱，"_s, u"，"_s);
    }
    if (has(in, u"绒毛膜癌"_s)) {
        myoEcho = unevenMyometrium;
        myoLesions += u"肌层内见一不规则不均质混合回声团块，大小mmXmmXmm，边界不清，内见不规则无回声区"_s
            + doppler(in, u"，CDFI病灶内血流信号极其丰富，呈五彩镶嵌，PW呈高速低阻动脉频谱，RI=，"_s, u"，"_s);
    }
    const bool stump = has(in, u"宫颈残端"_s);
    const bool cervicalCancer = has(in, u"宫颈癌"_s);
    if (cervicalCancer)
        cervix = (stump ? u"宫颈残端见一不规则低回声团块"_s : u"宫颈增大，形态失常，宫颈部见一不规则低回声团块"_s)
            + u"，大小mmXmmXmm，边界不清"_s
            + doppler(in, u"，CDFI团块内见丰富血流信号，"_s, u"，"_s) + cervix;
    if (has(in, u"幼稚子宫"_s)) {
        size = u"体积小，大小mmXmmXmm，宫体与宫颈长度之比约1：1，"_s;
        endometrium = u"内膜薄，厚mm，"_s;
    }

    // After a hysterectomy, or with a rudimentary uterus, the body of the
    // uterus is not there to describe: its slots give way to one statement.
    const auto replaceBody = [&](const QString& statement) {
        position = statement;
        size.clear();
        outline.clear();
        walls.clear();
        myoEcho.clear();
        myoLesions.clear();
        cavityLine.clear();
        endometrium.clear();
        cavity.clear();
    };
    if (has(in, u"始基子宫"_s))
        replaceBody(u"膀胱后方见一条索状低回声结构，大小mmXmmXmm，未见宫腔线及内膜回声，"_s);
    // A lesion of the stump takes the place of its "regular, even" clause.
    if (stump) {
        if (cervicalCancer)
            replaceBody(u"子宫次全切除术后，宫颈残端增大，大小mmXmm，形态失常，"_s);
        else if (has(in, u"宫颈囊肿"_s))
            replaceBody(u"子宫次全切除术后，宫颈残端大小mmXmm，形态规整，"_s);
        else
            replaceBody(u"子宫次全切除术后，宫颈残端大小mmXmm，形态规整，回声均匀，"_s);
    }
    if (has(in, u"子宫全切术后"_s)) {
        replaceBody(u"子宫全切术后，盆腔内未见子宫回声，阴道残端未见明显异常回声，"_s);
        cervix.clear();
    }
    // Without a uterus there is no recto-uterine pouch: the fluid lies in
    // the pelvis (named in the statement before) above the vaginal stump.
    if (has(in, u"子宫直肠窝积液"_s))
        pouch = has(in, u"子宫全切术后"_s) ? u"阴道残端上方见无回声区，深mm。"_s
                                           : u"子宫直肠窝见无回声区，深mm。"_s;

    return finish(position + size + outline + walls + myoEcho + myoLesions + cavityLine + endometrium
                      + cavity + cervix + pouch,
                  true);
}

Conclusion concludeUterus(const RuleInput& in)
{
    if (has(in, u"子宫附件显示不清"_s))
        return conclusionOf(u"膀胱不充盈，子宫附件图像模糊难辨。"_s);

    QStringList p;
    // Which malformation it is needs a three-dimensional view.
    // The one malformation the findings describe.
    const QString malformation = uterineMalformation(in);
    if (!malformation.isEmpty())
        p << u"子宫畸形（%1可能）"_s.arg(malformation);
    const bool multipleFibroids = has(in, u"子宫多发肌瘤"_s);
    if (multipleFibroids)
        p << u"子宫多发肌瘤"_s;
    if (has(in, u"浆膜下肌瘤"_s))
        p << u"子宫浆膜下肌瘤"_s;
    if (has(in, u"肌壁间肌瘤"_s) && !multipleFibroids)
        p << u"子宫肌壁间肌瘤"_s;
    if (has(in, u"粘膜下肌瘤"_s))
        p << u"子宫黏膜下肌瘤"_s;
    if (has(in, u"子宫腺肌症"_s))
        p << u"子宫增大（子宫腺肌症可能）"_s;
    // A carcinoma's phrase already names the thick endometrium.
    // A cavity filled by a mole shows no endometrium to name.
    const bool mole = has(in, u"完全性葡萄胎"_s);
    if (has(in, u"子宫内膜癌"_s) && !mole)
        p << u"子宫内膜增厚（子宫内膜Ca可能）"_s;
    else if (has(in, u"子宫内膜增厚"_s) && !mole)
        p << u"子宫内膜增厚"_s;
    if (has(in, u"子宫内膜息肉"_s))
        p << u"宫腔内中高回声团块（子宫内膜息肉可能）"_s;
    if (has(in, u"完全性葡萄胎"_s))
        p << u"宫腔内蜂窝状回声（完全性葡萄胎可能）"_s;
    if (has(in, u"侵袭性葡萄胎"_s))
        p << u"子宫肌层内蜂窝状回声（侵袭性葡萄胎可能）"_s;
    if (has(in, u"绒毛膜癌"_s))
        p << u"子宫肌层内混合回声团块（绒癌可能）"_s;
    if (has(in, u"节育环嵌顿"_s))
        p << u"宫内节育环嵌顿"_s;
    else if (has(in, u"节育环下移"_s))
        p << u"宫内节育环下移"_s;
    else if (has(in, u"宫内节育环"_s))
        p << u"宫内节育环"_s;
    // Each of these states what is left of the uterus and replaces the
    // findings of the uterine body collected so far.
    if (has(in, u"幼稚子宫"_s))
        p = QStringList{u"幼稚子宫"_s};
    if (has(in, u"始基子宫"_s))
        p = QStringList{u"始基子宫"_s};
    const bool stump = has(in, u"宫颈残端"_s);
    if (stump)
        p = QStringList{u"子宫次全切除术后"_s};
    // Cervical findings stay beside a cervical stump, not after a total
    // hysterectomy.
    if (has(in, u"宫颈癌"_s))
        p << u"宫颈实性占位（宫颈Ca可能）"_s;
    QString joined = joinPhrases(p, u"伴"_s);
    if (has(in, u"宫颈囊肿"_s)) {
        if (stump && !has(in, u"宫颈癌"_s))
            joined = u"子宫次全切除术后，宫颈残端纳氏囊肿。"_s;
        else
            joined = joinPhrases(p << u"宫颈囊肿"_s, u"伴"_s);
    }
    const bool totalHysterectomy = has(in, u"子宫全切术后"_s);
    if (totalHysterectomy)
        joined = u"子宫全切术后。"_s;

    // The next examinations, said in one recommendation at the end of the
    // chain, only for what the chain still names. Curettage and a cervical
    // biopsy are one pathological examination.
    QStringList advice;
    const auto names = [&](const QString& piece) { return !totalHysterectomy && joined.contains(piece); };
    if (names(u"子宫畸形"_s))
        advice << u"三维超声检查"_s;
    if (names(u"子宫内膜Ca"_s) && names(u"宫颈Ca"_s))
        advice << u"诊断性刮宫及宫颈活检病理检查"_s;
    else if (names(u"子宫内膜Ca"_s))
        advice << u"诊断性刮宫病理检查"_s;
    else if (names(u"宫颈Ca"_s))
        advice << u"宫颈活检进一步检查"_s;
    if (names(u"葡萄胎"_s) || names(u"绒癌"_s))
        advice << u"结合血HCG进一步检查"_s;
    const QString recommendation = advice.isEmpty() ? QString() : u"建议"_s + advice.join(u"及"_s);
    Conclusion c = conclusionOf(withAdvice(joined, recommendation));
    if (has(in, u"子宫直肠窝积液"_s))
        c.effusionLine = totalHysterectomy ? u"盆腔积液。"_s : kEffusionLine;
    return c;
}

// ---------------------------------------------------------------- adnexa

namespace {
struct AdnexalEntry {
    const char16_t* name;
    const char16_t* finding;    // follows the side word, or none in a both-ovary text
    const char16_t* colour;     // its Doppler clause under "彩超报告" ("。" otherwise)
    const char16_t* impression; // follows "右附件"/"左附件"/"双附件"
    const char16_t* after = u""; // a further sentence of the same finding
};

// One-sided findings, in the order of their impression phrases (the most
// urgent first); each sentence is complete in itself.
const AdnexalEntry kOneSided[] = {
    {u"已破裂宫外孕",
     u"附件区见一不规则混合回声包块，大小mmXmmXmm，边界不清",
     u"，CDFI包块周边见点条状血流信号。", u"混合回声包块伴盆腔积液（宫外孕破裂可能）",
     u"盆腹腔见无回声区，深mm，内见细密点状回声。"},
    {u"未破裂宫外孕",
     u"卵巢旁附件区见一类圆形混合回声包块，大小mmXmm，内见环状高回声，中央见无回声区/可见卵黄囊、胚芽及胎心搏动",
     u"，CDFI包块周边见环状血流信号，PW呈低阻滋养层血流频谱。", u"混合回声包块（宫外孕未破裂可能）"},
    {u"浆液性囊腺癌",
     u"附件区见一囊实性包块，大小mmXmmXmm，形态不规则，壁厚不均，内见较多乳头状及不规则实性回声",
     u"，CDFI实性部分内见丰富血流信号，PW呈低阻动脉频谱，RI=。", u"囊实性占位（浆液性囊腺Ca可能）"},
    {u"粘液性囊腺癌",
     u"附件区见一多房囊实性包块，大小mmXmmXmm，形态不规则，分隔厚薄不均，内见不规则实性回声",
     u"，CDFI分隔及实性部分内见丰富血流信号，PW呈低阻动脉频谱，RI=。", u"多房囊实性占位（黏液性囊腺Ca可能）"},
    {u"实质性肿瘤",
     u"附件区见一实性低回声包块，大小mmXmmXmm，边界清/欠清，内部回声不均",
     u"，CDFI包块内可见血流信号。", u"实性占位（卵巢实质性肿瘤可能）"},
    {u"浆液性乳头状囊腺瘤",
     u"附件区见一囊性包块，大小mmXmmXmm，壁上见数个乳头状中等回声突起，较大的mmXmm",
     u"，CDFI乳头状突起内可见点状血流信号。", u"囊性占位（浆液性乳头状囊腺瘤可能）"},
    {u"浆液性囊腺瘤",
     u"附件区见一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内见细线样分隔",
     u"，CDFI分隔上可见少许血流信号。", u"囊性占位（浆液性囊腺瘤可能）"},
    {u"粘液性囊腺瘤",
     u"附件区见一多房性囊性包块，大小mmXmmXmm，壁较厚，内见多个纤细分隔，囊内见细密点状回声",
     u"，CDFI分隔上可见少许血流信号。", u"多房囊性占位（黏液性囊腺瘤可能）"},
    {u"囊性畸胎瘤",
     u"附件区见一囊性包块，大小mmXmmXmm，内见强回声团伴声影/脂液分层/面团征/线条征",
     u"，CDFI其内未见明显血流信号。", u"囊性占位（囊性畸胎瘤可能）"},
    {u"巧克力囊肿",
     u"卵巢内见一类圆形囊性回声区，大小mmXmmXmm，壁厚欠光滑，内充满均匀细密点状回声",
     u"，CDFI囊壁见少许血流信号，内部未见血流信号。", u"囊性占位（巧克力囊肿可能）"},
    {u"卵巢冠囊肿",
     u"卵巢旁见一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内透声好，与卵巢分界清晰",
     u"，CDFI其内未见血流信号。", u"囊性占位（卵巢冠囊肿可能）"},
    {u"黄体囊肿",
     u"卵巢内见一类圆形囊性回声区，大小mmXmm，壁稍厚，内见细网状/絮状回声",
     u"，CDFI囊壁见环状血流信号，呈低阻频谱。", u"囊性占位（黄体囊肿可能）"},
    {u"卵泡囊肿",
     u"卵巢内见一类圆形无回声区，大小mmXmm，壁薄光滑，内透声好，后方回声增强",
     u"，CDFI其内未见血流信号。", u"囊性占位（卵泡囊肿可能）"},
};

// Findings that concern both ovaries at once.
const AdnexalEntry kBothOvaries[] = {
    {u"多囊卵巢",
     u"双侧卵巢内见多个小卵泡回声，每侧≥12个，直径2～9mm，沿包膜下排列呈项链征，卵巢髓质回声增强",
     u"，CDFI卵巢髓质内见条状血流信号。", u"多囊样改变（多囊卵巢可能）"},
    {u"黄素囊肿",
     u"双侧卵巢内见多房性无回声区，右侧大小mmXmm，左侧大小mmXmm，分隔纤细，内透声好",
     u"，CDFI分隔上见少许血流信号。", u"多房囊性占位（黄素囊肿可能）"},
};

QString str(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// A ruptured ectopic pregnancy is the later stage of an unruptured one:
// when both are picked, the rupture stands.
bool hasEntry(const RuleInput& in, const AdnexalEntry& e)
{
    const QString name = str(e.name);
    if (name == u"未破裂宫外孕"_s && has(in, u"已破裂宫外孕"_s))
        return false;
    return has(in, name);
}

RuleText sentence(const RuleInput& in, const AdnexalEntry& e)
{
    return str(e.finding) + doppler(in, str(e.colour), u"。"_s) + str(e.after);
}

bool bothOvaries(const RuleInput& in)
{
    for (const AdnexalEntry& e : kBothOvaries)
        if (hasEntry(in, e))
            return true;
    return false;
}
} // namespace

Description describeAdnexa(const RuleInput& in)
{
    if (has(in, u"显示不清"_s))
        return notShown(u"附件显示不清。"_s, {});

    // The caller writes the side word in front, unless the text speaks of
    // both ovaries; then each one-sided sentence names its own side.
    const bool both = bothOvaries(in);
    const QString ownSide = in.picks.region() == 23 ? u"右侧"_s : u"左侧"_s;
    RuleText text = both ? u"双侧卵巢增大，右侧卵巢大小mmXmm，左侧卵巢大小mmXmm，"_s
                        : u"侧卵巢大小mmXmm，"_s;
    for (const AdnexalEntry& e : kBothOvaries)
        if (hasEntry(in, e))
            text += sentence(in, e);
    for (const AdnexalEntry& e : kOneSided)
        if (hasEntry(in, e))
            text += (both ? ownSide : QString()) + sentence(in, e);
    Description d = finish(text, false);
    d.bothSides = both;
    d.freeBlood = has(in, u"已破裂宫外孕"_s);
    return d;
}

Conclusion concludeAdnexa(const RuleInput& in)
{
    if (has(in, u"显示不清"_s))
        return {}; // the side's "显示不清" note stands in the impression
    const bool both = bothOvaries(in);
    const QString ownSide = in.picks.region() == 23 ? u"右附件"_s : u"左附件"_s;
    QStringList p;
    for (const AdnexalEntry& e : kBothOvaries)
        if (hasEntry(in, e))
            p << str(e.impression);
    for (const AdnexalEntry& e : kOneSided)
        if (hasEntry(in, e))
            p << (both ? ownSide : QString()) + str(e.impression);
    // A suspected malignancy asks for contrast imaging; an ectopic
    // pregnancy for the serum HCG; a functional cyst for a look after the
    // next period, which a pregnancy does not have.
    QString advice;
    if (anyPicked(in, {u"浆液性囊腺癌"_s, u"粘液性囊腺癌"_s, u"实质性肿瘤"_s}))
        advice = u"建议增强CT/MRI进一步检查"_s;
    else if (anyPicked(in, {u"未破裂宫外孕"_s, u"已破裂宫外孕"_s}))
        advice = u"建议结合血HCG复查"_s;
    else if (anyPicked(in, {u"卵泡囊肿"_s, u"黄体囊肿"_s}))
        advice = u"建议月经后复查"_s;
    Conclusion c = conclusionOf(withAdvice(joinPhrases(p, u"伴"_s), advice));
    c.bothSides = both;
    return c;
}

} // namespace report::rules
