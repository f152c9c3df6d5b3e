// The adnexa and the ovulation scan. One list and one rule serve both sides;
// a finding may describe both ovaries at once, which decides how the two
// sides are put together. The ovulation scan's follicles are described after
// the adnexa and close the impression.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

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

Description describeAdnexa(const RuleInput& in)
{
    if (has(in, u"显示不清"_s))
        return notShown(u"附件显示不清。"_s, {});

    // The caller writes the side word in front, unless the text speaks of
    // both ovaries; then each one-sided sentence names its own side.
    const bool both = bothOvaries(in);
    const QString ownSide = in.picks.region() == region::RightAdnexa ? u"右侧"_s : u"左侧"_s;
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
    const QString ownSide = in.picks.region() == region::RightAdnexa ? u"右附件"_s : u"左附件"_s;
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
    return conclusionOf(withAdvice(joinPhrases(p, u"伴"_s), advice));
}

// ---------------------------------------------------------------- normal texts

QString normal(int regionNumber, NormalCase variant, bool)
{
    const bool both = variant == NormalCase::BothNormal;
    const bool beside = variant == NormalCase::BesideAbnormalTwin;
    const QString side = sideWordOf(regionNumber);
    switch (regionNumber) {
    case region::RightAdnexa:
    case region::LeftAdnexa: {
        const QString body = u"侧附件区未见明显异常回声。"_s;
        if (both)
            return u"双"_s + body;
        // Beside an abnormal left side the right one leads into the left
        // side's description, which carries no side word of its own.
        if (beside && regionNumber == region::RightAdnexa)
            return side + body + u"左"_s;
        return side + body;
    }
    case region::Ovulation: return u"双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。"_s;
    default: return {};
    }
}

QString normalName(int regionNumber, NormalCase variant)
{
    const bool both = variant == NormalCase::BothNormal;
    const QString side = sideWordOf(regionNumber);
    return both ? u"双侧附件"_s : side + u"附件"_s;
}

// ---------------------------------------------------------------- place in the report

// The free blood of a ruptured ectopic pregnancy, as the adnexa describe it.
const QString kFreeBloodSentence = u"盆腹腔见无回声区，深mm，内见细密点状回声。"_s;

// The adnexa rule describes both ovaries (polycystic ovaries and the like);
// the description says so (the phrase then speaks of both ovaries too).
bool bothSides(const View& v, int r)
{
    return v.describe(r).bothSides;
}

// An adnexa side's codes whose findings describe both ovaries (both), or the
// side's own findings (not both).
QString ovaryCodes(const View& v, int r, bool both)
{
    QString out;
    for (QChar c : v.codes(r)) {
        if (v.describeCodes(r, QString(c)).bothSides == both)
            out += c;
    }
    return out;
}

// ---- findings

// An adnexa text with its side word, or without one when the rule describes
// both ovaries.
QString adnexaText(FindingsDraft& d, int r, const QString& side)
{
    const Description desc = d.v.describe(r);
    if (desc.ownDoppler)
        d.dopplerDone = true;
    return bothSides(d.v, r) ? desc.text : side + desc.text;
}

QString adnexaText(FindingsDraft& d, const Description& desc, const QString& side)
{
    if (desc.ownDoppler)
        d.dopplerDone = true;
    return desc.bothSides ? desc.text : side + desc.text;
}

// A one-sided adnexa text beside a description of both ovaries: its opening
// ovary size is already given there.
QString withoutOvarySize(const QString& text, const QString& side)
{
    const QString opening = side + u"侧卵巢大小mmXmm，"_s;
    if (!text.startsWith(opening))
        return text;
    return side + u"侧"_s + text.mid(opening.size());
}

// A description of both ovaries narrowed to the one that was shown.
QString oneOvaryOnly(QString text, bool hiddenIsRight)
{
    const QString shown = hiddenIsRight ? u"左"_s : u"右"_s;
    const QString hidden = hiddenIsRight ? u"右"_s : u"左"_s;
    text.replace(u"双侧卵巢增大，右侧卵巢大小mmXmm，左侧卵巢大小mmXmm，"_s, shown + u"侧卵巢增大，大小mmXmm，"_s);
    text.replace(u"右侧大小mmXmm，左侧大小mmXmm，"_s, u"大小mmXmm，"_s);
    text.replace(u"每侧≥12个"_s, u"≥12个"_s);
    text.replace(u"双侧卵巢"_s, shown + u"侧卵巢"_s);
    text.replace(hidden + u"侧卵巢"_s, shown + u"侧卵巢"_s);
    return text;
}

void adnexaFindings(FindingsDraft& d)
{
    const View& v = d.v;
    if (v.adnexaHidden())
        return;
    const int right = region::RightAdnexa, left = region::LeftAdnexa;
    QString text;
    switch (pairCaseOf(v, right, left)) {
    case PairCase::None: break;
    case PairCase::RightOnly: text = v.abnormal(right) ? adnexaText(d, right, rightSide()) : v.normal(right); break;
    case PairCase::LeftOnly: text = v.abnormal(left) ? adnexaText(d, left, leftSide()) : v.normal(left); break;
    case PairCase::BothNormal: text = v.normal(right, NormalCase::BothNormal); break;
    case PairCase::RightAbnormal:
        text = adnexaText(d, right, rightSide());
        if (!bothSides(v, right))
            text += v.normal(left, NormalCase::BesideAbnormalTwin);
        break;
    case PairCase::LeftAbnormal:
        // The right side's normal text ends with "左", which leads into the
        // left side's description.
        text = bothSides(v, left) ? adnexaText(d, left, {})
                                  : v.normal(right, NormalCase::BesideAbnormalTwin) + adnexaText(d, left, {});
        break;
    case PairCase::BothAbnormal:
        if (v.sameCodes(right, left) && bothSides(v, right)) {
            // Both lists hold the same bilateral finding: one description.
            text = adnexaText(d, right, {});
        } else if (bothSides(v, right) != bothSides(v, left)) {
            // One side's finding describes both ovaries, sizes included: the
            // other ovary is not measured a second time, and an ovary that
            // was not shown is not described at all.
            const int both = bothSides(v, right) ? right : left;
            const int other = both == right ? left : right;
            const QString otherSide = other == right ? rightSide() : leftSide();
            const Description od = v.describe(other);
            if (!od.shown)
                text = oneOvaryOnly(adnexaText(d, both, {}), other == right) + otherSide + od.text;
            else
                text = adnexaText(d, both, {}) + withoutOvarySize(adnexaText(d, other, otherSide), otherSide);
        } else if (bothSides(v, right)) {
            // Each list holds a finding of both ovaries: those findings are
            // described together, each ovary measured once, then the left
            // side's own findings.
            text = adnexaText(d, v.describeCodes(right, v.codes(right) + ovaryCodes(v, left, true)), {});
            const QString leftOwn = ovaryCodes(v, left, false);
            if (!leftOwn.isEmpty())
                text += withoutOvarySize(adnexaText(d, v.describeCodes(left, leftOwn), leftSide()), leftSide());
        } else {
            // Each side keeps its own findings.
            text = adnexaText(d, right, rightSide()) + adnexaText(d, left, leftSide());
        }
        break;
    }
    // Ruptures on both sides bleed into the one pelvis: its free blood is
    // described once.
    const qsizetype firstBlood = text.indexOf(kFreeBloodSentence);
    if (firstBlood >= 0) {
        const qsizetype from = firstBlood + kFreeBloodSentence.size();
        const qsizetype again = text.indexOf(kFreeBloodSentence, from);
        if (again >= 0)
            text.remove(again, kFreeBloodSentence.size());
    }
    // With ascites ticked, the abdominal part of the free blood is described
    // by the ascites sentence; the adnexa keep the pelvis.
    if (v.freeBlood() && v.ticked(region::Ascites))
        text.replace(u"盆腹腔见无回声区"_s, u"盆腔见无回声区"_s);
    // Adnexa that were not shown were not examined with Doppler.
    bool shown = false;
    for (int r : {right, left})
        shown = shown || (v.ticked(r) && (!v.abnormal(r) || v.describe(r).shown));
    d.write(text, shown);
    if (v.ticked(region::Ovulation))
        d.write(v.normal(region::Ovulation), false);
}

// ---- impression

// The label of an adnexa phrase: "双附件" when the rule describes both
// ovaries, otherwise the side's own name.
QString adnexaLabel(const View& v, int r)
{
    if (bothSides(v, r))
        return u"双附件"_s;
    return r == region::RightAdnexa ? u"右附件"_s : u"左附件"_s;
}

// An adnexa phrase beside the other side's "not shown" note: a finding of
// both ovaries can only speak of the ovary that was shown, so the phrase
// names that side, and the one-sided findings joined to it need no side name
// of their own.
QString shownOvaryOnly(const View& v, int r, QString phrase)
{
    const QString side = r == region::RightAdnexa ? u"右附件"_s : u"左附件"_s;
    if (bothSides(v, r))
        phrase.replace(u"伴"_s + side, u"伴"_s);
    // Polycystic change is the ovary's own.
    if (phrase.startsWith(u"多囊样改变"_s))
        return (r == region::RightAdnexa ? u"右侧卵巢"_s : u"左侧卵巢"_s) + phrase;
    return side + phrase;
}

// An adnexa line in a pregnancy: a cyst is not looked at again after a
// period, and a corpus luteum is the pregnancy's own.
void adnexaLine(ImpressionDraft& d, QString content)
{
    if (d.v.pregnant()) {
        content.remove(u"，建议月经后复查"_s);
        content.replace(u"（黄体囊肿可能）"_s, u"（妊娠黄体可能）"_s);
    }
    d.line(content);
}

void adnexaPairImpression(ImpressionDraft& d, bool& rightNote, bool& leftNote)
{
    const View& v = d.v;
    const int right = region::RightAdnexa, left = region::LeftAdnexa;

    // One abnormal side: its finding as a line, or its note when it was not
    // shown.
    auto oneSide = [&](int r, bool& noteDue) {
        const Conclusion c = v.conclude(r);
        if (c.produced)
            adnexaLine(d, adnexaLabel(v, r) + c.phrase);
        else
            noteDue = true;
        return c.produced && bothSides(v, r);
    };

    switch (pairCaseOf(v, right, left)) {
    case PairCase::None: break;
    case PairCase::RightOnly:
        if (v.abnormal(right))
            oneSide(right, rightNote);
        else
            d.normals += normalImpressionName(right, NormalCase::Alone);
        break;
    case PairCase::LeftOnly:
        if (v.abnormal(left))
            oneSide(left, leftNote);
        else
            d.normals += normalImpressionName(left, NormalCase::Alone);
        break;
    case PairCase::BothNormal: d.normals += normalImpressionName(right, NormalCase::BothNormal); break;
    case PairCase::RightAbnormal:
        if (!oneSide(right, rightNote))
            d.normals += normalImpressionName(left, NormalCase::BesideAbnormalTwin);
        break;
    case PairCase::LeftAbnormal:
        if (!oneSide(left, leftNote))
            d.normals += normalImpressionName(right, NormalCase::BesideAbnormalTwin);
        break;
    case PairCase::BothAbnormal:
        if (v.sameCodes(right, left)) {
            const Conclusion c = v.conclude(right);
            if (c.produced)
                adnexaLine(d, u"双附件"_s + c.phrase);
            else
                rightNote = leftNote = true;
        } else if (bothSides(v, right) && bothSides(v, left)) {
            // The findings of both ovaries from either list are one phrase;
            // the left side's own findings follow with its label.
            QString content = u"双附件"_s + v.concludeCodes(right, v.codes(right) + ovaryCodes(v, left, true)).phrase;
            const QString leftOwn = ovaryCodes(v, left, false);
            if (!leftOwn.isEmpty())
                content += u"左附件"_s + v.concludeCodes(left, leftOwn).phrase;
            adnexaLine(d, content);
        } else {
            // Different findings on each side: every finding keeps its side's
            // label ("双附件" for one that spans both ovaries), and a side
            // that was not shown gets its note, so neither side's result is
            // lost.
            const Conclusion cr = v.conclude(right);
            const Conclusion cl = v.conclude(left);
            QString content;
            if (cr.produced)
                content += cl.produced ? adnexaLabel(v, right) + cr.phrase : shownOvaryOnly(v, right, cr.phrase);
            else
                rightNote = true;
            if (cl.produced)
                content += cr.produced ? adnexaLabel(v, left) + cl.phrase : shownOvaryOnly(v, left, cl.phrase);
            else
                leftNote = true;
            adnexaLine(d, content);
        }
        break;
    }
}

void adnexaImpression(ImpressionDraft& d)
{
    const View& v = d.v;
    if (!v.adnexaHidden()) {
        bool rightNote = false, leftNote = false;
        adnexaPairImpression(d, rightNote, leftNote);
        // A side that was not shown has its note after the other notes.
        if (rightNote || leftNote)
            d.lateNotes << adnexaNotShownNote(rightNote, leftNote);
    }
    // The follicle found at an ovulation scan closes the impression.
    if (v.ticked(region::Ovulation) && !v.holds(region::Uterus, u"始基子宫"_s))
        d.tail = u"侧卵巢见发展/优势/成熟卵泡。"_s;
}

} // namespace

const RegionFile& adnexa()
{
    static const RegionFile file = [] {
        RegionFile f;
        // Both sides share the list.
        const QList<QString> list = {
            u"卵泡囊肿"_s, u"黄体囊肿"_s, u"多囊卵巢"_s, u"黄素囊肿"_s, u"巧克力囊肿"_s, u"卵巢冠囊肿"_s, u"浆液性囊腺瘤"_s, u"浆液性乳头状囊腺瘤"_s,
            u"浆液性囊腺癌"_s, u"粘液性囊腺瘤"_s, u"粘液性囊腺癌"_s, u"囊性畸胎瘤"_s, u"实质性肿瘤"_s, u"未破裂宫外孕"_s, u"已破裂宫外孕"_s, u"显示不清"_s,
        };
        RegionDefinition right;
        right.number = region::RightAdnexa;
        right.name = u"右附件"_s;
        right.diseases = list;
        right.twin = region::LeftAdnexa;
        right.rules = {describeAdnexa, concludeAdnexa};
        right.normal = normal;
        right.normalName = normalName;
        f.regions.append(right);
        RegionDefinition left = right;
        left.number = region::LeftAdnexa;
        left.name = u"左附件"_s;
        left.twin = region::RightAdnexa;
        f.regions.append(left);
        {
            RegionDefinition r;
            r.number = region::Ovulation;
            r.name = u"测排卵"_s;
            r.impression = ImpressionPresence::Never;
            r.normal = normal;
            f.regions.append(r);
        }
        f.parts.append({200, 0, nullptr, DopplerCount::Counts, NoteRule::None, adnexaFindings, adnexaImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
