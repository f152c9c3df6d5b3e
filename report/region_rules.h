#pragma once
// The pair of phrase rules every region with a disease list owns:
// DescribeRegion turns the picked diseases into the region's findings text,
// ConcludeRegion into its impression phrase. The rules are fixed report
// knowledge; each pair lives in its region's file under report/regions/ and
// is found through the region registry.

#include <QString>

namespace report {

// Which of a region's diseases are picked. A disease counts as picked when its
// code occurs anywhere in the region's code text; order and repetition do not
// matter. Rules ask by the disease's list name, exactly as the catalog spells
// it; asking for a name the region does not list is a programming error
// (caught by the catalog sweep test).
class Picks {
public:
    Picks(int regionNumber, QString codes);
    bool has(const QString& diseaseName) const;
    bool any() const { return !m_codes.isEmpty(); }
    int region() const { return m_region; }
    const QString& codes() const { return m_codes; }

private:
    int m_region;
    QString m_codes;
};

struct RuleInput {
    const Picks& picks;
    QString side;      // "右", "左" or "双" for the rules that take a side
    bool colourReport; // "彩超报告" when true, "B超报告" when false
};

struct Description {
    QString text;
    bool ownDoppler = false; // the text carries a lesion's own Doppler clause (or its B-mode mark)
    bool bothSides = false;  // adnexa: the text describes both ovaries (no side word in front)
    bool shown = true;       // false: the text says the region could not be shown or found
    bool freeBlood = false;  // adnexa: the text describes free blood in the pelvis and abdomen
};

// What a few regions conclude beside the phrase (the side named normal, a
// ureter named free, the pouch fluid's own line) is worked out in the
// region's own file: see report/regions/region.h.
struct Conclusion {
    QString phrase;        // always ends with "。" when not empty
    bool produced = false; // the phrase is a finding (not the region's "not shown" note)
};

using DescribeRule = Description (*)(const RuleInput&);
using ConcludeRule = Conclusion (*)(const RuleInput&);

struct RegionRules {
    DescribeRule describe = nullptr;
    ConcludeRule conclude = nullptr;
};

// The rules of a region by region number (1..34), from the rule registry.
// Regions without a disease list have no rules.
RegionRules rulesFor(int regionNumber);

// DescribeRegion and ConcludeRegion of a region for its code text; side is
// "右", "左" or "双" for the rules that take one, empty otherwise. A region
// without rules gives an empty result.
Description describeRegion(int regionNumber, const QString& codes, const QString& side, bool colourReport);
Conclusion concludeRegion(int regionNumber, const QString& codes, const QString& side, bool colourReport);

} // namespace report
