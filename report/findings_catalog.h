#pragma once
// The findings catalog: the 34 examination regions the sonographer can tick,
// the diseases that can be picked for each, the normal description of every
// region, the names under which normal regions are listed in the impression,
// the "not shown" notes and the caveat texts of the remark. The lists and
// texts of a region are kept in its file under report/regions/; the catalog
// answers for all of them through the region registry.
//
// Everything here is constant report vocabulary. Many texts are fill-in
// templates: a bare unit ("mm", "cm/s", "%") or a missing word marks a blank,
// "/" separates alternatives; the sonographer completes them by hand, so they
// are reproduced exactly as they stand.

#include <QChar>
#include <QList>
#include <QString>

namespace report {

// Region numbers, the identity of a region in the selection and the catalog.
namespace region {
enum Number : int {
    RightEye = 1,
    LeftEye,
    Carotid,
    Thyroid,
    RightBreast,
    LeftBreast,
    Heart,
    Liver,
    Gallbladder,
    Pancreas,
    Spleen,
    RightKidney,
    LeftKidney,
    Bladder,
    Prostate,
    SeminalVesicles,
    RightTestis,
    LeftTestis,
    Stomach,
    Bowel,
    Appendix,
    Uterus,
    RightAdnexa,
    LeftAdnexa,
    Ovulation,
    VeryEarlyPregnancy, // 早早孕
    EarlyPregnancy,     // 早孕
    EarlyMidPregnancy,  // 早中孕
    MidLatePregnancy,   // 中晚孕
    RightLeg,
    LeftLeg,
    BodySurface,
    PleuralEffusion,
    Ascites,
};
constexpr int Count = 34;
} // namespace region

struct DiseaseOption {
    int position = 0; // 1-based place in the region's list
    QChar code;       // the position-th symbol of the disease code alphabet
    QString name;     // the list text
};

struct OrganTemplate {
    int number = 0;
    QString name;         // the region's name, its check box caption, e.g. "肝脏"
    QList<DiseaseOption> diseases;
    int twin = 0;         // the other side of a paired region, 0 when unpaired
};

// The 63 symbols that code a disease by its place in a list: a-z, 0-9, 17
// punctuation marks and ten Greek letters.
const QString& diseaseCodeAlphabet();
QChar diseaseCode(int position); // null QChar outside 1..63
int diseasePosition(QChar code); // 0 when the symbol is not a code

const QList<OrganTemplate>& organTemplates(); // all 34, in number order
const OrganTemplate* organTemplate(int number);
const OrganTemplate* organByName(const QString& name);

// The code of a disease in a region's list, null QChar when not listed.
QChar diseaseCodeByName(int regionNumber, const QString& diseaseName);
// The option a code stands for in a region's list, nullptr when none.
const DiseaseOption* diseaseByCode(int regionNumber, QChar code);

// "右" for the right member of a paired region, "左" for the left one, empty
// for an unpaired region.
QString sideWordOf(int regionNumber);

// The side word a region's phrase rules take when the region is composed on
// its own: the side of the eyes, kidneys, testes and legs; empty for the
// rest (breasts and adnexa name their side in their lists).
QString ruleSideWordOf(int regionNumber);

// Which normal variant applies to a region of a pair (unpaired regions
// always use Alone).
enum class NormalCase {
    Alone,              // only this side is ticked
    BothNormal,         // both sides ticked, both normal (one text for the pair)
    BesideAbnormalTwin, // both sides ticked, this one normal, the twin not
};

// The normal description of a region; empty for a region without one.
QString normalDescription(int regionNumber, NormalCase variant, bool colourReport);

// The short name of a normal region in the impression's normal list
// ("肝", "双肾双输尿管"...); empty for regions that are not listed by name.
QString normalImpressionName(int regionNumber, NormalCase variant);

// The whole sentence a normal region gives in the impression where it is not
// listed by name: the pregnancy stages, the leg vessels and the body surface.
QString normalImpressionSentence(int regionNumber, NormalCase variant);

// The impression note of a region whose "not shown" entry decides it, or of
// the appendix and the bowel ticked without diseases. The bowel's note reads
// differently when it follows other text.
QString notShownNote(int regionNumber, bool followsOtherText = false);
// The adnexa's note: both sides, or one side.
QString adnexaNotShownNote(bool right, bool left);

// Fixed sentences of the assembled texts.
QString generalDopplerSentence(); // "CDFI：上述脏器未探及异常血流信号。"
QString pregnancyCaveat();
QString generalCaveat();

} // namespace report
