// The uterus. Beside an ectopic pregnancy its cavity is said to hold no sac;
// pouch fluid gets a line of its own in the impression.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

const QString kEffusionLine = u"子宫直肠窝积液。"_s;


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
    return conclusionOf(withAdvice(joined, recommendation));
}

// The pouch fluid stands on a line of its own after the phrase; after a
// total hysterectomy it is pelvic fluid. Not with a uterus that could not
// be shown (its phrase says so alone).
QString effusionLineOf(const RuleInput& in)
{
    if (has(in, u"子宫附件显示不清"_s) || !has(in, u"子宫直肠窝积液"_s))
        return {};
    return has(in, u"子宫全切术后"_s) ? u"盆腔积液。"_s : kEffusionLine;
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。"_s;
}

QString normalName(int, NormalCase)
{
    return u"子宫"_s;
}

// ---------------------------------------------------------------- place in the report

// The uterus beside an ectopic pregnancy: findings and impression.
const QString kEmptyCavity = u"宫腔内未见明显孕囊回声。"_s;
const QString kEmptyCavityPhrase = u"宫内未见明显孕囊回声。"_s;

void uterusFindings(FindingsDraft& d)
{
    d.regular(region::Uterus, DopplerCount::UnlessNotShown);
    if (d.v.emptyCavityDue())
        d.maternal += kEmptyCavity;
}

void uterusImpression(ImpressionDraft& d)
{
    const View& v = d.v;
    const int r = region::Uterus;
    if (!v.ticked(r))
        return;
    // Beside an ectopic pregnancy a uterus without findings of its own
    // is not called normal: its cavity holds no sac.
    const auto normalUterus = [&] {
        if (v.emptyCavityDue())
            d.line(kEmptyCavityPhrase);
        else
            d.normals += normalImpressionName(r, NormalCase::Alone);
    };
    if (v.holdsOnly(r, u"子宫直肠窝积液"_s)) {
        normalUterus();
        d.effusionLine = u"子宫直肠窝积液。"_s;
    } else if (v.abnormal(r)) {
        d.line(v.conclude(r).phrase);
        const QString effusion = uterusEffusionLine(v.codes(r));
        if (!effusion.isEmpty())
            d.effusionLine = effusion;
    } else {
        normalUterus();
    }
}

} // namespace

QString uterineMalformation(const RuleInput& in)
{
    for (const QString& name : {u"双子宫"_s, u"纵隔子宫"_s, u"双角子宫"_s}) {
        if (has(in, name))
            return name;
    }
    return {};
}

QString uterusEffusionLine(const QString& codes)
{
    const Picks picks(region::Uterus, codes);
    return effusionLineOf({picks, {}, true});
}

const RegionFile& uterus()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Uterus;
            r.name = u"子宫"_s;
            r.diseases = {
                u"双子宫"_s, u"双角子宫"_s, u"纵隔子宫"_s, u"宫内节育环"_s, u"节育环下移"_s, u"节育环嵌顿"_s, u"宫颈囊肿"_s, u"浆膜下肌瘤"_s,
                u"肌壁间肌瘤"_s, u"粘膜下肌瘤"_s, u"子宫多发肌瘤"_s, u"子宫腺肌症"_s, u"子宫内膜增厚"_s, u"子宫内膜息肉"_s, u"子宫内膜癌"_s, u"完全性葡萄胎"_s,
                u"侵袭性葡萄胎"_s, u"绒毛膜癌"_s, u"宫颈癌"_s, u"宫颈残端"_s, u"子宫全切术后"_s, u"幼稚子宫"_s, u"始基子宫"_s, u"子宫直肠窝积液"_s,
                u"子宫附件显示不清"_s,
            };
            r.rules = {describeUterus, concludeUterus};
            r.normal = normal;
            r.normalName = normalName;
            f.regions.append(r);
        }
        f.parts.append({180, region::Uterus, nullptr, DopplerCount::UnlessNotShown, NoteRule::None, uterusFindings, uterusImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
