#pragma once
// One scheduled procedure from the worklist, its texts already in UTF-8, and
// the particulars the examination form takes from it.

#include <QDate>
#include <QString>

#include "app/examination.h"

namespace dicom {

struct WorklistEntry {
    QString name;             // the person name with "^" turned into blanks
    QString patientId;
    QString sex;              // "男", "女" or empty (DICOM M / F / other)
    QDate birthDate;
    QString accessionNumber;
    QString requestedProcedure;
    QString referringPhysician;
    QString department;       // the requesting service
    QString studyUid;
    QDate scheduledDate;
    QString rawName;          // the name as DICOM writes it (components with "^")
    bool undecodable = false; // a text of this entry could not be read in its character set
};

// The age on a day from the birth date, with the unit the form uses: whole
// years ("岁") from one year on, whole months ("月") below, days ("天") below
// one month. Empty for an unknown or later birth date.
struct Age {
    QString value;
    QString unit;
};
Age ageOn(const QDate& birthDate, const QDate& day);

// The particulars the examination form takes from an entry on a day: name,
// sex, age with its unit, department, referring doctor, and the RIS's
// patient ID, accession number and study UID as the examination's external
// identity.
app::Examination particularsOf(const WorklistEntry& entry, const QDate& day);

// "王小明" from "王^小明" or "王小明^^^^": DICOM's name components joined as a
// Chinese name is written (no blank between family and given name of Han
// characters, one blank between Latin components).
QString displayName(const QString& dicomName);

} // namespace dicom
