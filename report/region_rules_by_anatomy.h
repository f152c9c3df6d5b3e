#pragma once
// The phrase rules of every region with a disease list, one describe/conclude
// pair per region, written with the tools of rule_text.h. The registry in
// region_rules.cpp maps region numbers to these pairs; each pair lives in the
// file of its anatomy. The kidney, eye, breast, testis, adnexa and leg rules
// serve both sides; the side word comes with the call.

#include "report/region_rules.h"
#include "report/rule_text.h"

#include <QString>
#include <QStringList>

namespace report::rules {

// region_rules_eye_breast_heart.cpp
Description describeEye(const RuleInput& in);
Conclusion concludeEye(const RuleInput& in);
Description describeBreast(const RuleInput& in);
Conclusion concludeBreast(const RuleInput& in);
Description describeHeart(const RuleInput& in);
Conclusion concludeHeart(const RuleInput& in);

// region_rules_carotid.cpp
Description describeCarotid(const RuleInput& in);
Conclusion concludeCarotid(const RuleInput& in);

// region_rules_thyroid.cpp
Description describeThyroid(const RuleInput& in);
Conclusion concludeThyroid(const RuleInput& in);

// region_rules_liver.cpp
Description describeLiver(const RuleInput& in);
Conclusion concludeLiver(const RuleInput& in);

// region_rules_upper_abdomen.cpp
Description describeGallbladder(const RuleInput& in);
Conclusion concludeGallbladder(const RuleInput& in);
Description describePancreas(const RuleInput& in);
Conclusion concludePancreas(const RuleInput& in);
Description describeSpleen(const RuleInput& in);
Conclusion concludeSpleen(const RuleInput& in);

// region_rules_kidney.cpp
Description describeKidney(const RuleInput& in);
Conclusion concludeKidney(const RuleInput& in);

// region_rules_digestive.cpp
Description describeStomach(const RuleInput& in);
Conclusion concludeStomach(const RuleInput& in);
Description describeBowel(const RuleInput& in);
Conclusion concludeBowel(const RuleInput& in);
Description describeAppendix(const RuleInput& in);
Conclusion concludeAppendix(const RuleInput& in);

// region_rules_urology.cpp
Description describeBladder(const RuleInput& in);
Conclusion concludeBladder(const RuleInput& in);
Description describeProstate(const RuleInput& in);
Conclusion concludeProstate(const RuleInput& in);
Description describeSeminalVesicles(const RuleInput& in);
Conclusion concludeSeminalVesicles(const RuleInput& in);
Description describeTestis(const RuleInput& in);
Conclusion concludeTestis(const RuleInput& in);

// region_rules_gynaecology.cpp
// The one malformation of the uterus a text describes when several were
// picked: two uterine bodies are the most complete failure of fusion and
// win; a septum seen in the cavity is more specific than a fundal notch.
// Empty when none is picked. Serves the uterus and the early pregnancies.
QString uterineMalformation(const RuleInput& in);
Description describeUterus(const RuleInput& in);
Conclusion concludeUterus(const RuleInput& in);
Description describeAdnexa(const RuleInput& in);
Conclusion concludeAdnexa(const RuleInput& in);

// region_rules_pregnancy.cpp
Description describeVeryEarlyPregnancy(const RuleInput& in);
Conclusion concludeVeryEarlyPregnancy(const RuleInput& in);
Description describeEarlyPregnancy(const RuleInput& in);
Conclusion concludeEarlyPregnancy(const RuleInput& in);
Description describeSecondTrimester(const RuleInput& in);
Conclusion concludeSecondTrimester(const RuleInput& in);
Description describeLatePregnancy(const RuleInput& in);
Conclusion concludeLatePregnancy(const RuleInput& in);

// region_rules_body_surface_legs.cpp
Description describeBodySurface(const RuleInput& in);
Conclusion concludeBodySurface(const RuleInput& in);
Description describeLeg(const RuleInput& in);
Conclusion concludeLeg(const RuleInput& in);

} // namespace report::rules
