#include "report/region_rules.h"

#include "report/findings_catalog.h"
#include "report/region_rules_by_anatomy.h"
#include "report/rule_text.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace report {

Picks::Picks(int regionNumber, QString codes)
    : m_region(regionNumber)
    , m_codes(std::move(codes))
{
}

bool Picks::has(const QString& name) const
{
    const QChar code = diseaseCodeByName(m_region, name);
    if (code.isNull()) {
        // A rule asked for a disease its region does not list: a slip in the
        // rule, never a user error. The catalog sweep test fails on this.
        qWarning().noquote() << "region" << m_region << "lists no disease" << name;
        return false;
    }
    return m_codes.contains(code);
}

QString asOneSentence(QString text)
{
    text.replace(u'。', u'，');
    if (text.isEmpty())
        return text;
    static const QString closingMarks = u"，。；、：,;"_s;
    if (closingMarks.contains(text.back()))
        text.chop(1);
    return text + u'。';
}

QString sideWord(const RuleInput& in, int rightRegion)
{
    if (!in.side.isEmpty())
        return in.side;
    return in.picks.region() == rightRegion ? u"右"_s : u"左"_s;
}

Description finish(const RuleText& text, bool oneSentence)
{
    Description d;
    d.ownDoppler = text.hasDoppler();
    d.text = oneSentence ? asOneSentence(text.text()) : text.text();
    return d;
}

QString joinPhrases(const QStringList& phrases, const QString& joiner)
{
    if (phrases.isEmpty())
        return {};
    return phrases.join(joiner) + u'。';
}

namespace {

struct RegistryEntry {
    int region;
    RegionRules rules;
};

// Every region with a disease list and its pair of rules, in region order.
// The catalog sweep test fails for a region with a list but no entry here.
const RegistryEntry kRuleRegistry[] = {
    {region::RightEye, {rules::describeEye, rules::concludeEye}},
    {region::LeftEye, {rules::describeEye, rules::concludeEye}},
    {region::Carotid, {rules::describeCarotid, rules::concludeCarotid}},
    {region::Thyroid, {rules::describeThyroid, rules::concludeThyroid}},
    {region::RightBreast, {rules::describeBreast, rules::concludeBreast}},
    {region::LeftBreast, {rules::describeBreast, rules::concludeBreast}},
    {region::Heart, {rules::describeHeart, rules::concludeHeart}},
    {region::Liver, {rules::describeLiver, rules::concludeLiver}},
    {region::Gallbladder, {rules::describeGallbladder, rules::concludeGallbladder}},
    {region::Pancreas, {rules::describePancreas, rules::concludePancreas}},
    {region::Spleen, {rules::describeSpleen, rules::concludeSpleen}},
    {region::RightKidney, {rules::describeKidney, rules::concludeKidney}},
    {region::LeftKidney, {rules::describeKidney, rules::concludeKidney}},
    {region::Bladder, {rules::describeBladder, rules::concludeBladder}},
    {region::Prostate, {rules::describeProstate, rules::concludeProstate}},
    {region::SeminalVesicles, {rules::describeSeminalVesicles, rules::concludeSeminalVesicles}},
    {region::RightTestis, {rules::describeTestis, rules::concludeTestis}},
    {region::LeftTestis, {rules::describeTestis, rules::concludeTestis}},
    {region::Stomach, {rules::describeStomach, rules::concludeStomach}},
    {region::Bowel, {rules::describeBowel, rules::concludeBowel}},
    {region::Appendix, {rules::describeAppendix, rules::concludeAppendix}},
    {region::Uterus, {rules::describeUterus, rules::concludeUterus}},
    {region::RightAdnexa, {rules::describeAdnexa, rules::concludeAdnexa}},
    {region::LeftAdnexa, {rules::describeAdnexa, rules::concludeAdnexa}},
    {region::VeryEarlyPregnancy, {rules::describeVeryEarlyPregnancy, rules::concludeVeryEarlyPregnancy}},
    {region::EarlyPregnancy, {rules::describeEarlyPregnancy, rules::concludeEarlyPregnancy}},
    {region::EarlyMidPregnancy, {rules::describeSecondTrimester, rules::concludeSecondTrimester}},
    {region::MidLatePregnancy, {rules::describeLatePregnancy, rules::concludeLatePregnancy}},
    {region::RightLeg, {rules::describeLeg, rules::concludeLeg}},
    {region::LeftLeg, {rules::describeLeg, rules::concludeLeg}},
    {region::BodySurface, {rules::describeBodySurface, rules::concludeBodySurface}},
};

} // namespace

RegionRules rulesFor(int regionNumber)
{
    for (const RegistryEntry& e : kRuleRegistry) {
        if (e.region == regionNumber)
            return e.rules;
    }
    return {};
}

Description describeRegion(int regionNumber, const QString& codes, const QString& side, bool colourReport)
{
    const RegionRules rules = rulesFor(regionNumber);
    if (!rules.describe)
        return {};
    const Picks picks(regionNumber, codes);
    return rules.describe(RuleInput{picks, side, colourReport});
}

Conclusion concludeRegion(int regionNumber, const QString& codes, const QString& side, bool colourReport)
{
    const RegionRules rules = rulesFor(regionNumber);
    if (!rules.conclude)
        return {};
    const Picks picks(regionNumber, codes);
    return rules.conclude(RuleInput{picks, side, colourReport});
}

} // namespace report
