/*
 * Maps the examination's enumerations to stored codes and captions, strips blanks from typed
 * fields, and compares examinations field by field. The age unit and the address title use the
 * enumerator's value both as the stored code and as the index into one caption table. Code,
 * caption and enumerator order must therefore stay aligned, and the FromCode and FromCaption
 * functions reject anything outside those tables. Sex uses its own switches instead, with Unknown
 * as code 0 and an empty caption.
 */
#include "app/examination.h"

#include <array>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The one table between enumeration, stored code and caption.
const std::array<QString, 3>& ageUnitCaptions()
{
    // Order matches AgeUnit (Years, Months, Days); ageUnitFromCode takes its valid range from this
    // table's size.
    static const std::array<QString, 3> captions{u"岁"_s, u"月"_s, u"天"_s};
    return captions;
}

const std::array<QString, 5>& addressTitleCaptions()
{
    // Order matches AddressTitle, from Address to BodyPart.
    static const std::array<QString, 5> captions{u"地址"_s, u"住院号"_s, u"门诊号"_s, u"床号"_s, u"部位"_s};
    return captions;
}

} // namespace

QString Examination::ageText() const
{
    if (age.isEmpty())
        return {};
    return age + ageUnitCaption(ageUnit);
}

QString withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Removes only the ASCII space and the ideographic space U+3000; tabs and line breaks
        // stay.
        if (c != u' ' && c != QChar(0x3000))
            out += c;
    }
    return out;
}

Examination withoutBlanks(Examination exam)
{
    // Sex, time, the report texts, the picture and the external identifiers are left untouched.
    for (QString* field : {&exam.name, &exam.age, &exam.address, &exam.department, &exam.referringDoctor,
                           &exam.examiningDoctor})
        *field = withoutBlanks(*field);
    return exam;
}

bool operator==(const ExternalIdentity& a, const ExternalIdentity& b)
{
    return a.patientId == b.patientId && a.accessionNumber == b.accessionNumber
        && a.studyInstanceUid == b.studyInstanceUid;
}

bool operator==(const Examination& a, const Examination& b)
{
    // Compares every field; a field added to Examination must also be added here, or equality will
    // ignore it.
    return a.name == b.name && a.sex == b.sex && a.age == b.age && a.ageUnit == b.ageUnit
        && a.addressTitle == b.addressTitle && a.address == b.address && a.department == b.department
        && a.time == b.time && a.referringDoctor == b.referringDoctor && a.examiningDoctor == b.examiningDoctor
        && a.findings == b.findings && a.impression == b.impression && a.remark == b.remark
        && a.picture == b.picture && a.external == b.external;
}

int sexCode(Sex sex)
{
    switch (sex) {
    case Sex::Male: return 1;
    case Sex::Female: return 2;
    // Unknown falls through to the shared return 0.
    case Sex::Unknown: break;
    }
    return 0;
}

Sex sexFromCode(int code)
{
    // Any code other than 1 or 2, 0 and negative codes included, reads as Unknown; unlike the
    // other FromCode functions, this one never returns none.
    return code == 1 ? Sex::Male : code == 2 ? Sex::Female : Sex::Unknown;
}

int ageUnitCode(AgeUnit unit)
{
    return int(unit);
}

std::optional<AgeUnit> ageUnitFromCode(int code)
{
    // A code of 3 or -1 gives none instead of an out-of-range enumerator.
    if (code < 0 || code >= int(ageUnitCaptions().size()))
        return std::nullopt;
    return AgeUnit(code);
}

int addressTitleCode(AddressTitle title)
{
    return int(title);
}

std::optional<AddressTitle> addressTitleFromCode(int code)
{
    if (code < 0 || code >= int(addressTitleCaptions().size()))
        return std::nullopt;
    return AddressTitle(code);
}

QString sexCaption(Sex sex)
{
    switch (sex) {
    case Sex::Male: return u"男"_s;
    case Sex::Female: return u"女"_s;
    case Sex::Unknown: break;
    }
    return {};
}

QString ageUnitCaption(AgeUnit unit)
{
    return ageUnitCaptions().at(size_t(unit));
}

QString addressTitleCaption(AddressTitle title)
{
    return addressTitleCaptions().at(size_t(title));
}

std::optional<Sex> sexFromCaption(const QString& caption)
{
    // Only sex captions are trimmed; age unit and address title captions must match exactly.
    const QString c = caption.trimmed();
    if (c == u"男"_s)
        return Sex::Male;
    if (c == u"女"_s)
        return Sex::Female;
    return std::nullopt;
}

std::optional<AgeUnit> ageUnitFromCaption(const QString& caption)
{
    const auto& captions = ageUnitCaptions();
    for (size_t i = 0; i < captions.size(); ++i) {
        if (caption == captions[i])
            return AgeUnit(i);
    }
    return std::nullopt;
}

std::optional<AddressTitle> addressTitleFromCaption(const QString& caption)
{
    const auto& captions = addressTitleCaptions();
    for (size_t i = 0; i < captions.size(); ++i) {
        if (caption == captions[i])
            return AddressTitle(i);
    }
    return std::nullopt;
}

} // namespace app
