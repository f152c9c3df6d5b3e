/*
 * Picks the describe and conclude functions for each region number that has a case here, and
 * supplies the helpers those functions share. A lesion's Doppler wording goes through doppler(),
 * which puts an invisible tag in front of the clause. finish() then checks for that tag to set
 * ownDoppler and strips it from the text. So every doppler() call must happen before finish() runs
 * on the assembled text; a clause added after finish() would never be counted.
 */
#include "report/region_rules_other.h"

#include "report/region_rules_other_detail.h"
#include "report/rule_text.h"

namespace report {

namespace other {

namespace {
using namespace Qt::StringLiterals;

// Marks where a Doppler clause (or its B-mode mark) was written; removed by
// finish() before the text leaves the rule.
constexpr QChar kDopplerTag{0x1F};
} // namespace

bool has(const RuleInput& in, const QString& listName)
{
    return in.picks.has(listName);
}

// An explicit side in the input wins. Otherwise the region number decides: with side empty and
// rightRegion 17, region 17 gives "右" and region 18 gives "左".
QString sideWord(const RuleInput& in, int rightRegion)
{
    if (!in.side.isEmpty())
        return in.side;
    return in.picks.region() == rightRegion ? u"右"_s : u"左"_s;
}

QString doppler(const RuleInput& in, const QString& colour, const QString& mark)
{
    // The tag is added under both report types, so a B-mode mark still counts as a Doppler
    // position for finish().
    return QString(kDopplerTag) + (in.colourReport ? colour : mark);
}

Description finish(QString text, bool asOneSentence)
{
    Description d;
    // The tag must be tested before it is removed. Any surviving tag anywhere in the text sets
    // ownDoppler.
    d.ownDoppler = text.contains(kDopplerTag);
    text.remove(kDopplerTag);
    // The bool parameter hides the function of the same name, so the call needs the report::
    // qualifier.
    d.text = asOneSentence ? report::asOneSentence(text) : text;
    return d;
}

} // namespace other

RegionRules otherRegionRules(int regionNumber)
{
    using namespace other;
    // Paired regions share one function pair and tell their sides apart through sideWord(). Any
    // number without a case gets an empty RuleRules value.
    switch (regionNumber) {
    case 1: // 右眼
    case 2: // 左眼
        return {describeEye, concludeEye};
    case 5: // 右乳房
    case 6: // 左乳房
        return {describeBreast, concludeBreast};
    case 7:
        return {describeHeart, concludeHeart};
    case 14:
        return {describeBladder, concludeBladder};
    case 15:
        return {describeProstate, concludeProstate};
    case 16:
        return {describeSeminalVesicles, concludeSeminalVesicles};
    case 17: // 右睾丸
    case 18: // 左睾丸
        return {describeTestis, concludeTestis};
    case 19:
        return {describeStomach, concludeStomach};
    case 20:
        return {describeBowel, concludeBowel};
    case 21:
        return {describeAppendix, concludeAppendix};
    case 22:
        return {describeUterus, concludeUterus};
    case 23: // 右附件
    case 24: // 左附件
        return {describeAdnexa, concludeAdnexa};
    case 26:
        return {describeVeryEarlyPregnancy, concludeVeryEarlyPregnancy};
    case 27:
        return {describeEarlyPregnancy, concludeEarlyPregnancy};
    case 28:
        return {describeSecondTrimester, concludeSecondTrimester};
    case 29:
        return {describeLatePregnancy, concludeLatePregnancy};
    case 30: // 右腿血管
    case 31: // 左腿血管
        return {describeLeg, concludeLeg};
    case 32:
        return {describeBodySurface, concludeBodySurface};
    default:
        return {};
    }
}

} // namespace report
