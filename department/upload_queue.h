#pragma once
// The upload queue of the open record database. Every examination is filed
// into the room's own file pair first, exactly as without a server; then a
// row of the table department_upload in the .edb (keyed by the record's
// 项目编号, with the UUID made for it at that moment) says it waits for the
// department server. A worker on its own thread with its own connection
// uploads one examination per transaction, idempotently by UUID; only its
// answer marks the row uploaded, so a lost answer means one harmless replay.
// A server that cannot be reached leaves the rows waiting: tried again after
// a growing pause, and at once after the settings change or the next login.
//
// Only examinations filed after the server was first configured for this
// pair are queued (the row department_upload_from keeps where that was);
// older ones go up with "上传历史记录" or ultrasound-migrate (migration.h).

#include <QDateTime>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

#include "department/server_settings.h"
#include "department/server_store.h"

namespace records {
class RecordFile;
}

namespace department {

class UploadWorker;
class ConnectionInterrupt;

// The upload tables in the pair's .edb (created when missing).
bool ensureUploadTables(records::RecordFile& file);
// Tells two examinations filed under the same 项目编号 apart (the number is
// given again after the last records were deleted): their time and name.
QString uploadFingerprint(const QVariant& time, const QVariant& name);
// The UUID an examination is uploaded under: derived from the room, its
// 项目编号 and its fingerprint, so the queue and a migration of the same pair
// name it alike and neither stores it twice.
QUuid uploadUuid(const QString& room, int item, const QString& fingerprint);

// The uploaded marks of the pair belong to one server (host, port and
// database). When `settings` name another, every mark is reset to waiting, so
// that the new server receives every examination (by UUID, so one it has
// already is kept once), and the new server is remembered. *reset tells
// whether that happened. False when the pair cannot be read or written.
bool keepMarksForServer(records::RecordFile& file, const ServerSettings& settings, bool* reset = nullptr);

// The examination of the record with that 项目编号, as filed, with the
// worklist's identifiers when the DICOM tables keep them; none when there
// is no such record.
std::optional<app::Examination> examinationToUpload(const records::RecordFile& file, int item);

class UploadQueue : public QObject {
    Q_OBJECT
public:
    // file: the open record database, or null. settings: read at every
    // upload, so a change on the settings page counts at once.
    UploadQueue(std::function<records::RecordFile*()> file, std::function<ServerSettings()> settings,
                QObject* parent = nullptr);
    ~UploadQueue() override;

    // After a login or a change of the settings: with a server configured,
    // the tables (created when missing), every examination filed since the
    // server was configured that has no row yet queued, and the queue
    // resumed. False when there is no server or the tables cannot be kept.
    bool attach();

    // After filing stored the examination with that 项目编号.
    void examinationFiled(int item);

    enum class State { None, Waiting, Uploaded, Gone };
    struct Status {
        State state = State::None;
        QString number; // the department-wide number, once uploaded
        QString reason; // why the last try failed
        QString uuid;
    };
    Status status(int item) const;
    // "未上传" / "已上传" / "" (not queued, or no server).
    static QString statusText(const Status& status);

    // How many examinations wait.
    int waiting() const;
    // The hint line's text: empty while all is uploaded or uploads go
    // through; otherwise that the server cannot be reached and how many wait.
    QString hint() const;
    // The last connection-level failure's words; empty after a success.
    QString lastFailure() const { return m_lastFailure; }

    // The pause after the n-th failed try (from 1): 2 s doubled each time,
    // at most 5 minutes. Tests shorten it.
    void setRetryBase(int milliseconds) { m_retryBase = milliseconds; }
    qint64 retryDelay(int attempts) const;

    // Uploads what is due now (also called by the timer).
    // held: the record connection is lent to long work on another thread
    // (a backup, an export); the queue neither reads nor writes it then and
    // takes up what arrived meanwhile once it is back.
    void setHeld(std::function<bool()> held) { m_held = std::move(held); }

    void pump();
    bool busy() const { return m_inFlight; }

Q_SIGNALS:
    // The upload state of an examination changed; 0: of every examination
    // (after a change of server).
    void changed(int item);
    // Whether the server answered changed, or the waiting count did: the
    // hint line follows.
    void hintChanged();

private:
    void answered(quint64 generation, int item, const QString& uuid, const department::StoreOutcome& outcome);
    bool queue(int item, const QString& fingerprint);
    QString fingerprintOf(int item) const;
    records::RecordFile* file() const;
    bool held() const { return m_held && m_held(); }

    std::function<records::RecordFile*()> m_file;
    std::function<ServerSettings()> m_settings;
    std::function<bool()> m_held;
    QThread m_thread;
    UploadWorker* m_worker = nullptr;
    std::shared_ptr<ConnectionInterrupt> m_interrupt; // of the worker's connection
    records::RecordFile* m_attached = nullptr;
    quint64 m_generation = 0;
    bool m_inFlight = false;
    int m_retryBase = 2000;
    int m_failures = 0;     // connection-level failures in a row
    qint64 m_pauseUntil = 0; // no try before this (ms since the epoch)
    QString m_lastFailure;
    // An examination filed in the room could not be queued (until the next
    // successful attach, which finds it again).
    bool m_notQueued = false;
    bool m_notNumbered = false; // the last filing got no room number
};

} // namespace department
