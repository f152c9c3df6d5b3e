#include "report/region_rules.h"

#include "report/findings_catalog.h"
#include "report/region_rules_core.h"
#include "report/region_rules_other.h"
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

QString joinPhrases(const QStringList& phrases, const QString& joiner)
{
    if (phrases.isEmpty())
        return {};
    return phrases.join(joiner) + u'。';
}

RegionRules rulesFor(int regionNumber)
{
    switch (regionNumber) {
    case region::Carotid: return carotidRules();
    case region::Thyroid: return thyroidRules();
    case region::Liver: return liverRules();
    case region::Gallbladder: return gallbladderRules();
    case region::Pancreas: return pancreasRules();
    case region::Spleen: return spleenRules();
    case region::RightKidney:
    case region::LeftKidney: return kidneyRules();
    default: return otherRegionRules(regionNumber);
    }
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
