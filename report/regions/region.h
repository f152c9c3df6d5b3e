#pragma once
// What one examination region is, held in the region's own file under
// report/regions/: its disease list, its normal texts, its phrase rules and
// its place in the report with the assembly it needs beyond the common one.
// The registry (registry.cpp) lists the region files; the findings catalog,
// the rule lookup and the report composers read every region through it.
//
// A pair of sides (eyes, breasts, kidneys, testes, adnexa, legs) and the four
// stages of pregnancy are one file each: their sides or stages share one list
// and one set of rules.

#include "report/findings_catalog.h"
#include "report/region_rules.h"

#include <QList>
#include <QString>

namespace report {

class FindingsDraft;
class ImpressionDraft;
struct PairRule;

// Whether a ticked region writes into the impression (and so makes the
// impression more than a bare pregnancy sentence).
enum class ImpressionPresence {
    Always,       // ticked is enough
    WhenAbnormal, // only with diseases picked (the pregnancy stages)
    Never,        // never on its own (ovulation)
};

struct RegionDefinition {
    int number = 0;
    QString name;           // check box caption, e.g. "肝脏"
    QList<QString> diseases; // the list in list order: the n-th name has the n-th code
    int twin = 0;           // the other side of a paired region, 0 when unpaired
    // The rules take the region's own side word when it is composed on its
    // own (eyes, kidneys, testes, legs); breasts and adnexa name their side
    // in their lists.
    bool rulesTakeSide = false;
    RegionRules rules;
    ImpressionPresence impression = ImpressionPresence::Always;

    // The normal description; none for a region without one.
    QString (*normal)(int number, NormalCase variant, bool colour) = nullptr;
    // The short name in the impression's normal list ("肝", "双肾双输尿管").
    QString (*normalName)(int number, NormalCase variant) = nullptr;
    // The whole impression sentence of a normal region not listed by name.
    QString (*normalSentence)(int number, NormalCase variant) = nullptr;
    // The impression note of a region whose "not shown" entry decides it, or
    // of a region ticked without diseases that could not be assessed.
    QString (*notShownNote)(bool followsOtherText) = nullptr;
};

// When a region's note stands in the impression's normal sentence.
enum class NoteRule {
    None,         // no note: the region always has a phrase or a normal name
    WhenNotShown, // the "not shown" entry gave no phrase
    WhenNormal,   // ticked without diseases: it could not be assessed (appendix, bowel)
};

// Whether a region's written text makes the general Doppler sentence due.
enum class DopplerCount {
    Counts,         // examined with Doppler
    UnlessNotShown, // counts unless the region could not be shown
    Never,          // never examined with Doppler
};

// A region's (or a pair's, or the pregnancy's) place in both report texts
// and how it is assembled there. Without an own assembly a part is written
// the common way: a single region by its rules or its normal text, a pair by
// its pair rule.
struct ReportPart {
    int place = 0;                  // ascending through the report
    int region = 0;                 // a single region
    const PairRule* pair = nullptr; // or a pair of sides
    DopplerCount doppler = DopplerCount::Counts;
    NoteRule note = NoteRule::None;
    void (*findings)(FindingsDraft&) = nullptr;   // the part's own findings assembly
    void (*impression)(ImpressionDraft&) = nullptr; // the part's own impression assembly
};

// The place between the regions where the findings get the general Doppler
// sentence and the impression closes its normal sentence.
constexpr int kClosingPlace = 210;

struct RegionFile {
    QList<RegionDefinition> regions;
    QList<ReportPart> parts;
};

// The 34 regions in number order.
const QList<RegionDefinition>& regionDefinitions();
// nullptr outside 1..34.
const RegionDefinition* regionDefinition(int number);
// Every part of the report in place order.
const QList<ReportPart>& reportParts();

namespace regions {

// What a few regions conclude beside their phrase, for their own impression
// assembly, each worked out in its region's file from the codes the
// region's ConcludeRegion is given (tests and the impression reader ask here
// too); a region without it gives nothing.
//
// Carotid, seminal vesicles: the side named normal beside findings on one
// side only ("右侧颈动脉"); empty when both or neither side have findings.
QString healthySideName(int regionNumber, const QString& codes);
// Kidneys: the kidney's own phrase leaves its ureter free, so the ureter is
// named normal.
bool ureterFree(int kidney, const QString& codes);
// Uterus, early pregnancies: the pouch fluid's line of its own ("子宫直肠窝积液。",
// "盆腔积液。" after a total hysterectomy); empty without pouch fluid.
QString effusionLine(int regionNumber, const QString& codes);

// The region files' own parts of the above.
QString carotidHealthySideName(const QString& codes);
QString seminalVesiclesHealthySideName(const QString& codes);
QString uterusEffusionLine(const QString& codes);
QString earlyPregnancyEffusionLine(int stage, const QString& codes);

// One function per region file.
const RegionFile& eyes();
const RegionFile& carotid();
const RegionFile& thyroid();
const RegionFile& breasts();
const RegionFile& heart();
const RegionFile& liver();
const RegionFile& gallbladder();
const RegionFile& pancreas();
const RegionFile& spleen();
const RegionFile& kidneys();
const RegionFile& bladder();
const RegionFile& prostate();
const RegionFile& seminalVesicles();
const RegionFile& testes();
const RegionFile& stomach();
const RegionFile& bowel();
const RegionFile& appendix();
const RegionFile& uterus();
const RegionFile& adnexa();
const RegionFile& pregnancy();
const RegionFile& legs();
const RegionFile& bodySurface();
const RegionFile& effusions();

// The one malformation of the uterus a text describes when several were
// picked: two uterine bodies are the most complete failure of fusion and
// win; a septum seen in the cavity is more specific than a fundal notch.
// Empty when none is picked. Serves the uterus and the early pregnancies.
QString uterineMalformation(const RuleInput& in);
} // namespace regions

} // namespace report
