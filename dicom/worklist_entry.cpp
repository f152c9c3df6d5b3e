#include "dicom/worklist_entry.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace dicom {

Age ageOn(const QDate& birthDate, const QDate& day)
{
    if (!birthDate.isValid() || !day.isValid() || birthDate > day)
        return {};
    int months = (day.year() - birthDate.year()) * 12 + day.month() - birthDate.month();
    if (day.day() < birthDate.day())
        --months;
    if (months >= 12)
        return {QString::number(months / 12), u"岁"_s};
    if (months >= 1)
        return {QString::number(months), u"月"_s};
    return {QString::number(birthDate.daysTo(day)), u"天"_s};
}

QString displayName(const QString& dicomName)
{
    // Alphabetic group only: ideographic and phonetic groups after "=" are
    // shown when the alphabetic one is empty.
    const QStringList groups = dicomName.split(u'=');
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
        const bool hanJoin = !out.isEmpty() && out.back().unicode() >= 0x2e80 && p.front().unicode() >= 0x2e80;
        if (!out.isEmpty() && !hanJoin)
            out += u' ';
        out += p;
    }
    return out;
}

} // namespace dicom
