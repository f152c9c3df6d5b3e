#pragma once
// The phrase rules of the carotid arteries, the thyroid and the abdominal
// organs, one pair per region.

#include "report/region_rules.h"

namespace report {

RegionRules carotidRules();
RegionRules thyroidRules();
RegionRules liverRules();
RegionRules gallbladderRules();
RegionRules pancreasRules();
RegionRules spleenRules();
RegionRules kidneyRules(); // 右肾 and 左肾 alike; the side word comes with the call

} // namespace report
