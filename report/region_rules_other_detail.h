#pragma once
// Shared plumbing of the phrase rules in region_rules_other*.cpp: asking for a
// picked disease, Doppler clauses that follow the report type, the one-sentence
// punctuation of a region (report::asOneSentence), and "伴"/"，"-joined
// impression phrases (report::joinPhrases, report::conclusionOf).

#include "report/region_rules.h"
#include "report/rule_text.h"

#include <QString>
#include <QStringList>

namespace report::other {

// True when the disease with this list name is picked for the rule's region.
bool has(const RuleInput& in, const QString& listName);

// The side word of a paired region: the caller's side when given, otherwise
// the side the region itself stands for ("右" for rightRegion, "左" else).
QString sideWord(const RuleInput& in, int rightRegion);

// A lesion's Doppler clause: `colour` under "彩超报告", under "B超报告" the
// closing mark of the clause instead. The result carries an invisible tag so
// that finish() can tell whether a Doppler position survived into the text,
// even when a later test overwrote the slot that held it.
QString doppler(const RuleInput& in, const QString& colour, const QString& mark);

// Strips the Doppler tags, sets OwnDoppler from them and, when asked, reads
// the text as one sentence.
Description finish(QString text, bool asOneSentence);

// The rules of each region family.
Description describeEye(const RuleInput& in);
Conclusion concludeEye(const RuleInput& in);
Description describeBreast(const RuleInput& in);
Conclusion concludeBreast(const RuleInput& in);
Description describeHeart(const RuleInput& in);
Conclusion concludeHeart(const RuleInput& in);

Description describeStomach(const RuleInput& in);
Conclusion concludeStomach(const RuleInput& in);
Description describeBowel(const RuleInput& in);
Conclusion concludeBowel(const RuleInput& in);
Description describeAppendix(const RuleInput& in);
Conclusion concludeAppendix(const RuleInput& in);

Description describeBladder(const RuleInput& in);
Conclusion concludeBladder(const RuleInput& in);
Description describeProstate(const RuleInput& in);
Conclusion concludeProstate(const RuleInput& in);
Description describeSeminalVesicles(const RuleInput& in);
Conclusion concludeSeminalVesicles(const RuleInput& in);
Description describeTestis(const RuleInput& in);
Conclusion concludeTestis(const RuleInput& in);

Description describeUterus(const RuleInput& in);
Conclusion concludeUterus(const RuleInput& in);
Description describeAdnexa(const RuleInput& in);
Conclusion concludeAdnexa(const RuleInput& in);

Description describeVeryEarlyPregnancy(const RuleInput& in);
Conclusion concludeVeryEarlyPregnancy(const RuleInput& in);
Description describeEarlyPregnancy(const RuleInput& in);
Conclusion concludeEarlyPregnancy(const RuleInput& in);
Description describeSecondTrimester(const RuleInput& in);
Conclusion concludeSecondTrimester(const RuleInput& in);
Description describeLatePregnancy(const RuleInput& in);
Conclusion concludeLatePregnancy(const RuleInput& in);

Description describeBodySurface(const RuleInput& in);
Conclusion concludeBodySurface(const RuleInput& in);
Description describeLeg(const RuleInput& in);
Conclusion concludeLeg(const RuleInput& in);

} // namespace report::other
