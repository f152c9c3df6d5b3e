#include "report/region_rules_other.h"

namespace report {

RegionRules otherRegionRules(int regionNumber)
{
    (void)regionNumber;
    return {};
}

} // namespace report
