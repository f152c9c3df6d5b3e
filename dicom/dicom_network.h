#pragma once
// Talking to the RIS and the PACS through DCMTK: verification (C-ECHO), the
// Modality Worklist query (C-FIND) and storing objects (C-STORE). Each call
// opens its own association, blocks its caller until done or timed out, and
// puts any failure into words for the user. Safe to call from any thread.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "dicom/dicom_settings.h"
#include "dicom/worklist_entry.h"

namespace dicom {

struct Outcome {
    enum Kind {
        Ok,
        Refused,     // nobody listens at host:port
        Timeout,     // no connection or no answer in time
        NoHost,      // the host name is not known
        Rejected,    // the peer refused the association (reason in the message)
        NotAccepted, // the peer took no presentation context for this kind of object
        PeerError,   // the peer answered with a failure status
        Failed,      // anything else (a broken connection, an unreadable object)
    };
    Kind kind = Ok;
    QString message; // Chinese, for the user; empty when Ok
    bool ok() const { return kind == Ok; }
    // Worth trying again later without anyone changing anything.
    bool transient() const { return kind == Refused || kind == Timeout || kind == Failed; }
};

// Verification: is the peer there and does it accept us?
Outcome echo(const QString& ownAe, const Peer& peer, int timeoutSeconds);

struct WorklistQuery {
    QDate from;           // scheduled procedure step start date, inclusive
    QDate to;             // the same day as from for one day
    QString modality;     // "US"; empty: any
    QString stationAe;    // the scheduled station AE title; empty: any
};

// The scheduled procedures matching the query, texts converted to UTF-8;
// a reply without a Specific Character Set is read as assumedCharset.
Outcome queryWorklist(const QString& ownAe, const Peer& peer, const WorklistQuery& query,
                      const QString& assumedCharset, int timeoutSeconds, QList<WorklistEntry>* entries);

// Stores DICOM files (as their bytes, with the meta header) in one
// association, in order. A JPEG picture goes as it is when the peer takes
// JPEG baseline, otherwise decompressed. results gets one outcome per object;
// the returned outcome is the association's (a failure there leaves results
// empty).
Outcome storeObjects(const QString& ownAe, const Peer& peer, const QList<QByteArray>& objects, int timeoutSeconds,
                     QList<Outcome>* results);

} // namespace dicom
