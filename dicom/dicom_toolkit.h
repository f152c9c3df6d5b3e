#pragma once
// The calls that need the DICOM toolkit, built into the DICOM module and
// loaded the first time one of them is made (after the window has shown):
// starting the workstation then does not load the toolkit's many libraries.
// The rest of the program calls them through dicom_network.h and
// dicom_objects.h, which reach the module by this table.

#include "dicom/dicom_network.h"
#include "dicom/dicom_objects.h"

namespace dicom {

namespace toolkit {

Outcome echo(const QString& ownAe, const Peer& peer, int timeoutSeconds);
Outcome queryWorklist(const QString& ownAe, const Peer& peer, const WorklistQuery& query,
                      const QString& assumedCharset, int timeoutSeconds, QList<WorklistEntry>* entries);
Outcome storeObjects(const QString& ownAe, const Peer& peer, const QList<QByteArray>& objects, int timeoutSeconds,
                     QList<Outcome>* results);
QByteArray secondaryCapture(const QImage& picture, const StudyIdentity& study, const QString& seriesUid,
                            const QString& instanceUid, int instanceNumber, const QString& charset,
                            QString* reason);
QByteArray encapsulatedPdf(const QByteArray& pdf, const StudyIdentity& study, const QString& seriesUid,
                           const QString& instanceUid, int instanceNumber, const QString& title,
                           const QString& charset, QString* reason);

} // namespace toolkit

// What the module hands out, by the entry point kToolkitEntry.
struct Toolkit {
    decltype(&toolkit::echo) echo;
    decltype(&toolkit::queryWorklist) queryWorklist;
    decltype(&toolkit::storeObjects) storeObjects;
    decltype(&toolkit::secondaryCapture) secondaryCapture;
    decltype(&toolkit::encapsulatedPdf) encapsulatedPdf;
};
using ToolkitEntry = const Toolkit* (*)();
inline constexpr char kToolkitEntry[] = "uwDicomToolkit";

} // namespace dicom
