#pragma once
// The sending queue of the open record database. Every object of an
// examination (its pictures and the report) is first built off the window
// thread and kept in the table dicom_outbox of the .edb, keyed by the
// record's 项目编号, and only then sent to the PACS, also off the window
// thread. A peer that cannot be reached leaves the objects waiting, tried
// again after a growing pause; an object the PACS refuses is marked failed
// with its reason until the user sends it again. A restart, or the next
// login to the same database, resumes the queue. The study identifiers
// (patient ID, accession number, study UID, series UIDs) are kept per
// examination in dicom_study, so every sending of it belongs to one study.

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

#include "dicom/dicom_objects.h"
#include "dicom/dicom_settings.h"
#include "output/report_values.h"

namespace records {
class RecordFile;
}

namespace dicom {

class OutboxWorker;

// What the form and the worklist say about an examination, at filing.
struct ExaminationToSend {
    int item = 0;             // the record's 项目编号
    StudyIdentity identity;   // patient ID, accession and study UID may be empty: made up here
    bool fromWorklist = false;
    QList<QImage> pictures;   // each sent as one Secondary Capture image
    output::ReportValues report; // drawn as the printed page
    output::Paper paper = output::Paper::Sixteenmo;
    bool withPictures = true; // false: the report again, the pictures were queued before
};

class Outbox : public QObject {
    Q_OBJECT
public:
    // file: the open record database, or null. settings: read at each
    // sending, so a change on the settings page counts at once.
    Outbox(std::function<records::RecordFile*()> file, std::function<Settings()> settings, QObject* parent = nullptr);
    ~Outbox() override;

    // The tables in the open database (created when missing) and the queue
    // resumed; call after every login.
    bool attach();

    // Keeps the worklist identifiers with a filed examination.
    bool rememberStudy(int item, const StudyIdentity& identity, bool fromWorklist);
    // The identity kept for an examination, with made-up identifiers when it
    // has none yet (they are then kept).
    StudyIdentity studyOf(int item, const StudyIdentity& fromForm);

    // Builds the objects off the window thread, queues them, sends.
    void enqueue(const ExaminationToSend& exam);

    enum class State { None, Building, Pending, Sent, Failed };
    struct Status {
        State state = State::None;
        QString reason; // failed: why; pending: why the last try did not go through
        int objects = 0;
        int sent = 0;
    };
    Status status(int item) const;
    // "已发送" / "待发送" / "发送失败：…" / "" for an examination never queued.
    static QString statusText(const Status& status);

    // Failed and waiting objects of the examination are tried again now.
    void resend(int item);
    // Whether anything of the examination is in the queue.
    bool hasObjects(int item) const;

    // The pause after the n-th failed try (n from 1): 5 s doubled each time, at
    // most 10 minutes. Tests shorten it.
    void setRetryBase(int milliseconds) { m_retryBase = milliseconds; }
    qint64 retryDelay(int attempts) const;

    // held: the record connection is lent to long work on another thread
    // (a backup, an export); the queue neither reads nor writes it then and
    // takes up what arrived meanwhile once it is back.
    void setHeld(std::function<bool()> held) { m_held = std::move(held); }

    // Sends what is due now (also called by the timer).
    void pump();
    bool busy() const { return m_inFlight || m_building > 0; }

Q_SIGNALS:
    // The sending state of an examination changed.
    void changed(int item);
    // All objects given to the worker were answered (for tests and the bench).
    void idle();
    // Building an examination's objects failed (with the reason).
    void buildFailed(int item, const QString& reason);

private:
    void built(quint64 generation, int item, const QList<QByteArray>& objects, const QStringList& kinds,
               const QStringList& uids, const QString& reason);
    void answered(quint64 generation, const QList<qint64>& ids, const QList<int>& items, bool associationOk,
                  bool transient, const QString& associationMessage, const QList<bool>& ok,
                  const QList<bool>& transientEach, const QStringList& messages);
    records::RecordFile* file() const;
    bool held() const { return m_held && m_held(); }

    std::function<records::RecordFile*()> m_file;
    std::function<Settings()> m_settings;
    std::function<bool()> m_held;
    QThread m_thread;
    OutboxWorker* m_worker = nullptr;
    records::RecordFile* m_attached = nullptr;
    quint64 m_generation = 0;
    qint64 m_pauseUntil = 0; // no sending before (ms since the epoch): answers that could not be kept
    bool m_inFlight = false;
    int m_building = 0;
    QList<int> m_buildingItems;
    int m_retryBase = 5000;
    QObject* m_timer = nullptr;
};

// The record's stored report values and picture, for a sending from the
// record page or the command line. Reads the current record.
ExaminationToSend examinationFromRecord(records::RecordFile& file, int row);

} // namespace dicom
