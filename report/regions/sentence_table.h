#pragma once
// The findings of the body surface and the leg vessels: tables of complete
// sentences, one per disease, with the Doppler clause and the impression
// phrase of each.

#include "report/region_rules.h"

#include <QString>

namespace report::regions {

struct SentenceEntry {
    const char16_t* name;       // list name
    const char16_t* finding;    // the sentence up to its Doppler clause
    const char16_t* colour;     // the Doppler clause under "彩超报告" ("。" otherwise)
    const char16_t* impression; // the impression phrase
    // The impression phrase under "B超报告" when only flow proves the
    // diagnosis: what grey scale shows, the diagnosis as a suspicion.
    const char16_t* greyScale = nullptr;
};

inline QString str(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Under "B超报告" a finding proved only by flow is concluded by what grey
// scale shows, and colour Doppler is recommended at the end of the chain.
inline QString impressionOf(const RuleInput& in, const SentenceEntry& e, bool& dopplerAdvised)
{
    if (!in.colourReport && e.greyScale) {
        dopplerAdvised = true;
        return str(e.greyScale);
    }
    return str(e.impression);
}

inline QString dopplerAdvice()
{
    return QStringLiteral("建议彩色多普勒超声检查");
}

} // namespace report::regions
