#pragma once
// The drafts of the two report texts while their parts are written in report
// order, and the view of the selection the parts read. The common assembly
// (quick_compose.cpp) writes a region by its rules or normal text and a pair
// by its pair rule; a region file with an assembly of its own writes into the
// same drafts through the tools here.

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/regions/region.h"
#include "report/selection_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace report {

inline const QString kLineBreak = QStringLiteral("\r\n");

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
            c.remove(diseaseCodeByName(r, QStringLiteral("子宫直肠窝积液")));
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
    Description describeCodes(int r, const QString& c) const { return describeRegion(r, c, {}, m_colour); }
    Conclusion concludeCodes(int r, const QString& c) const { return concludeRegion(r, c, {}, m_colour); }

    // The adnexa are not described when the uterus and adnexa could not be
    // made out at all.
    bool adnexaHidden() const
    {
        return picked(region::Uterus).contains(diseaseCodeByName(region::Uterus, QStringLiteral("子宫附件显示不清")));
    }

    // An adnexa finding describes free blood in the pelvis and abdomen.
    bool freeBlood() const { return m_freeBlood; }

    // An ectopic pregnancy is picked for an adnexa that was made out.
    bool ectopic() const
    {
        if (adnexaHidden())
            return false;
        for (int r : {int(region::RightAdnexa), int(region::LeftAdnexa)}) {
            if (holds(r, QStringLiteral("未破裂宫外孕")) || holds(r, QStringLiteral("已破裂宫外孕")))
                return true;
        }
        return false;
    }

    // A pregnancy of any stage is examined.
    bool pregnancyExamined() const
    {
        for (int r : {int(region::VeryEarlyPregnancy), int(region::EarlyPregnancy), int(region::EarlyMidPregnancy),
                      int(region::MidLatePregnancy)}) {
            if (ticked(r))
                return true;
        }
        return false;
    }

    // A pregnancy of any stage is examined, or an ectopic one is picked:
    // there is no next period to look after.
    bool pregnant() const { return pregnancyExamined() || ectopic(); }

    // Beside an ectopic pregnancy the uterine cavity is said to hold no sac,
    // unless a pregnancy in the uterus is examined too or there is no cavity
    // left to look into.
    bool emptyCavityDue() const
    {
        if (!ticked(region::Uterus) || !ectopic())
            return false;
        if (pregnancyExamined())
            return false;
        for (const QString& d :
             {QStringLiteral("子宫全切术后"), QStringLiteral("始基子宫"), QStringLiteral("宫颈残端")})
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

inline QString rightSide()
{
    return QStringLiteral("右");
}

inline QString leftSide()
{
    return QStringLiteral("左");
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

// Which sides of a pair are ticked and which of them hold findings.
enum class PairCase { None, RightOnly, LeftOnly, BothNormal, RightAbnormal, LeftAbnormal, BothAbnormal };

PairCase pairCaseOf(const View& v, int right, int left);

class FindingsDraft {
public:
    explicit FindingsDraft(const View& v)
        : v(v)
    {
    }

    // Text of the region's rule, noting whether it carries its own Doppler
    // statement.
    QString described(int r, const QString& side = {});
    void write(const QString& text, bool setsDopplerDue = true);
    // A single region by its rules, or its normal text when nothing is picked.
    void regular(int r, DopplerCount count);
    // The text of a pair of regions by its rule.
    QString pairText(const PairRule& rule);

    const View& v;
    QString fetal; // the fetal part of a pregnancy, written before the mother's
    bool fetalPresent = false;
    QString maternal;
    bool dopplerDue = false;  // a region examined with Doppler was written
    bool dopplerDone = false; // a text carries its own Doppler statement

private:
    QString sideText(const PairRule& rule, int r, const QString& side);
};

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
    QString joined() const;

private:
    QStringList m_names;
};

class ImpressionDraft {
public:
    explicit ImpressionDraft(const View& v)
        : v(v)
    {
    }

    void line(const QString& content);
    // A single region: its phrase, or its name in the normal sentence.
    void regular(int r);
    // A region whose note stands in the normal sentence by its rule.
    void withNote(int r, NoteRule rule);

    // The impression of a pair of regions by its rule; equal findings on
    // both sides are concluded once as bilateral, except for a pair written
    // in paragraphs. Gives the conclusion of each side that has findings
    // ("双" ones count for both) and whether a side is normal beside an
    // abnormal twin, for the kidneys' ureters.
    struct PairOutcome {
        const Conclusion* right = nullptr;
        const Conclusion* left = nullptr;
        bool rightBesideAbnormal = false;
        bool leftBesideAbnormal = false;
    };
    PairOutcome pairConclusion(const PairRule& rule);

    const View& v;
    Conclusion rightC, leftC; // the sides of the pair last concluded
    bool anyWritten = false;  // the impression holds more than a normal pregnancy
    QStringList lines;        // the numbered lines
    NormalNames normals;
    QString sentence; // the closing sentence of normal regions and notes
    // A normal pregnancy's sentence, and whether it is an early stage.
    QString pregnancyNormal;
    bool earlyPregnancy = false;
    QString effusionLine; // the fluid's own line: pouch fluid, or pelvic fluid after a hysterectomy
    QList<int> notesDue;  // regions whose note stands in the normal sentence
    QStringList lateNotes; // notes that follow those of notesDue
    QString tail;          // a sentence after the numbered lines

private:
    Conclusion sideConclusion(const PairRule& rule, int r, const QString& side) const;
    void normalSide(const PairRule& rule, int r, NormalCase variant);
};

} // namespace report
