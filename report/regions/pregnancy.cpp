// The four stages of pregnancy: 早早孕, 早孕, 早中孕 and 中晚孕.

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

// What the two early stages share: the uterus and its anomalies, fibroids,
// an intrauterine device, fluid beside the sac, the cervix and the pouch.
struct EarlySlots {
    // The default uterus sentence is replaced whole when a malformation wins. The miscarriage code
    // later edits it by text replacement.
    QString uterus = u"子宫增大，大小mmXmmXmm，"_s;
    RuleText sac;
    QString embryo;
    QString perisac;
    RuleText fibroids;
    QString device;
    RuleText cervix;
    QString pouch;

    // The slots are concatenated in anatomical order. Empty slots add nothing, so only picked
    // findings appear.
    RuleText joined() const
    {
        return uterus + sac + embryo + perisac + fibroids + device + cervix + pouch;
    }
};

// Fills every slot except sac and embryo. The callers set those before calling this, and they call
// placeSac only after their last change to the sac.
void describeEarlyCommon(const RuleInput& in, EarlySlots& s)
{
    const QString fibroidRim = u"，CDFI团块周边见环状/半环状血流信号，"_s;
    // One malformation of the uterus is described: the one that wins.
    const QString malformation = uterineMalformation(in);
    if (malformation == u"双子宫"_s)
        s.uterus = u"盆腔内见两个子宫体回声，妊娠侧子宫增大，大小mmXmmXmm，非妊娠侧子宫大小mmXmmXmm，内膜增厚，"_s;
    if (malformation == u"双角子宫"_s)
        s.uterus = u"子宫增大，大小mmXmmXmm，宫底部凹陷呈双角状，"_s;
    if (malformation == u"纵隔子宫"_s)
        s.uterus = u"子宫增大，大小mmXmmXmm，宫腔内见带状低回声分隔，"_s;
    // Both fibroid kinds append with +=, so picking both gives two sentences.
    if (has(in, u"浆膜下肌瘤"_s))
        s.fibroids += u"子宫壁见一低回声团块向浆膜外突出，大小mmXmmXmm，边界清晰"_s
            + doppler(in, fibroidRim, u"，"_s);
    if (has(in, u"肌壁间肌瘤"_s))
        s.fibroids += u"壁肌层内见一低回声团块，大小mmXmmXmm，边界清晰"_s + doppler(in, fibroidRim, u"，"_s);
    if (has(in, u"宫颈囊肿"_s))
        s.cervix = u"宫颈部见一/数个无回声区，较大的mmXmm，壁薄，透声好"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (has(in, u"宫内节育环"_s))
        s.device = u"孕囊旁/宫腔下段见节育环强回声，"_s;
    // A displaced device replaces the in-place device sentence when both are picked; concludeEarly
    // uses the same priority.
    if (has(in, u"节育环下移"_s))
        s.device = u"宫腔下段/宫颈管内见节育环强回声，位置下移，"_s;
    if (has(in, u"孕囊旁积液"_s))
        s.perisac = u"孕囊旁见新月形无回声区，范围mmXmm，"_s;
    if (has(in, u"子宫直肠窝积液"_s))
        s.pouch = u"子宫直肠窝见无回声区，深mm。"_s;
}

// Where in a malformed uterus the sac lies, said in the sac's own statement
// once the sac is described.
void placeSac(const RuleInput& in, EarlySlots& s)
{
    // The placement works only by finding exact substrings in the sac text. The very early single
    // sac 宫内见一mmXmmXmm囊状暗区 becomes 妊娠侧宫腔内见一mmXmmXmm囊状暗区. Sac texts that begin with 宫腔下段 or 宫腔内未见
    // match nothing and stay unchanged.
    const QString malformation = uterineMalformation(in);
    if (malformation == u"双子宫"_s) {
        s.sac.replace(u"宫内见一"_s, u"妊娠侧宫腔内见一"_s);
        s.sac.replace(u"宫内见两个"_s, u"妊娠侧宫腔内见两个"_s);
    }
    // The very early sac text has 囊状暗区 and no 宫内见一孕囊, so only the second replacement below takes
    // effect for it. For 早孕 it is the other way round.
    const QString where = malformation == u"双角子宫"_s ? u"位于侧宫角，"_s
        : malformation == u"纵隔子宫"_s                ? u"位于侧宫腔，"_s
                                                       : QString();
    if (!where.isEmpty()) {
        s.sac.replace(u"宫内见一孕囊，"_s, u"宫内见一孕囊，"_s + where);
        s.sac.replace(u"囊状暗区，"_s, u"囊状暗区，"_s + where);
    }
}

// The phrases beside the pregnancy phrase, joined after it with "伴"; the
// pouch fluid becomes its own numbered line.
Conclusion concludeEarly(const RuleInput& in, const QString& pregnancy)
{
    // The pregnancy phrase always comes first, and every further finding follows it.
    QStringList p{pregnancy};
    const QString malformation = uterineMalformation(in);
    if (!malformation.isEmpty())
        p << u"子宫畸形（%1可能）"_s.arg(malformation);
    // After an incomplete miscarriage in 早孕, the perisac fluid is left out. This matches the
    // description, which clears that slot.
    if (has(in, u"孕囊旁积液"_s) && !(in.picks.region() == region::EarlyPregnancy && has(in, u"不全流产"_s)))
        p << u"孕囊旁积液"_s;
    if (has(in, u"浆膜下肌瘤"_s))
        p << u"子宫浆膜下肌瘤"_s;
    if (has(in, u"肌壁间肌瘤"_s))
        p << u"子宫肌壁间肌瘤"_s;
    if (has(in, u"节育环下移"_s))
        p << u"宫内节育环下移（带环妊娠）"_s;
    else if (has(in, u"宫内节育环"_s))
        p << u"宫内节育环（带环妊娠）"_s;
    if (has(in, u"宫颈囊肿"_s))
        p << u"宫颈囊肿"_s;
    return conclusionOf(joinPhrases(p, u"伴"_s));
}

// ---------------------------------------------------------------- 早早孕

Description describeVeryEarlyPregnancy(const RuleInput& in)
{
    // In this stage the sac is set first, then the shared slots, then the sac is placed in a
    // malformed uterus.
    EarlySlots s;
    s.sac = has(in, u"双孕囊"_s)
        ? u"宫内见两个囊状暗区，大小分别为mmXmmXmm和mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，"_s
        : u"宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊，"_s;
    describeEarlyCommon(in, s);
    placeSac(in, s);
    return finish(s.joined(), true);
}

Conclusion concludeVeryEarlyPregnancy(const RuleInput& in)
{
    return concludeEarly(in, has(in, u"双孕囊"_s) ? u"宫内早早孕，双孕囊（双胎妊娠可能，建议复查）"_s : u"宫内早早孕"_s);
}

// ---------------------------------------------------------------- 早孕

Description describeEarlyPregnancy(const RuleInput& in)
{
    EarlySlots s;
    s.sac = u"宫内见一孕囊，大小mmXmmXmm，"_s;
    s.embryo = u"孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动，"_s;
    // The two-sac wording is written first so that the one-sac twin block below can overwrite it
    // when both are picked.
    if (has(in, u"双孕囊双胎"_s)) {
        s.sac = u"宫内见两个孕囊，大小分别为mmXmmXmm和mmXmmXmm，"_s;
        s.embryo = u"两孕囊内均可见胚胎及卵黄囊，顶臀长分别为mm和mm（相当于孕周天），均可见胎心搏动，"_s;
    }
    // One sac with two embryos and two sacs exclude each other; the
    // monochorionic twins, which need the closer follow-up, stand.
    const bool twoSacs = has(in, u"双孕囊双胎"_s) && !has(in, u"单孕囊双胎"_s);
    if (has(in, u"单孕囊双胎"_s)) {
        s.sac = u"宫内见一孕囊，大小mmXmmXmm，"_s;
        s.embryo = u"孕囊内可见两个胚胎，顶臀长分别为mm和mm（相当于孕周天），均可见胎心搏动，"_s;
    }
    // The shared slots must be filled before the miscarriage blocks. 难免流产 prefixes the cervix
    // fragment, so a cervical cyst sentence follows the open os. 不全流产 edits the uterus and device
    // sentences set here.
    describeEarlyCommon(in, s);
    // A failing pregnancy: the later stage of the miscarriage stands.
    if (has(in, u"胚胎停止发育"_s)) {
        if (twoSacs) {
            s.sac = u"宫内见两个孕囊，大小分别为mmXmmXmm和mmXmmXmm，形态欠规则，"_s;
            s.embryo = u"两孕囊内均可见胚胎，顶臀长分别为mm和mm，其中一个/两个胚胎未见胎心搏动，"_s;
        } else if (has(in, u"单孕囊双胎"_s)) {
            s.sac = u"宫内见一孕囊，大小mmXmmXmm，形态欠规则，"_s;
            s.embryo = u"孕囊内可见两个胚胎，顶臀长分别为mm和mm，其中一个/两个胚胎未见胎心搏动，"_s;
        } else {
            s.sac = u"宫内见一孕囊，大小mmXmmXmm，形态欠规则，"_s;
            s.embryo = u"孕囊内可见胚胎，顶臀长mm，未见胎心搏动，"_s;
        }
    }
    // A miscarriage of twins keeps their count: two sacs, or two embryos in
    // the one sac.
    const bool oneSacTwins = has(in, u"单孕囊双胎"_s);
    if (has(in, u"过期流产"_s)) {
        if (twoSacs) {
            s.sac = u"宫内见两个变形孕囊，大小分别为mmXmmXmm和mmXmmXmm，囊壁回声减低，"_s;
            s.embryo = u"两孕囊内未见/可见胚胎，均未见胎心搏动，"_s;
        } else {
            s.sac = u"宫内见一变形孕囊，大小mmXmmXmm，囊壁回声减低，"_s;
            s.embryo = oneSacTwins ? u"孕囊内可见两个胚胎，均未见胎心搏动，"_s : u"孕囊内未见/可见胚胎，未见胎心搏动，"_s;
        }
    }
    if (has(in, u"难免流产"_s)) {
        if (twoSacs) {
            s.sac = u"宫腔下段/宫颈管内见两个孕囊，大小分别为mmXmmXmm和mmXmmXmm，形态不规则，"_s;
            s.embryo = u"两孕囊内可见/未见胚胎，未见胎心搏动，"_s;
        } else {
            s.sac = u"宫腔下段/宫颈管内见一孕囊，大小mmXmmXmm，形态不规则，"_s;
            s.embryo = oneSacTwins ? u"孕囊内可见两个胚胎，未见胎心搏动，"_s : u"孕囊内可见/未见胚胎，未见胎心搏动，"_s;
        }
        s.cervix = u"宫颈内口开放，宽mm，"_s + s.cervix;
    }
    if (has(in, u"不全流产"_s)) {
        // Every uterus sentence contains 子宫增大，, including the 双子宫 one. With a double uterus this
        // gives 妊娠侧子宫稍大，.
        s.uterus.replace(u"子宫增大，"_s, u"子宫稍大，"_s);
        s.sac = u"宫腔内未见完整孕囊，见不规则混合回声团块，大小mmXmm"_s
            + doppler(in, u"，CDFI团块与肌层交界处可见血流信号，"_s, u"，"_s);
        s.embryo.clear();
        s.perisac.clear(); // no sac left to lie beside
        // Only the in-place device sentence contains 孕囊旁/宫腔下段; a displaced device sentence passes
        // unchanged.
        s.device.replace(u"孕囊旁/宫腔下段"_s, u"宫腔下段"_s);
    }
    // placeSac runs last so that it sees the final sac text. The incomplete-miscarriage text
    // matches none of its patterns.
    placeSac(in, s);
    return finish(s.joined(), true);
}

Conclusion concludeEarlyPregnancy(const RuleInput& in)
{
    // Twins are named with their chorionicity as the sacs show it: two sacs
    // are dichorionic, two embryos in one sac monochorionic. One sac with two
    // embryos and two sacs exclude each other; the monochorionic twins stand.
    QString pregnancy = u"宫内早孕"_s;
    if (has(in, u"单孕囊双胎"_s))
        pregnancy = u"宫内早孕，双胎妊娠（单绒毛膜可能）"_s;
    else if (has(in, u"双孕囊双胎"_s))
        pregnancy = u"宫内早孕，双胎妊娠（双绒毛膜双羊膜囊可能）"_s;
    // Twins are detected by comparing against the plain phrase. This decides whether a miscarriage
    // is added after a comma or in brackets.
    const bool twins = pregnancy != u"宫内早孕"_s;
    // No complete sac is left to count after an incomplete miscarriage.
    if (has(in, u"不全流产"_s))
        pregnancy = u"宫腔内混合回声团块（不全流产可能）"_s;
    else if (has(in, u"难免流产"_s))
        pregnancy += twins ? u"，难免流产可能"_s : u"（难免流产可能）"_s;
    else if (has(in, u"过期流产"_s))
        pregnancy += twins ? u"，过期流产可能"_s : u"（过期流产可能）"_s;
    else if (has(in, u"胚胎停止发育"_s))
        pregnancy += twins ? u"，胚胎停止发育可能"_s : u"（胚胎停止发育可能）"_s;
    return concludeEarly(in, pregnancy);
}

// ---------------------------------------------------------------- 早中孕

Description describeSecondTrimester(const RuleInput& in)
{
    // A fixed frame, then skull, cord, spine, femur, heart, abdomen,
    // placenta, amniotic fluid and the umbilical artery Doppler.
    QString skull = u"颅骨光环完整，双顶径mm，头围mm，"_s;
    RuleText cord;
    QString spine = u"脊柱排列规整，顶臀长mm，"_s;
    RuleText heart = u"可见胎心搏动及胎动，心率次/分，律齐，"_s;
    QString abdomen;
    RuleText placenta = u"胎盘0级附着于壁，厚mm，"_s;
    // The umbilical S/D clause closes the whole description, and the sentence ends with it.
    RuleText cordDoppler = doppler(in, u"，脐动脉血流S/D=。"_s, u"。"_s);
    // A dead fetus has no flow: its other findings keep their grey-scale signs.
    const bool dead = has(in, u"胎死宫内"_s);
    // fetal is a copy of in with colourReport cleared for a dead fetus. The cord findings pass it
    // to doppler in place of in.
    const RuleInput fetal{in.picks, in.side, in.colourReport && !dead};

    if (has(in, u"脐带绕颈"_s))
        cord += u"颈部见U形/W形脐带压迹"_s + doppler(fetal, u"，CDFI颈部见环绕的脐带血流信号，"_s, u"，"_s);
    if (has(in, u"单脐动脉"_s))
        cord += u"脐带横切面仅见1根脐动脉及1根脐静脉，呈吕字形"_s
            + doppler(fetal, u"，CDFI胎儿膀胱仅一侧见脐动脉血流信号，"_s, u"，"_s);
    // Praevia replaces the placenta sentence. Abruption and the circumvallate placenta append
    // afterwards, so they stay after it.
    if (has(in, u"胎盘前置状态"_s))
        placenta = u"胎盘附着于子宫壁，下缘达/覆盖宫颈内口，厚mm，"_s;
    if (has(in, u"胎盘早剥"_s))
        placenta += u"胎盘与宫壁间见不规则低/混合回声区，范围mmXmm"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (has(in, u"轮状胎盘"_s))
        placenta += u"胎盘边缘增厚卷曲，胎儿面见环状隆起，"_s;
    if (has(in, u"脑膨出"_s))
        skull = u"颅骨光环连续性中断，缺损处宽mm，见脑组织向外膨出，膨出物大小mmXmm，双顶径mm，头围mm，"_s;
    // Anencephaly is checked after encephalocele and overwrites the skull sentence; the impression
    // likewise names only anencephaly.
    if (has(in, u"无脑儿"_s))
        skull = u"未见正常颅骨光环，胎头呈蛙面状，双眼眶向前突出，"_s;
    const QString singleVentricle = u"四腔心切面仅见一个心室腔，室间隔回声缺失"_s;
    if (has(in, u"单腔心"_s))
        heart = u"可见胎心搏动及胎动，心率次/分，"_s + singleVentricle
            + doppler(in, u"，CDFI见心房血流汇入单一心室，"_s, u"，"_s);
    if (has(in, u"脊柱裂"_s))
        spine = u"脊柱某段强回声排列紊乱，后方骨化中心呈V/U形分开，局部皮肤连续性中断，顶臀长mm，"_s;
    if (has(in, u"腹裂"_s))
        abdomen = u"腹壁连续性中断，脐带插入口旁见肠管等腹腔脏器漂浮于羊水中，表面无包膜覆盖，"_s;
    // A dead fetus replaces the heart sentence but carries the single-ventricle sign over. It also
    // closes the text with a plain full stop instead of the S/D clause.
    if (dead) {
        heart = u"未见胎心搏动及胎动"_s
            + (has(in, u"单腔心"_s) ? u"，"_s + singleVentricle : QString())
            + doppler(in, u"，CDFI胎心内未见血流信号，"_s, u"，"_s);
        cordDoppler = u"。"_s; // no umbilical flow to measure
    }

    // The sentence order is fixed here: skull, cord, spine, femur, heart, abdomen, placenta, then
    // fluid and cord Doppler.
    return finish(u"宫内可见1个胎儿，胎方位位，"_s + skull + cord + spine + u"股骨长mm，"_s + heart + abdomen
                      + placenta + u"羊水深径mm"_s + cordDoppler,
                  false);
}

Conclusion concludeSecondTrimester(const RuleInput& in)
{
    // The base phrase says whether the fetus is alive. Every other finding follows it, joined with
    // commas.
    QStringList p{has(in, u"胎死宫内"_s) ? u"单胎中孕（相当于孕周天），胎死宫内"_s
                                         : u"单活胎头位中孕（相当于孕周天）"_s};
    if (has(in, u"无脑儿"_s))
        p << u"无脑儿"_s;
    // Without a skull vault there is no encephalocele to name.
    if (has(in, u"脑膨出"_s) && !has(in, u"无脑儿"_s))
        p << u"胎儿脑膨出"_s;
    if (has(in, u"脊柱裂"_s))
        p << u"胎儿脊柱裂"_s;
    if (has(in, u"单腔心"_s))
        p << u"胎儿心脏结构异常（单腔心可能）"_s;
    if (has(in, u"腹裂"_s))
        p << u"胎儿腹裂"_s;
    if (has(in, u"脐带绕颈"_s))
        p << u"脐带绕颈"_s;
    if (has(in, u"单脐动脉"_s))
        p << u"单脐动脉"_s;
    if (has(in, u"胎盘前置状态"_s))
        p << u"胎盘前置状态"_s;
    if (has(in, u"胎盘早剥"_s))
        p << u"胎盘后方异常回声（胎盘早剥可能）"_s;
    if (has(in, u"轮状胎盘"_s))
        p << u"胎盘边缘异常（轮状胎盘可能）"_s;
    return conclusionOf(joinPhrases(p, u"，"_s));
}

// ---------------------------------------------------------------- 中晚孕

Description describeLatePregnancy(const RuleInput& in)
{
    QString skull = u"颅骨光环完整，双顶径mm，头围mm，"_s;
    QString ventricles = u"侧脑室未见扩张，"_s;
    QString fossa = u"后颅窝池未见增宽，"_s;
    QString face;
    // The default cord sentence states there is no nuchal cord. A nuchal cord must therefore
    // replace it, not append to it.
    RuleText cord = u"无脐带绕颈，"_s;
    QString spine = u"脊柱连续整齐，"_s;
    QString femur = u"股骨长mm，"_s;
    RuleText heart = u"四腔心切面可见，心率次/分，律齐，"_s;
    QString lungs = u"双侧胎肺呈均匀中等回声，"_s;
    QString abdominalWall = u"腹壁完整，"_s;
    QString abdomen = u"肝脏、胃泡、肾、膀胱可见，"_s;
    RuleText placenta = u"胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，"_s;
    QString fluid = u"羊水深径mm，羊水指数mm，"_s;
    RuleText vessels = u"脐带可见2根脐动脉及1根脐静脉"_s;
    RuleText cordDoppler = doppler(in, u"，脐动脉血流S/D=。"_s, u"。"_s);
    // A dead fetus has no flow: its other findings keep their grey-scale signs.
    const bool dead = has(in, u"胎死宫内"_s);
    const RuleInput fetal{in.picks, in.side, in.colourReport && !dead};

    if (has(in, u"脐带绕颈"_s))
        cord = u"颈部见U形/W形脐带压迹"_s + doppler(fetal, u"，CDFI颈部见环绕的脐带血流信号，"_s, u"，"_s);
    // No ending mark is passed, because the following cordDoppler supplies the comma-led clause or
    // the full stop.
    if (has(in, u"单脐动脉"_s))
        vessels = u"脐带仅见1根脐动脉及1根脐静脉"_s
            + doppler(fetal, u"，CDFI胎儿膀胱仅一侧见脐动脉血流信号"_s, QString());
    const bool rightPelvis = has(in, u"右肾窦分离"_s);
    const bool leftPelvis = has(in, u"左肾窦分离"_s);
    // Both sides picked give one bilateral sentence with two measurements, not two single-side
    // sentences.
    if (rightPelvis && leftPelvis)
        abdomen += u"双肾肾盂分离，右侧前后径mm，左侧前后径mm，"_s;
    else if (rightPelvis)
        abdomen += u"右肾盂分离，前后径mm，"_s;
    else if (leftPelvis)
        abdomen += u"左肾盂分离，前后径mm，"_s;
    // Placenta praevia by degree; the most extensive one picked stands.
    if (has(in, u"低置胎盘"_s))
        placenta = u"胎盘附着于子宫下段，下缘距宫颈内口mm，厚mm，成熟度级，"_s;
    if (has(in, u"边缘性前置胎盘"_s))
        placenta = u"胎盘附着于子宫下段，下缘达宫颈内口边缘，厚mm，成熟度级，"_s;
    if (has(in, u"部分性前置胎盘"_s))
        placenta = u"胎盘附着于子宫下段，下缘部分覆盖宫颈内口，厚mm，成熟度级，"_s;
    if (has(in, u"中央性前置胎盘"_s))
        placenta = u"胎盘附着于子宫下段，完全覆盖宫颈内口，厚mm，成熟度级，"_s;
    if (has(in, u"轮状胎盘"_s))
        placenta += u"胎盘边缘增厚卷曲，胎儿面见环状隆起，"_s;
    if (has(in, u"胎盘植入"_s))
        placenta += u"胎盘后方低回声带消失，局部肌层变薄，胎盘内见多个不规则无回声腔隙"_s
            + doppler(in, u"，CDFI胎盘与肌层间血流信号丰富紊乱，"_s, u"，"_s);
    if (has(in, u"胎盘早剥"_s))
        placenta += u"胎盘与宫壁间见不规则低/混合回声区，范围mmXmm"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (has(in, u"唇裂"_s))
        face = u"上唇连续性中断，裂口宽mm，"_s;
    if (has(in, u"脑积液"_s))
        ventricles = u"侧脑室扩张，宽mm，脉络丛呈悬垂状，"_s;
    if (has(in, u"Dandy－Walker综合征"_s))
        fossa = u"小脑蚓部缺失/发育不良，后颅窝池增宽，宽mm，与第四脑室相通，"_s;
    if (has(in, u"脑膨出"_s))
        skull = u"颅骨光环连续性中断，缺损处宽mm，见脑组织向外膨出，膨出物大小mmXmm，双顶径mm，头围mm，"_s;
    // The brain sentence is built after the ventricles and fossa are settled. Anencephaly then
    // empties it, dropping the midline, ventricle and fossa text.
    QString brain = u"脑中线居中，"_s + ventricles + fossa;
    if (has(in, u"无脑儿"_s)) {
        skull = u"未见正常颅骨光环，胎头呈蛙面状，双眼眶向前突出，"_s;
        brain.clear();
    }
    // This is skipped for a dead fetus; the dead block below writes the single-ventricle sign into
    // its own heart sentence.
    if (has(in, u"单腔心"_s) && !dead)
        heart = u"四腔心切面仅见一个心室腔，室间隔回声缺失，心率次/分"_s
            + doppler(in, u"，CDFI见心房血流汇入单一心室，"_s, u"，"_s);
    if (has(in, u"脊柱裂"_s))
        spine = u"脊柱某段强回声排列紊乱，后方骨化中心呈V/U形分开，局部皮肤连续性中断，"_s;
    if (has(in, u"腹裂"_s))
        abdominalWall = u"腹壁连续性中断，脐带插入口旁见肠管等腹腔脏器漂浮于羊水中，表面无包膜覆盖，"_s;
    // Duodenal atresia changes two slots: the abdomen gets the double bubble, and the fluid
    // sentence says the fluid is increased.
    if (has(in, u"十二指肠闭锁"_s)) {
        abdomen += u"上腹部见双泡征，胃泡及十二指肠近段扩张，"_s;
        fluid = u"羊水增多，羊水深径mm，羊水指数mm，"_s;
    }
    if (has(in, u"结肠扩张"_s))
        abdomen += u"下腹部见扩张结肠，内径mm，"_s;
    if (has(in, u"致死性软骨发育不全"_s)) {
        femur = u"四肢长骨明显短小弯曲，股骨长mm，呈电话听筒状，"_s;
        lungs = u"胸廓狭小，双侧胎肺呈均匀中等回声，"_s;
    }
    if (dead) {
        heart = u"未见胎心搏动及胎动"_s
            + (has(in, u"单腔心"_s) ? u"，四腔心切面仅见一个心室腔，室间隔回声缺失"_s : QString())
            + doppler(in, u"，CDFI胎心内未见血流信号，"_s, u"，"_s);
        cordDoppler = u"。"_s; // no umbilical flow to measure
    }

    // The closing remark about the limited view is always appended, whatever was picked.
    return finish(u"宫内可见1个胎儿，胎方位位，"_s + skull + brain + face + cord + spine + femur + heart + lungs
                      + abdominalWall + abdomen + u"腹围mm，"_s + placenta + fluid + vessels + cordDoppler
                      + u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s,
                  false);
}

Conclusion concludeLatePregnancy(const RuleInput& in)
{
    // A dead fetus is not "单活胎": its base phrase says so.
    QStringList p{has(in, u"胎死宫内"_s) ? u"单胎中晚孕，胎死宫内"_s : u"单活胎头位中晚孕"_s};
    // Anencephaly is named right after the base phrase. The flag below then keeps encephalocele,
    // ventriculomegaly and Dandy-Walker out.
    if (has(in, u"无脑儿"_s))
        p << u"无脑儿"_s;
    // Without a skull vault and brain there is nothing of the brain to name.
    const bool anencephaly = has(in, u"无脑儿"_s);
    if (has(in, u"脑膨出"_s) && !anencephaly)
        p << u"胎儿脑膨出"_s;
    if (has(in, u"脑积液"_s) && !anencephaly)
        p << u"胎儿侧脑室扩张（脑积水可能）"_s;
    if (has(in, u"Dandy－Walker综合征"_s) && !anencephaly)
        p << u"胎儿后颅窝池增宽（Dandy－Walker综合征可能）"_s;
    // The face is only partly seen (the remark says so): a cleft is a suspicion.
    if (has(in, u"唇裂"_s))
        p << u"胎儿上唇连续性中断（唇裂可能）"_s;
    if (has(in, u"脊柱裂"_s))
        p << u"胎儿脊柱裂"_s;
    if (has(in, u"单腔心"_s))
        p << u"胎儿心脏结构异常（单腔心可能）"_s;
    if (has(in, u"腹裂"_s))
        p << u"胎儿腹裂"_s;
    if (has(in, u"十二指肠闭锁"_s))
        p << u"胎儿上腹部双泡征（十二指肠闭锁可能），羊水过多"_s;
    if (has(in, u"结肠扩张"_s))
        p << u"胎儿结肠扩张"_s;
    const bool rightPelvis = has(in, u"右肾窦分离"_s);
    const bool leftPelvis = has(in, u"左肾窦分离"_s);
    if (rightPelvis && leftPelvis)
        p << u"胎儿双肾盂分离"_s;
    else if (rightPelvis)
        p << u"胎儿右肾盂分离"_s;
    else if (leftPelvis)
        p << u"胎儿左肾盂分离"_s;
    if (has(in, u"致死性软骨发育不全"_s))
        p << u"胎儿长骨短小（致死性软骨发育不全可能）"_s;
    if (has(in, u"脐带绕颈"_s))
        p << u"脐带绕颈"_s;
    if (has(in, u"单脐动脉"_s))
        p << u"单脐动脉"_s;
    // Only the most extensive praevia grade picked is named; 中央性 is worded 完全性 here.
    if (has(in, u"中央性前置胎盘"_s))
        p << u"完全性前置胎盘"_s;
    else if (has(in, u"部分性前置胎盘"_s))
        p << u"部分性前置胎盘"_s;
    else if (has(in, u"边缘性前置胎盘"_s))
        p << u"边缘性前置胎盘"_s;
    else if (has(in, u"低置胎盘"_s))
        p << u"低置胎盘"_s;
    if (has(in, u"胎盘植入"_s))
        p << u"胎盘与肌层分界不清（胎盘植入可能）"_s;
    if (has(in, u"胎盘早剥"_s))
        p << u"胎盘后方异常回声（胎盘早剥可能）"_s;
    if (has(in, u"轮状胎盘"_s))
        p << u"胎盘边缘异常（轮状胎盘可能）"_s;
    return conclusionOf(joinPhrases(p, u"，"_s));
}

// ---------------------------------------------------------------- normal texts

QString normal(int regionNumber, NormalCase, bool colour)
{
    // Each stage has a fixed normal text. The colour flag affects only the mid-late stage's S/D
    // clause, and an unknown number gives an empty string.
    switch (regionNumber) {
    case region::VeryEarlyPregnancy: return u"子宫增大，大小mmXmmXmm，宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊。"_s;
    case region::EarlyPregnancy:
        return u"子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，"
                              "顶臀长mm（相当于孕周天），可见胎心搏动。"_s;
    case region::EarlyMidPregnancy:
        return u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，"
                              "股骨长mm，可见胎心搏动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。"_s;
    case region::MidLatePregnancy:
        return u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，"
                              u"后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，"
                              "双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，"_s
                              "厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉"_s
            + (colour ? u"，脐动脉血流S/D=。"_s : u"。"_s)
            + u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s;
    default: return {};
    }
}

QString normalSentence(int regionNumber, NormalCase)
{
    switch (regionNumber) {
    case region::VeryEarlyPregnancy: return u"宫内早早孕。"_s;
    case region::EarlyPregnancy: return u"宫内早孕。"_s;
    case region::EarlyMidPregnancy: return u"单活胎头位中孕（相当于孕周天）。"_s;
    case region::MidLatePregnancy: return u"单活胎头位中晚孕。"_s;
    default: return {};
    }
}

// ---------------------------------------------------------------- place in the report

// The early stages are described with the mother's organs; the fetus of the
// later stages stands in a part of its own before the mother's.
void pregnancyFindings(FindingsDraft& d)
{
    // 早早孕 takes precedence; otherwise the 早孕 region is handed to d.regular.
    const View& v = d.v;
    if (v.ticked(region::VeryEarlyPregnancy))
        d.regular(region::VeryEarlyPregnancy, DopplerCount::Counts);
    else
        d.regular(region::EarlyPregnancy, DopplerCount::Counts);

    // The fetal description carries its own cord Doppler; the rule's
    // Doppler flag does not count for the mother's organs.
    for (int r : {int(region::EarlyMidPregnancy), int(region::MidLatePregnancy)}) {
        if (!v.ticked(r))
            continue;
        d.fetalPresent = true;
        if (v.abnormal(r)) {
            // An abnormal stage supplies its description text. A normal stage supplies its normal
            // text, and only the normal mid-late stage sets dopplerDone.
            d.fetal = v.describe(r).text;
        } else {
            d.fetal = v.normal(r);
            if (r == region::MidLatePregnancy)
                d.dopplerDone = true;
        }
        return;
    }
}

void pregnancyImpression(ImpressionDraft& d)
{
    const View& v = d.v;
    for (int r : {int(region::VeryEarlyPregnancy), int(region::EarlyPregnancy)}) {
        if (!v.ticked(r))
            continue;
        // An early stage whose only pick is pouch fluid takes the normal branch. The impression
        // then gets the normal pregnancy sentence, plus the effusion sentence as its own line.
        if (v.abnormal(r) && !v.holdsOnly(r, u"子宫直肠窝积液"_s)) {
            d.line(v.conclude(r).phrase);
            // For an abnormal stage the effusion line comes from the stage's own codes, so it is
            // set only when pouch fluid is among them.
            const QString effusion = earlyPregnancyEffusionLine(r, v.codes(r));
            if (!effusion.isEmpty())
                d.effusionLine = effusion;
        } else {
            d.pregnancyNormal = normalImpressionSentence(r, NormalCase::Alone);
            d.earlyPregnancy = true;
            if (v.abnormal(r))
                d.effusionLine = u"子宫直肠窝积液。"_s;
        }
        return;
    }
    // The later stages are reached only when neither early stage is ticked. Again the first ticked
    // one decides.
    for (int r : {int(region::EarlyMidPregnancy), int(region::MidLatePregnancy)}) {
        if (!v.ticked(r))
            continue;
        if (v.abnormal(r))
            d.line(v.conclude(r).phrase);
        else
            d.pregnancyNormal = normalImpressionSentence(r, NormalCase::Alone);
        return;
    }
}

} // namespace

// Rebuilds the picks from the stage number and its codes. It asks has() with colour on and no
// side, because only the presence of the pouch fluid matters.
QString earlyPregnancyEffusionLine(int stage, const QString& codes)
{
    // The two early stages list the pouch fluid; it becomes its own
    // numbered line after the pregnancy phrase.
    if (stage != region::VeryEarlyPregnancy && stage != region::EarlyPregnancy)
        return {};
    const Picks picks(stage, codes);
    return has({picks, {}, true}, u"子宫直肠窝积液"_s) ? kEffusionLine : QString();
}

const RegionFile& pregnancy()
{
    static const RegionFile file = [] {
        RegionFile f;
        // Every stage is written into the impression only with findings:
        // a normal stage stands in a sentence of its own.
        const auto stage = [&f](int number, const QString& name, const RegionRules& rules,
                                const QList<QString>& diseases) {
            RegionDefinition r;
            r.number = number;
            r.name = name;
            r.diseases = diseases;
            r.rules = rules;
            // WhenAbnormal keeps a normal stage out of the numbered impression lines;
            // pregnancyImpression writes its normal sentence separately.
            r.impression = ImpressionPresence::WhenAbnormal;
            r.normal = normal;
            r.normalSentence = normalSentence;
            f.regions.append(r);
        };
        // Each stage gets its own list of picks. The names here must match the strings its
        // describe and conclude rules test with has().
        stage(region::VeryEarlyPregnancy, u"早早孕"_s, {describeVeryEarlyPregnancy, concludeVeryEarlyPregnancy},
              {u"双子宫"_s, u"双角子宫"_s, u"纵隔子宫"_s, u"浆膜下肌瘤"_s, u"肌壁间肌瘤"_s, u"宫颈囊肿"_s,
               u"宫内节育环"_s, u"节育环下移"_s, u"双孕囊"_s, u"孕囊旁积液"_s, u"子宫直肠窝积液"_s});
        stage(region::EarlyPregnancy, u"早孕"_s, {describeEarlyPregnancy, concludeEarlyPregnancy},
              {u"双子宫"_s, u"双角子宫"_s, u"纵隔子宫"_s, u"浆膜下肌瘤"_s, u"肌壁间肌瘤"_s, u"宫颈囊肿"_s,
               u"宫内节育环"_s, u"节育环下移"_s, u"子宫直肠窝积液"_s, u"双孕囊双胎"_s, u"单孕囊双胎"_s, u"孕囊旁积液"_s,
               u"难免流产"_s, u"不全流产"_s, u"胚胎停止发育"_s, u"过期流产"_s});
        stage(region::EarlyMidPregnancy, u"早中孕"_s, {describeSecondTrimester, concludeSecondTrimester},
              {u"脐带绕颈"_s, u"单脐动脉"_s, u"胎盘前置状态"_s, u"胎盘早剥"_s, u"轮状胎盘"_s, u"脑膨出"_s, u"无脑儿"_s,
               u"单腔心"_s, u"脊柱裂"_s, u"腹裂"_s, u"胎死宫内"_s});
        stage(region::MidLatePregnancy, u"中晚孕"_s, {describeLatePregnancy, concludeLatePregnancy},
              {u"脐带绕颈"_s, u"单脐动脉"_s, u"右肾窦分离"_s, u"左肾窦分离"_s, u"低置胎盘"_s, u"边缘性前置胎盘"_s,
               u"部分性前置胎盘"_s, u"中央性前置胎盘"_s, u"轮状胎盘"_s, u"胎盘植入"_s, u"胎盘早剥"_s, u"唇裂"_s,
               u"脑积液"_s, u"Dandy－Walker综合征"_s, u"脑膨出"_s, u"无脑儿"_s, u"单腔心"_s, u"脊柱裂"_s,
               u"腹裂"_s, u"十二指肠闭锁"_s, u"结肠扩张"_s, u"致死性软骨发育不全"_s, u"胎死宫内"_s});
        // One part covers all four stages; the findings and impression hooks above decide which
        // stage it writes.
        f.parts.append({190, 0, nullptr, DopplerCount::Counts, NoteRule::None, pregnancyFindings, pregnancyImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
