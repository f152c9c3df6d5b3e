#include "report/quick_compose.h"

#include "report/findings_catalog.h"
#include "report/region_rules.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QString kLineBreak = u"\r\n"_s;

// The uterus beside an ectopic pregnancy: findings and impression.
const QString kEmptyCavity = u"宫腔内未见明显孕囊回声。"_s;
const QString kEmptyCavityPhrase = u"宫内未见明显孕囊回声。"_s;

// The free blood of a ruptured ectopic pregnancy, as the adnexa describe it.
const QString kFreeBloodSentence = u"盆腹腔见无回声区，深mm，内见细密点状回声。"_s;

// Only ticked regions take part: codes marked in the list of a region that
// was never ticked (the list not confirmed) are ignored.
class View {
public:
    View(const SelectionState& s, bool colour)
        : m_s(s)
        , m_colour(colour)
    {
        m_freeBlood = computeFreeBlood();
    }
    bool colour() const { return m_colour; }
    bool ticked(int r) const { return m_s[r].ticked; }
    // The codes the rules see. The blood of a ruptured ectopic pregnancy
    // fills the recto-uterine pouch (or, after a hysterectomy, the pelvis
    // above the vaginal stump) and is described with the pregnancy: the
    // pouch fluid picked for the uterus or an early pregnancy is that same
    // fluid, so it is neither described nor given a line of its own again.
    QString codes(int r) const
    {
        QString c = picked(r);
        if (m_freeBlood && (r == region::Uterus || r == region::VeryEarlyPregnancy || r == region::EarlyPregnancy))
            c.remove(diseaseCodeByName(r, u"子宫直肠窝积液"_s));
        return c;
    }
    bool abnormal(int r) const { return !codes(r).isEmpty(); }
    bool holds(int r, const QString& disease) const
    {
        const QChar code = diseaseCodeByName(r, disease);
        return !code.isNull() && codes(r).contains(code);
    }
    // The region holds that one disease and nothing else.
    bool holdsOnly(int r, const QString& disease) const
    {
        const QChar code = diseaseCodeByName(r, disease);
        const QString c = codes(r);
        if (code.isNull() || c.isEmpty())
            return false;
        for (QChar ch : c) {
            if (ch != code)
                return false;
        }
        return true;
    }
    bool sameCodes(int r1, int r2) const
    {
        // Order and repetition do not matter to the rules.
        QString a = codes(r1), b = codes(r2);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
        b.erase(std::unique(b.begin(), b.end()), b.end());
        return a == b;
    }
    Description describe(int r, const QString& side = {}) const { return describeRegion(r, codes(r), side, m_colour); }
    Conclusion conclude(int r, const QString& side = {}) const { return concludeRegion(r, codes(r), side, m_colour); }
    QString normal(int r, NormalCase variant = NormalCase::Alone) const
    {
        return normalDescription(r, variant, m_colour);
    }

    // The adnexa rule describes both ovaries (polycystic ovaries and the
    // like); either of its outputs may say so.
    bool bothSides(int r) const { return describe(r).bothSides || conclude(r).bothSides; }

    // An adnexa side's codes whose findings describe both ovaries (both),
    // or the side's own findings (not both).
    QString ovaryCodes(int r, bool both) const
    {
        QString out;
        for (QChar c : codes(r)) {
            if (describeRegion(r, QString(c), {}, m_colour).bothSides == both)
                out += c;
        }
        return out;
    }
    Description describeCodes(int r, const QString& c) const { return describeRegion(r, c, {}, m_colour); }
    Conclusion concludeCodes(int r, const QString& c) const { return concludeRegion(r, c, {}, m_colour); }

    // The adnexa are not described when the uterus and adnexa could not be
    // made out at all.
    bool adnexaHidden() const
    {
        return picked(region::Uterus).contains(diseaseCodeByName(region::Uterus, u"子宫附件显示不清"_s));
    }

    // An adnexa finding describes free blood in the pelvis and abdomen.
    bool freeBlood() const { return m_freeBlood; }

    // An ectopic pregnancy is picked for an adnexa that was made out.
    bool ectopic() const
    {
        if (adnexaHidden())
            return false;
        for (int r : {int(region::RightAdnexa), int(region::LeftAdnexa)}) {
            if (holds(r, u"未破裂宫外孕"_s) || holds(r, u"已破裂宫外孕"_s))
                return true;
        }
        return false;
    }

    // A pregnancy of any stage is examined, or an ectopic one is picked:
    // there is no next period to look after.
    bool pregnant() const
    {
        for (int r : {int(region::VeryEarlyPregnancy), int(region::EarlyPregnancy), int(region::EarlyMidPregnancy),
                      int(region::MidLatePregnancy)}) {
            if (ticked(r))
                return true;
        }
        return ectopic();
    }

    // Beside an ectopic pregnancy the uterine cavity is said to hold no sac,
    // unless a pregnancy in the uterus is examined too or there is no cavity
    // left to look into.
    bool emptyCavityDue() const
    {
        if (!ticked(region::Uterus) || !ectopic())
            return false;
        for (int r : {int(region::VeryEarlyPregnancy), int(region::EarlyPregnancy), int(region::EarlyMidPregnancy),
                      int(region::MidLatePregnancy)}) {
            if (ticked(r))
                return false;
        }
        for (const QString& d : {u"子宫全切术后"_s, u"始基子宫"_s, u"宫颈残端"_s})
            if (holds(region::Uterus, d))
                return false;
        return true;
    }

private:
    QString picked(int r) const { return ticked(r) ? m_s[r].codes : QString(); }

    bool computeFreeBlood() const
    {
        if (adnexaHidden())
            return false;
        for (int r : {int(region::RightAdnexa), int(region::LeftAdnexa)}) {
            if (abnormal(r) && describe(r).freeBlood)
                return true;
        }
        return false;
    }

    const SelectionState& m_s;
    bool m_colour;
    bool m_freeBlood = false;
};

QString rightSide()
{
    return u"右"_s;
}

QString leftSide()
{
    return u"左"_s;
}

// How a paired region's side is written and how its two sides are put
// together; one rule per pair, used by both the findings and the impression.
enum class SideWord {
    InRule, // the rule writes "右", "左" or "双" itself
    Prefix, // the side word goes in front of the rule's text ("右侧…", impression "右…")
};

struct PairRule {
    int right;
    int left;
    SideWord side;
    bool mergeEqualFindings; // findings: equal lists on both sides described once with "双"
    bool paragraphs;         // each side its own paragraph; a normal side in full, also in the impression
};

const PairRule kEyes{region::RightEye, region::LeftEye, SideWord::InRule, false, false};
const PairRule kBreasts{region::RightBreast, region::LeftBreast, SideWord::Prefix, false, false};
const PairRule kKidneys{region::RightKidney, region::LeftKidney, SideWord::InRule, false, false};
const PairRule kTestes{region::RightTestis, region::LeftTestis, SideWord::InRule, true, false};
const PairRule kLegs{region::RightLeg, region::LeftLeg, SideWord::InRule, false, true};

// Which sides of a pair are ticked and which of them hold findings.
enum class PairCase { None, RightOnly, LeftOnly, BothNormal, RightAbnormal, LeftAbnormal, BothAbnormal };

PairCase pairCaseOf(const View& v, int right, int left)
{
    const bool rt = v.ticked(right), lt = v.ticked(left);
    const bool ra = v.abnormal(right), la = v.abnormal(left);
    if (rt && lt) {
        if (ra && la)
            return PairCase::BothAbnormal;
        if (ra)
            return PairCase::RightAbnormal;
        if (la)
            return PairCase::LeftAbnormal;
        return PairCase::BothNormal;
    }
    if (rt)
        return PairCase::RightOnly;
    if (lt)
        return PairCase::LeftOnly;
    return PairCase::None;
}

// When a region's note stands in the impression's normal sentence.
enum class NoteRule {
    None,         // no note: the region always has a phrase or a normal name
    WhenNotShown, // the "not shown" entry gave no phrase
    WhenNormal,   // ticked without diseases: it could not be assessed (appendix, bowel)
};

// Whether a region's written text makes the general Doppler sentence due.
enum class DopplerCount {
    Counts,         // examined with Doppler
    UnlessNotShown, // counts unless the region could not be shown
    Never,          // never examined with Doppler
};

// The parts of both report texts in their order. A part is a region with
// its rules, a pair of regions with its pair rule, or a group the composers
// write in their own way (heart, carotid, seminal vesicles, uterus,
// pregnancy, adnexa, the closing of the findings or of the normal sentence,
// effusions, body surface, legs).
enum class Part { Region, Pair, Heart, Carotid, SeminalVesicles, Uterus, Pregnancy, Adnexa, Close, Effusions, BodySurface };

struct Step {
    Part part;
    int region = 0;                 // Part::Region
    const PairRule* pair = nullptr; // Part::Pair
    DopplerCount doppler = DopplerCount::Counts;
    NoteRule note = NoteRule::None;
};

const Step kOrder[] = {
    {Part::Heart},
    {Part::Carotid},
    {Part::Pair, 0, &kEyes},
    {Part::Region, region::Thyroid},
    {Part::Pair, 0, &kBreasts},
    {Part::Region, region::Stomach},
    {Part::Region, region::Liver},
    {Part::Region, region::Gallbladder, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown},
    {Part::Region, region::Pancreas, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown},
    {Part::Region, region::Spleen, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown},
    {Part::Pair, 0, &kKidneys},
    {Part::Region, region::Bladder, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown},
    {Part::Region, region::Prostate, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown},
    {Part::SeminalVesicles, region::SeminalVesicles},
    {Part::Pair, 0, &kTestes},
    {Part::Region, region::Appendix, nullptr, DopplerCount::Never, NoteRule::WhenNormal},
    {Part::Region, region::Bowel, nullptr, DopplerCount::Counts, NoteRule::WhenNormal},
    {Part::Uterus, region::Uterus, nullptr, DopplerCount::UnlessNotShown},
    {Part::Pregnancy},
    {Part::Adnexa},
    {Part::Close},
    {Part::Effusions},
    {Part::BodySurface, region::BodySurface, nullptr, DopplerCount::Never},
    {Part::Pair, 0, &kLegs},
};

// ---- findings -------------------------------------------------------------

class FindingsComposer {
public:
    explicit FindingsComposer(const View& v)
        : v(v)
    {
    }

    QString compose()
    {
        fetalPart();
        for (const Step& step : kOrder)
            write(step);

        const bool maternalPresent = !maternal.isEmpty();
        if (fetalPresent && maternalPresent)
            return u"胎儿："_s + kLineBreak + fetal + kLineBreak + kLineBreak + u"母体："_s
                + kLineBreak + maternal;
        if (maternalPresent)
            return maternal;
        if (fetalPresent)
            return fetal;
        return {};
    }

private:
    void write(const Step& step)
    {
        switch (step.part) {
        case Part::Region:
        case Part::SeminalVesicles:
        case Part::BodySurface: regular(step.region, step.doppler); break;
        case Part::Uterus:
            regular(step.region, step.doppler);
            if (v.emptyCavityDue())
                maternal += kEmptyCavity;
            break;
        case Part::Pair:
            if (step.pair == &kLegs)
                legs();
            else if (step.pair == &kEyes)
                eyes();
            else
                write(pairText(*step.pair));
            break;
        case Part::Heart: heart(); break;
        case Part::Carotid: carotid(); break;
        case Part::Pregnancy:
            if (v.ticked(region::VeryEarlyPregnancy))
                regular(region::VeryEarlyPregnancy, DopplerCount::Counts);
            else
                regular(region::EarlyPregnancy, DopplerCount::Counts);
            break;
        case Part::Adnexa: adnexaAndOvulation(); break;
        case Part::Close:
            if (dopplerDue && !dopplerDone && v.colour())
                maternal += generalDopplerSentence();
            break;
        case Part::Effusions:
            // Written after the general Doppler sentence.
            if (v.ticked(region::PleuralEffusion))
                maternal += v.normal(region::PleuralEffusion);
            if (v.ticked(region::Ascites))
                maternal += ascites();
            break;
        }
    }

    // Ascites beside the free blood of a ruptured ectopic pregnancy is that
    // blood: it is echoic, not clear.
    QString ascites() const
    {
        QString text = v.normal(region::Ascites);
        if (v.freeBlood())
            text.replace(u"内部透声好"_s, u"内见细密点状回声"_s);
        return text;
    }

    // Text of the region's rule, noting whether it carries its own Doppler
    // statement.
    QString described(int r, const QString& side = {})
    {
        const Description d = v.describe(r, side);
        if (d.ownDoppler)
            dopplerDone = true;
        return d.text;
    }

    void write(const QString& text, bool setsDopplerDue = true)
    {
        maternal += text;
        if (setsDopplerDue && !text.isEmpty())
            dopplerDue = true;
    }

    void fetalPart()
    {
        // The fetal description carries its own cord Doppler; the rule's
        // Doppler flag does not count for the mother's organs.
        for (int r : {int(region::EarlyMidPregnancy), int(region::MidLatePregnancy)}) {
            if (!v.ticked(r))
                continue;
            fetalPresent = true;
            if (v.abnormal(r)) {
                fetal = v.describe(r).text;
            } else {
                fetal = v.normal(r);
                if (r == region::MidLatePregnancy)
                    dopplerDone = true;
            }
            return;
        }
    }

    void heart()
    {
        if (v.ticked(region::Heart)) {
            maternal += v.abnormal(region::Heart) ? v.describe(region::Heart).text + kLineBreak + kLineBreak
                                                  : v.normal(region::Heart);
            dopplerDone = true;
        }
    }

    void carotid()
    {
        if (v.ticked(region::Carotid)) {
            maternal += v.abnormal(region::Carotid) ? v.describe(region::Carotid).text : v.normal(region::Carotid);
            dopplerDone = true;
        }
    }

    void eyes()
    {
        if (!v.ticked(region::RightEye) && !v.ticked(region::LeftEye))
            return;
        write(pairText(kEyes));
        dopplerDone = true;
    }

    void regular(int r, DopplerCount count)
    {
        if (!v.ticked(r))
            return;
        QString text;
        bool shown = true;
        if (v.abnormal(r)) {
            const Description d = v.describe(r);
            if (d.ownDoppler)
                dopplerDone = true;
            text = d.text;
            shown = d.shown;
        } else {
            text = v.normal(r);
        }
        write(text, count == DopplerCount::Counts || (count == DopplerCount::UnlessNotShown && shown));
    }

    // One side's findings with its side word.
    QString sideText(const PairRule& rule, int r, const QString& side)
    {
        if (rule.side == SideWord::Prefix)
            return side + u"侧"_s + described(r);
        return described(r, side);
    }

    // The text of a pair of regions by its rule.
    QString pairText(const PairRule& rule)
    {
        const int right = rule.right, left = rule.left;
        const bool ra = v.abnormal(right), la = v.abnormal(left);
        const QString lineBreak = rule.paragraphs ? kLineBreak : QString();
        const NormalCase beside = rule.paragraphs ? NormalCase::Alone : NormalCase::BesideAbnormalTwin;
        switch (pairCaseOf(v, right, left)) {
        case PairCase::None: return {};
        case PairCase::RightOnly: return ra ? sideText(rule, right, rightSide()) : v.normal(right);
        case PairCase::LeftOnly: return la ? sideText(rule, left, leftSide()) : v.normal(left);
        case PairCase::BothNormal: return v.normal(right, NormalCase::BothNormal);
        case PairCase::RightAbnormal: return sideText(rule, right, rightSide()) + lineBreak + v.normal(left, beside);
        case PairCase::LeftAbnormal:
            // A prefixed side follows the right side's normal text, which
            // ends with the left side's word.
            return v.normal(right, beside) + lineBreak
                + (rule.side == SideWord::Prefix ? described(left) : described(left, leftSide()));
        case PairCase::BothAbnormal:
            if (rule.mergeEqualFindings && v.sameCodes(right, left))
                return described(right, u"双"_s);
            return sideText(rule, right, rightSide()) + lineBreak + sideText(rule, left, leftSide());
        }
        return {};
    }


    // An adnexa text with its side word, or without one when the rule
    // describes both ovaries.
    QString adnexaText(int r, const QString& side)
    {
        const Description d = v.describe(r);
        if (d.ownDoppler)
            dopplerDone = true;
        return v.bothSides(r) ? d.text : side + d.text;
    }

    QString adnexaText(const Description& d, const QString& side)
    {
        if (d.ownDoppler)
            dopplerDone = true;
        return d.bothSides ? d.text : side + d.text;
    }

    // A one-sided adnexa text beside a description of both ovaries: its
    // opening ovary size is already given there.
    static QString withoutOvarySize(const QString& text, const QString& side)
    {
        const QString opening = side + u"侧卵巢大小mmXmm，"_s;
        if (!text.startsWith(opening))
            return text;
        return side + u"侧"_s + text.mid(opening.size());
    }

    // A description of both ovaries narrowed to the one that was shown.
    static QString oneOvaryOnly(QString text, bool hiddenIsRight)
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

    void adnexaAndOvulation()
    {
        if (v.adnexaHidden())
            return;
        const int right = region::RightAdnexa, left = region::LeftAdnexa;
        QString text;
        switch (pairCaseOf(v, right, left)) {
        case PairCase::None: break;
        case PairCase::RightOnly: text = v.abnormal(right) ? adnexaText(right, rightSide()) : v.normal(right); break;
        case PairCase::LeftOnly: text = v.abnormal(left) ? adnexaText(left, leftSide()) : v.normal(left); break;
        case PairCase::BothNormal: text = v.normal(right, NormalCase::BothNormal); break;
        case PairCase::RightAbnormal:
            text = adnexaText(right, rightSide());
            if (!v.bothSides(right))
                text += v.normal(left, NormalCase::BesideAbnormalTwin);
            break;
        case PairCase::LeftAbnormal:
            // The right side's normal text ends with "左", which leads
            // into the left side's description.
            text = v.bothSides(left) ? adnexaText(left, {})
                                     : v.normal(right, NormalCase::BesideAbnormalTwin) + adnexaText(left, {});
            break;
        case PairCase::BothAbnormal:
            if (v.sameCodes(right, left) && v.bothSides(right)) {
                // Both lists hold the same bilateral finding: one description.
                text = adnexaText(right, {});
            } else if (v.bothSides(right) != v.bothSides(left)) {
                // One side's finding describes both ovaries, sizes included:
                // the other ovary is not measured a second time, and an
                // ovary that was not shown is not described at all.
                const int both = v.bothSides(right) ? right : left;
                const int other = both == right ? left : right;
                const QString otherSide = other == right ? rightSide() : leftSide();
                const Description od = v.describe(other);
                if (!od.shown)
                    text = oneOvaryOnly(adnexaText(both, {}), other == right) + otherSide + od.text;
                else
                    text = adnexaText(both, {}) + withoutOvarySize(adnexaText(other, otherSide), otherSide);
            } else if (v.bothSides(right)) {
                // Each list holds a finding of both ovaries: those findings
                // are described together, each ovary measured once, then
                // the left side's own findings.
                text = adnexaText(v.describeCodes(right, v.codes(right) + v.ovaryCodes(left, true)), {});
                const QString leftOwn = v.ovaryCodes(left, false);
                if (!leftOwn.isEmpty())
                    text += withoutOvarySize(adnexaText(v.describeCodes(left, leftOwn), leftSide()), leftSide());
            } else {
                // Each side keeps its own findings.
                text = adnexaText(right, rightSide()) + adnexaText(left, leftSide());
            }
            break;
        }
        // Ruptures on both sides bleed into the one pelvis: its free blood
        // is described once.
        const qsizetype firstBlood = text.indexOf(kFreeBloodSentence);
        if (firstBlood >= 0) {
            const qsizetype from = firstBlood + kFreeBloodSentence.size();
            const qsizetype again = text.indexOf(kFreeBloodSentence, from);
            if (again >= 0)
                text.remove(again, kFreeBloodSentence.size());
        }
        // With ascites ticked, the abdominal part of the free blood is
        // described by the ascites sentence; the adnexa keep the pelvis.
        if (v.freeBlood() && v.ticked(region::Ascites))
            text.replace(u"盆腹腔见无回声区"_s, u"盆腔见无回声区"_s);
        // Adnexa that were not shown were not examined with Doppler.
        bool shown = false;
        for (int r : {right, left})
            shown = shown || (v.ticked(r) && (!v.abnormal(r) || v.describe(r).shown));
        write(text, shown);
        if (v.ticked(region::Ovulation))
            write(v.normal(region::Ovulation), false);
    }

    void legs()
    {
        const QString text = pairText(kLegs);
        if (text.isEmpty())
            return;
        if (!maternal.isEmpty())
            maternal += kLineBreak;
        maternal += text;
    }

    const View& v;
    QString fetal;
    bool fetalPresent = false;
    QString maternal;
    bool dopplerDue = false;
    bool dopplerDone = false;
};

// ---- impression -----------------------------------------------------------

// The names of the normal regions in the impression's normal sentence, in
// the order they are added. Each added name is one name ("双肾双输尿管"
// stays whole); two consecutive names are set apart with "、" unless both are
// single-organ characters of the upper abdomen, which run together as a
// sonographer writes them ("肝胆胰脾", "胃肝胆胰脾").
class NormalNames {
public:
    NormalNames& operator+=(const QString& name)
    {
        if (!name.isEmpty())
            m_names << name;
        return *this;
    }
    bool isEmpty() const { return m_names.isEmpty(); }

    QString joined() const
    {
        QString out;
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            if (i > 0 && !(runsOn(m_names[i - 1]) && runsOn(m_names[i])))
                out += u'、';
            out += m_names[i];
        }
        return out;
    }

private:
    static bool runsOn(const QString& name)
    {
        static const QStringList singles{u"胃"_s, u"肝"_s, u"胆"_s, u"胰"_s, u"脾"_s};
        return singles.contains(name);
    }

    QStringList m_names;
};

class ImpressionComposer {
public:
    explicit ImpressionComposer(const View& v)
        : v(v)
    {
    }

    QString compose()
    {
        anyWritten = computeAnyWritten();

        for (const Step& step : kOrder)
            conclude(step);

        QString result = assemble();
        if (v.ticked(region::Ovulation) && !v.holds(region::Uterus, u"始基子宫"_s))
            result += u"侧卵巢见发展/优势/成熟卵泡。"_s;
        return result;
    }

private:
    void conclude(const Step& step)
    {
        switch (step.part) {
        case Part::Region:
            if (step.note == NoteRule::None)
                regular(step.region);
            else
                withNote(step.region, step.note);
            break;
        case Part::Pair:
            if (step.pair == &kKidneys)
                kidneys();
            else
                pairConclusion(*step.pair);
            break;
        case Part::Heart: regular(region::Heart); break;
        case Part::Carotid: carotid(); break;
        case Part::SeminalVesicles: seminalVesicles(); break;
        case Part::Uterus: uterus(); break;
        case Part::Pregnancy: pregnancy(); break;
        case Part::Adnexa: adnexa(); break;
        case Part::Close:
            line(effusionLine);
            closeNormalSentence();
            break;
        case Part::Effusions:
            if (v.ticked(region::PleuralEffusion))
                line(u"胸腔积液。"_s);
            if (v.ticked(region::Ascites))
                line(u"腹腔积液。"_s);
            break;
        case Part::BodySurface: bodySurface(); break;
        }
    }

    bool computeAnyWritten() const
    {
        for (int r = 1; r <= region::Count; ++r) {
            if (!v.ticked(r) || r == region::Ovulation)
                continue;
            const bool pregnancyStage = r >= region::VeryEarlyPregnancy && r <= region::MidLatePregnancy;
            if (pregnancyStage && !v.abnormal(r))
                continue;
            return true;
        }
        return false;
    }

    void line(const QString& content)
    {
        if (!content.isEmpty())
            lines << content;
    }

    void carotid()
    {
        if (v.ticked(region::Carotid)) {
            if (v.abnormal(region::Carotid)) {
                const Conclusion c = v.conclude(region::Carotid);
                line(c.phrase);
                normals += c.healthySideName;
            } else {
                normals += normalImpressionName(region::Carotid, NormalCase::Alone);
            }
        }
    }

    void regular(int r)
    {
        if (!v.ticked(r))
            return;
        if (v.abnormal(r))
            line(v.conclude(r).phrase);
        else
            normals += normalImpressionName(r, NormalCase::Alone);
    }

    // Regions whose note stands in the normal sentence: by its rule, when
    // the region's "not shown" entry gave no phrase, or when it was ticked
    // without diseases.
    void withNote(int r, NoteRule rule)
    {
        if (!v.ticked(r))
            return;
        if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            if (c.produced)
                line(c.phrase);
            else if (rule == NoteRule::WhenNotShown)
                notesDue << r;
        } else if (rule == NoteRule::WhenNormal) {
            notesDue << r;
        } else {
            normals += normalImpressionName(r, NormalCase::Alone);
        }
    }

    // One side's impression phrase with its side word ("右", "左", "双").
    Conclusion sideConclusion(const PairRule& rule, int r, const QString& side) const
    {
        if (rule.side == SideWord::InRule)
            return v.conclude(r, side);
        Conclusion c = v.conclude(r);
        if (!c.phrase.isEmpty())
            c.phrase = side + c.phrase;
        return c;
    }

    // A normal side of a pair: named in the normal sentence, or, for a pair
    // written in paragraphs, stated in a sentence of its own.
    void normalSide(const PairRule& rule, int r, NormalCase variant)
    {
        if (rule.paragraphs)
            sentence += normalImpressionSentence(r, variant == NormalCase::BesideAbnormalTwin ? NormalCase::Alone : variant);
        else
            normals += normalImpressionName(r, variant);
    }

    // The impression of a pair of regions by its rule; equal findings on both
    // sides are concluded once as bilateral, except for a pair written in
    // paragraphs. Gives the conclusion of each side that has findings
    // ("双" ones count for both) and whether a side is normal beside an
    // abnormal twin, for the kidneys' ureters.
    struct PairOutcome {
        const Conclusion* right = nullptr;
        const Conclusion* left = nullptr;
        bool rightBesideAbnormal = false;
        bool leftBesideAbnormal = false;
    };
    PairOutcome pairConclusion(const PairRule& rule)
    {
        const int right = rule.right, left = rule.left;
        PairOutcome out;
        switch (pairCaseOf(v, right, left)) {
        case PairCase::None: break;
        case PairCase::RightOnly:
            if (v.abnormal(right)) {
                rightC = sideConclusion(rule, right, rightSide());
                line(rightC.phrase);
                out.right = &rightC;
            } else {
                normalSide(rule, right, NormalCase::Alone);
            }
            break;
        case PairCase::LeftOnly:
            if (v.abnormal(left)) {
                leftC = sideConclusion(rule, left, leftSide());
                line(leftC.phrase);
                out.left = &leftC;
            } else {
                normalSide(rule, left, NormalCase::Alone);
            }
            break;
        case PairCase::BothNormal: normalSide(rule, right, NormalCase::BothNormal); break;
        case PairCase::RightAbnormal:
            rightC = sideConclusion(rule, right, rightSide());
            line(rightC.phrase);
            normalSide(rule, left, NormalCase::BesideAbnormalTwin);
            out.right = &rightC;
            out.leftBesideAbnormal = true;
            break;
        case PairCase::LeftAbnormal:
            leftC = sideConclusion(rule, left, leftSide());
            line(leftC.phrase);
            normalSide(rule, right, NormalCase::BesideAbnormalTwin);
            out.left = &leftC;
            out.rightBesideAbnormal = true;
            break;
        case PairCase::BothAbnormal:
            if (!rule.paragraphs && v.sameCodes(right, left)) {
                rightC = sideConclusion(rule, right, u"双"_s);
                line(rightC.phrase);
                out.right = out.left = &rightC;
            } else {
                rightC = sideConclusion(rule, right, rightSide());
                leftC = sideConclusion(rule, left, leftSide());
                line(rightC.phrase + leftC.phrase);
                out.right = &rightC;
                out.left = &leftC;
            }
            break;
        }
        return out;
    }



    void kidneys()
    {
        const PairOutcome o = pairConclusion(kKidneys);
        // A ureter is named free beside a normal kidney that stands next to
        // an abnormal one, or when its own kidney's rule says so.
        const bool rightUreterFree = o.rightBesideAbnormal || (o.right && o.right->ureterFree);
        const bool leftUreterFree = o.leftBesideAbnormal || (o.left && o.left->ureterFree);
        if (rightUreterFree && leftUreterFree)
            normals += u"双输尿管"_s;
        else if (rightUreterFree)
            normals += u"右输尿管"_s;
        else if (leftUreterFree)
            normals += u"左输尿管"_s;
    }

    void seminalVesicles()
    {
        const int r = region::SeminalVesicles;
        if (!v.ticked(r))
            return;
        if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            line(c.phrase);
            normals += c.healthySideName;
        } else {
            normals += normalImpressionName(r, NormalCase::Alone);
        }
    }

    void uterus()
    {
        const int r = region::Uterus;
        if (!v.ticked(r))
            return;
        // Beside an ectopic pregnancy a uterus without findings of its own
        // is not called normal: its cavity holds no sac.
        const auto normalUterus = [&] {
            if (v.emptyCavityDue())
                line(kEmptyCavityPhrase);
            else
                normals += normalImpressionName(r, NormalCase::Alone);
        };
        if (v.holdsOnly(r, u"子宫直肠窝积液"_s)) {
            normalUterus();
            effusionLine = u"子宫直肠窝积液。"_s;
        } else if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            line(c.phrase);
            if (!c.effusionLine.isEmpty())
                effusionLine = c.effusionLine;
        } else {
            normalUterus();
        }
    }

    void pregnancy()
    {
        for (int r : {int(region::VeryEarlyPregnancy), int(region::EarlyPregnancy)}) {
            if (!v.ticked(r))
                continue;
            if (v.abnormal(r) && !v.holdsOnly(r, u"子宫直肠窝积液"_s)) {
                const Conclusion c = v.conclude(r);
                line(c.phrase);
                if (!c.effusionLine.isEmpty())
                    effusionLine = c.effusionLine;
            } else {
                pregnancyNormal = normalImpressionSentence(r, NormalCase::Alone);
                earlyPregnancy = true;
                if (v.abnormal(r))
                    effusionLine = u"子宫直肠窝积液。"_s;
            }
            return;
        }
        for (int r : {int(region::EarlyMidPregnancy), int(region::MidLatePregnancy)}) {
            if (!v.ticked(r))
                continue;
            if (v.abnormal(r))
                line(v.conclude(r).phrase);
            else
                pregnancyNormal = normalImpressionSentence(r, NormalCase::Alone);
            return;
        }
    }

    // The label of an adnexa phrase: "双附件" when the rule describes both
    // ovaries, otherwise the side's own name.
    QString adnexaLabel(int r) const
    {
        if (v.bothSides(r))
            return u"双附件"_s;
        return r == region::RightAdnexa ? u"右附件"_s : u"左附件"_s;
    }

    // An adnexa phrase beside the other side's "not shown" note: a finding
    // of both ovaries can only speak of the ovary that was shown, so the
    // phrase names that side, and the one-sided findings joined to it need
    // no side name of their own.
    QString shownOvaryOnly(int r, QString phrase) const
    {
        const QString side = r == region::RightAdnexa ? u"右附件"_s : u"左附件"_s;
        if (v.bothSides(r))
            phrase.replace(u"伴"_s + side, u"伴"_s);
        // Polycystic change is the ovary's own.
        if (phrase.startsWith(u"多囊样改变"_s))
            return (r == region::RightAdnexa ? u"右侧卵巢"_s : u"左侧卵巢"_s) + phrase;
        return side + phrase;
    }

    // An adnexa line in a pregnancy: a cyst is not looked at again after a
    // period, and a corpus luteum is the pregnancy's own.
    void adnexaLine(QString content)
    {
        if (v.pregnant()) {
            content.remove(u"，建议月经后复查"_s);
            content.replace(u"（黄体囊肿可能）"_s, u"（妊娠黄体可能）"_s);
        }
        line(content);
    }

    void adnexa()
    {
        if (v.adnexaHidden())
            return;
        const int right = region::RightAdnexa, left = region::LeftAdnexa;

        // One abnormal side: its finding as a line, or its note when it was
        // not shown.
        auto oneSide = [&](int r, bool& noteDue) {
            const Conclusion c = v.conclude(r);
            if (c.produced)
                adnexaLine(adnexaLabel(r) + c.phrase);
            else
                noteDue = true;
            return c.produced && v.bothSides(r);
        };

        switch (pairCaseOf(v, right, left)) {
        case PairCase::None: break;
        case PairCase::RightOnly:
            if (v.abnormal(right))
                oneSide(right, rightAdnexaNote);
            else
                normals += normalImpressionName(right, NormalCase::Alone);
            break;
        case PairCase::LeftOnly:
            if (v.abnormal(left))
                oneSide(left, leftAdnexaNote);
            else
                normals += normalImpressionName(left, NormalCase::Alone);
            break;
        case PairCase::BothNormal: normals += normalImpressionName(right, NormalCase::BothNormal); break;
        case PairCase::RightAbnormal:
            if (!oneSide(right, rightAdnexaNote))
                normals += normalImpressionName(left, NormalCase::BesideAbnormalTwin);
            break;
        case PairCase::LeftAbnormal:
            if (!oneSide(left, leftAdnexaNote))
                normals += normalImpressionName(right, NormalCase::BesideAbnormalTwin);
            break;
        case PairCase::BothAbnormal:
            if (v.sameCodes(right, left)) {
                const Conclusion c = v.conclude(right);
                if (c.produced)
                    adnexaLine(u"双附件"_s + c.phrase);
                else
                    rightAdnexaNote = leftAdnexaNote = true;
            } else if (v.bothSides(right) && v.bothSides(left)) {
                // The findings of both ovaries from either list are one
                // phrase; the left side's own findings follow with its label.
                QString content = u"双附件"_s
                    + v.concludeCodes(right, v.codes(right) + v.ovaryCodes(left, true)).phrase;
                const QString leftOwn = v.ovaryCodes(left, false);
                if (!leftOwn.isEmpty())
                    content += u"左附件"_s + v.concludeCodes(left, leftOwn).phrase;
                adnexaLine(content);
            } else {
                // Different findings on each side: every finding keeps its
                // side's label ("双附件" for one that spans both ovaries),
                // and a side that was not shown gets its note, so neither
                // side's result is lost.
                const Conclusion cr = v.conclude(right);
                const Conclusion cl = v.conclude(left);
                QString content;
                if (cr.produced)
                    content += cl.produced ? adnexaLabel(right) + cr.phrase : shownOvaryOnly(right, cr.phrase);
                else
                    rightAdnexaNote = true;
                if (cl.produced)
                    content += cr.produced ? adnexaLabel(left) + cl.phrase : shownOvaryOnly(left, cl.phrase);
                else
                    leftAdnexaNote = true;
                adnexaLine(content);
            }
            break;
        }
    }

    void closeNormalSentence()
    {
        sentence = normals.joined();
        if (anyWritten && !normals.isEmpty())
            sentence += u"未见明显异常声像"_s;
        // The notes in the order of the report's parts.
        for (int r : notesDue) {
            const bool follows = !sentence.isEmpty();
            if (follows)
                sentence += u'，';
            sentence += notShownNote(r, follows);
        }
        if (rightAdnexaNote || leftAdnexaNote) {
            if (!sentence.isEmpty())
                sentence += u'，';
            sentence += adnexaNotShownNote(rightAdnexaNote, leftAdnexaNote);
        }
        if (anyWritten && !sentence.isEmpty())
            sentence += u'。';
    }

    void bodySurface()
    {
        const int r = region::BodySurface;
        if (!v.ticked(r))
            return;
        if (v.abnormal(r)) {
            const Conclusion c = v.conclude(r);
            if (c.produced)
                line(c.phrase);
        } else {
            sentence += normalImpressionSentence(r, NormalCase::Alone);
        }
    }


    QString assemble() const
    {
        QString findings;
        for (int i = 0; i < lines.size(); ++i)
            findings += QString::number(i + 1) + u'、' + lines.at(i) + kLineBreak;
        const int n = int(lines.size());
        const QString nextNumber = n > 0 ? QString::number(n + 1) + u'、' : QString();

        if (!pregnancyNormal.isEmpty() && !earlyPregnancy) {
            if (!anyWritten)
                return pregnancyNormal;
            return findings + nextNumber + pregnancyNormal
                + (sentence.isEmpty() ? QString() : u"母体"_s + sentence);
        }
        if (!pregnancyNormal.isEmpty()) {
            if (!anyWritten)
                return pregnancyNormal;
            return findings + nextNumber + pregnancyNormal + sentence;
        }
        if (!anyWritten)
            return {};
        if (n == 0)
            return sentence;
        return sentence.isEmpty() ? findings : findings + nextNumber + sentence;
    }

    const View& v;
    Conclusion rightC, leftC; // the sides of the pair last concluded
    bool anyWritten = false;
    QStringList lines;
    NormalNames normals;
    QString sentence;
    QString pregnancyNormal;
    bool earlyPregnancy = false;
    QString effusionLine; // the fluid's own line: pouch fluid, or pelvic fluid after a hysterectomy
    QList<int> notesDue; // regions whose note stands in the normal sentence
    bool rightAdnexaNote = false, leftAdnexaNote = false;
};

} // namespace

QString quickDescription(const SelectionState& selection, bool colourReport)
{
    const View view(selection, colourReport);
    return FindingsComposer(view).compose();
}

QString quickConclusion(const SelectionState& selection, bool colourReport)
{
    const View view(selection, colourReport);
    return ImpressionComposer(view).compose();
}

QString quickRemark(const SelectionState& selection)
{
    if (selection[region::EarlyMidPregnancy].ticked || selection[region::MidLatePregnancy].ticked)
        return pregnancyCaveat();
    return generalCaveat();
}

} // namespace report
