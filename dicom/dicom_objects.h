#pragma once
// The objects the station sends: each picture of an examination as a
// Secondary Capture image (modality US, digitised video, JPEG baseline) and
// the report as an Encapsulated PDF, all in one study. The results are
// complete DICOM files as bytes, ready for the outbox.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>

#include "app/examination.h"

namespace dicom {

// The patient and study attributes every object of an examination carries:
// from the worklist when the examination started there, else from the form.
struct StudyIdentity {
    QString patientName;     // as DICOM writes it (components with "^")
    QString patientId;
    QString sex;             // "男", "女" or empty
    QDate birthDate;
    QString accessionNumber;
    QString studyUid;
    QString referringPhysician;
    QString studyDescription;
    QDateTime studyTime;
};

// The identity an examination carries by itself: its name, sex, referring
// doctor and time, and the worklist's patient ID, accession number and study
// UID when it came from there (empty otherwise).
StudyIdentity studyIdentityOf(const app::Examination& exam);

// A new UID under the 2.25 root: "2.25." and a random UUID as a decimal.
QString newUid();

// A picture as Secondary Capture. Empty bytes (with the reason) when it
// cannot be made.
QByteArray secondaryCapture(const QImage& picture, const StudyIdentity& study, const QString& seriesUid,
                            const QString& instanceUid, int instanceNumber, const QString& charset,
                            QString* reason = nullptr);

// A PDF file's bytes as Encapsulated PDF; the document is kept byte for byte
// (its length in Encapsulated Document Length, as the value is padded to an
// even length).
QByteArray encapsulatedPdf(const QByteArray& pdf, const StudyIdentity& study, const QString& seriesUid,
                           const QString& instanceUid, int instanceNumber, const QString& title,
                           const QString& charset, QString* reason = nullptr);

} // namespace dicom
