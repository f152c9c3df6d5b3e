#pragma once
// Phrase rules of the regions outside the abdominal organs, thyroid and
// carotid arteries: eyes, breasts, heart, stomach, bladder, prostate, seminal
// vesicles, testes, appendix, bowel, uterus, the four stages of pregnancy,
// adnexa, body surface and the leg vessels.

#include "report/region_rules.h"

namespace report {

// The rules of one of those regions by region number (1..34); {} for a region
// handled elsewhere or without a disease list.
RegionRules otherRegionRules(int regionNumber);

} // namespace report
