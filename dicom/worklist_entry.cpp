/*
 * Turns a worklist entry into the examination form's particulars and formats its patient name and
 * age. ageIn() counts full calendar months between birth and the given day and then picks years,
 * months or days. ageOn() formats that age as text, and particularsOf() stores it in the
 * Examination. displayName() reduces a DICOM person name to one readable string.
 */
#include "dicom/worklist_entry.h"

#include <QStringList>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace dicom {

namespace {

// The age in the unit the form uses; none for an unknown or later birth date.
std::optional<std::pair<qint64, app::AgeUnit>> ageIn(const QDate& birthDate, const QDate& day)
{
    if (!birthDate.isValid() || !day.isValid() || birthDate > day)
        return std::nullopt;
    // Example: someone born on the 15th and queried twelve calendar months later on the 10th gives
    // 12 months, minus one for the unfinished month, so 11 months. Under one full month, the age
    // is counted in days.
    int months = (day.year() - birthDate.year()) * 12 + day.month() - birthDate.month();
    if (day.day() < birthDate.day())
        --months;
    if (months >= 12)
        return std::pair{qint64(months / 12), app::AgeUnit::Years};
    if (months >= 1)
        return std::pair{qint64(months), app::AgeUnit::Months};
    return std::pair{birthDate.daysTo(day), app::AgeUnit::Days};
}

} // namespace

Age ageOn(const QDate& birthDate, const QDate& day)
{
    const auto age = ageIn(birthDate, day);
    if (!age)
        return {};
    return {QString::number(age->first), app::ageUnitCaption(age->second)};
}

app::Examination particularsOf(const WorklistEntry& entry, const QDate& day)
{
    app::Examination e;
    e.name = entry.name;
    // A caption that sexFromCaption does not recognise becomes Sex::Unknown. An unknown age leaves
    // age and ageUnit as default-constructed.
    e.sex = app::sexFromCaption(entry.sex).value_or(app::Sex::Unknown);
    if (const auto age = ageIn(entry.birthDate, day)) {
        e.age = QString::number(age->first);
        e.ageUnit = age->second;
    }
    e.department = entry.department;
    e.referringDoctor = entry.referringPhysician;
    e.external = {entry.patientId, entry.accessionNumber, entry.studyUid};
    return e;
}

QString displayName(const QString& dicomName)
{
    // Alphabetic group only: ideographic and phonetic groups after "=" are
    // shown when the alphabetic one is empty.
    const QStringList groups = dicomName.split(u'=');
    // The first group holding anything besides carets and spaces is used; for example, "=王^小" uses
    // its second group.
    QString group;
    for (const QString& g : groups) {
        if (!g.trimmed().remove(u'^').isEmpty()) {
            group = g;
            break;
        }
    }
    QStringList parts;
    for (const QString& p : group.split(u'^')) {
        if (!p.trimmed().isEmpty())
            parts.append(p.trimmed());
    }
    QString out;
    for (const QString& p : parts) {
        // Neighbouring parts whose touching characters are both at or above 0x2e80 are joined
        // without a space: "Wang^Xiao" gives "Wang Xiao", while "王^小" gives "王小".
        const bool hanJoin = !out.isEmpty() && out.back().unicode() >= 0x2e80 && p.front().unicode() >= 0x2e80;
        if (!out.isEmpty() && !hanJoin)
            out += u' ';
        out += p;
    }
    return out;
}

} // namespace dicom
