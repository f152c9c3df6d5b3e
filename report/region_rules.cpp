/*
 * Turns a region number and its picked disease codes into report text. describeRegion and
 * concludeRegion look up the region's rule pair through rulesFor, wrap the codes in a Picks and
 * call the rule; a region without that rule gives an empty result. Picks answers each rule's
 * questions by mapping a disease name to its one-character code and searching the code text.
 * asOneSentence, sideWord, finish and joinPhrases are shared helpers the rules use to shape their
 * text.
 */
#include "report/region_rules.h"

#include "report/findings_catalog.h"
#include "report/regions/region.h"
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
    // A null code means the region's list has no such name, so the pick counts as absent rather
    // than matching anything.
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
    // Every inner full stop becomes a comma and any trailing mark is replaced by one final "。".
    // For example, "甲。乙，" becomes "甲，乙，", then "甲，乙", then "甲，乙。".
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
    // An explicit side from the caller wins; otherwise the region number decides, so one rule can
    // serve a paired right and left region.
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

RegionRules rulesFor(int regionNumber)
{
    const RegionDefinition* r = regionDefinition(regionNumber);
    // An unknown region number gives null function pointers, which describeRegion and
    // concludeRegion treat as "no rule".
    return r ? r->rules : RegionRules{};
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
