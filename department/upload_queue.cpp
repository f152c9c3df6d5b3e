#include "department/upload_queue.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include "app/retry_pause.h"
#include "department/room_number.h"
#include "records/pair_examination_store.h"
#include "records/record_file.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace department {

namespace {

enum RowState { RowWaiting = 0, RowUploaded = 1, RowGone = 2 };

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

constexpr int kTimeoutSeconds = 5;

} // namespace

QString uploadFingerprint(const QVariant& time, const QVariant& name)
{
    return time.toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s) + u'|' + name.toString();
}

QUuid uploadUuid(const QString& room, int item, const QString& fingerprint)
{
    static const QUuid space = QUuid::fromString(u"{6c2f0d1e-8a51-4d8e-9a44-3b7e0c1f5a20}"_s);
    return QUuid::createUuidV5(space, room + u'|' + QString::number(item) + u'|' + fingerprint);
}

bool ensureUploadTables(records::RecordFile& f)
{
    return f.sideExec(u"CREATE TABLE IF NOT EXISTS department_upload(item INTEGER PRIMARY KEY, "
                       "uuid TEXT NOT NULL UNIQUE, fingerprint TEXT NOT NULL DEFAULT '', "
                       "state INTEGER NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0, "
                       "next_try INTEGER NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '', queued TEXT, "
                       "uploaded TEXT, number TEXT)"_s)
           && f.sideExec(u"CREATE INDEX IF NOT EXISTS department_upload_due ON department_upload(state, next_try)"_s)
           && f.sideExec(u"CREATE TABLE IF NOT EXISTS department_upload_from(item INTEGER NOT NULL)"_s);
}

bool keepMarksForServer(records::RecordFile& f, const ServerSettings& s, bool* reset)
{
    if (reset)
        *reset = false;
    const QString server = s.host.trimmed().toLower() + u':' + QString::number(s.port) + u'/' + s.database.trimmed();
    QList<QVariantList> rows;
    if (!f.sideExec(u"CREATE TABLE IF NOT EXISTS department_upload_server(server TEXT NOT NULL)"_s)
        || !f.sideQuery(u"SELECT server FROM department_upload_server"_s, {}, &rows))
        return false;
    if (rows.size() == 1 && rows.first().at(0).toString() == server)
        return true;
    // A pair whose marks were made before the server was remembered keeps
    // them: they belong to the server configured then, which is this one.
    const bool changed = !rows.isEmpty();
    if (!f.begin())
        return false;
    const bool ok = f.sideExec(u"DELETE FROM department_upload_server"_s)
                    && f.sideExec(u"INSERT INTO department_upload_server(server) VALUES(?)"_s, {server})
                    && (!changed
                        || f.sideExec(u"UPDATE department_upload SET state = 0, number = NULL, uploaded = NULL, "
                                       "attempts = 0, next_try = 0, reason = '' WHERE state <> 2"_s));
    if (!ok) {
        f.rollback();
        return false;
    }
    if (!f.commit())
        return false;
    if (reset)
        *reset = changed;
    return true;
}

std::optional<app::Examination> examinationToUpload(const records::RecordFile& file, int item)
{
    std::optional<app::Examination> e = records::examinationOfItem(file, item);
    if (!e)
        return e;
    // The worklist's identifiers, kept beside the record by the DICOM queue
    // (only those a RIS gave, not made-up ones).
    QList<QVariantList> rows;
    if (file.sideQuery(u"SELECT patient_id, accession, study_uid FROM dicom_study WHERE item = ? AND from_worklist = 1"_s,
                       {item}, &rows)
        && !rows.isEmpty()) {
        e->external = {rows.first().at(0).toString(), rows.first().at(1).toString(), rows.first().at(2).toString()};
    }
    return e;
}

// Runs on the queue's own thread with its own connection.
class UploadWorker : public QObject {
public:
    StoreOutcome upload(const ServerSettings& settings, const Upload& u)
    {
        StoreOutcome out;
        // A connection kept from before may have died with a server restart:
        // that shows at its first statement, and one fresh connection is
        // tried at once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_settingsUrl != settings.url() + settings.passfile) {
                m_connection.close();
                m_settingsUrl = settings.url() + settings.passfile;
            }
            const bool wasOpen = m_connection.isOpen();
            out.error = m_connection.open(settings, kTimeoutSeconds);
            if (!out.error.ok())
                return out;
            out = storeExamination(m_connection, u);
            if (out.error.kind != ServerFailure::Lost || !wasOpen)
                return out;
        }
        return out;
    }
    std::shared_ptr<ConnectionInterrupt> interrupt() const { return m_connection.interrupt(); }

private:
    ServerConnection m_connection;
    QString m_settingsUrl;
};

UploadQueue::UploadQueue(std::function<records::RecordFile*()> file, std::function<ServerSettings()> settings,
                         QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_settings(std::move(settings))
{
    m_worker = new UploadWorker;
    m_interrupt = m_worker->interrupt();
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(u"department-upload"_s);
    m_thread.start();
    auto* timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &UploadQueue::pump);
    timer->start();
}

UploadQueue::~UploadQueue()
{
    // Quitting does not wait for an upload under way (up to the statement
    // timeout): it is cancelled on the server, and the examination, still
    // marked waiting in the pair, goes up once at the next start.
    m_interrupt->trigger();
    m_thread.quit();
    // A statement sent just as the cancel went out is cancelled by the next.
    while (!m_thread.wait(200))
        m_interrupt->trigger();
}

records::RecordFile* UploadQueue::file() const { return m_file ? m_file() : nullptr; }

QString UploadQueue::fingerprintOf(int item) const
{
    namespace F = records::fieldname;
    records::RecordFile* f = file();
    if (!f)
        return {};
    const QVariantList v = f->readFirst({F::examTime(), F::name()}, records::Field(F::itemNumber()) == item);
    return v.size() == 2 ? uploadFingerprint(v.at(0), v.at(1)) : QString();
}

bool UploadQueue::attach()
{
    records::RecordFile* f = file();
    if (f != m_attached) {
        // Answers still on their way belong to the database before.
        ++m_generation;
        m_inFlight = false;
        m_attached = f;
    }
    m_failures = 0;
    m_lastFailure.clear();
    m_pauseUntil = 0;
    const ServerSettings s = m_settings ? m_settings() : ServerSettings{};
    if (!f || !s.isSet())
        return false;
    namespace F = records::fieldname;
    QList<QVariantList> rows;
    bool serverChanged = false;
    const bool ok = ensureUploadTables(*f) && keepMarksForServer(*f, s, &serverChanged)
                    && f->sideQuery(u"SELECT item FROM department_upload_from"_s, {}, &rows);
    if (serverChanged) {
        // An answer still on its way comes from the server before.
        ++m_generation;
        m_inFlight = false;
        Q_EMIT changed(0);
    }
    if (!ok)
        return false;
    int from = 0;
    if (rows.isEmpty()) {
        from = f->largestValue(F::itemNumber()).toInt();
        if (!f->sideExec(u"INSERT INTO department_upload_from(item) VALUES(?)"_s, {from}))
            return false;
    } else {
        from = rows.first().at(0).toInt();
    }
    // Examinations filed since then without a row (the program ended between
    // filing and queueing), or with the row of an earlier examination under
    // the same number, are queued now.
    QHash<int, QString> known;
    rows.clear();
    // A failed read must not queue everything again: the uploaded ones would
    // go back to "未上传" and be sent once more.
    if (!f->sideQuery(u"SELECT item, fingerprint FROM department_upload WHERE item > ?"_s, {from}, &rows))
        return false;
    for (const QVariantList& r : std::as_const(rows))
        known.insert(r.at(0).toInt(), r.at(1).toString());
    QList<QPair<int, QString>> missing;
    const bool scanned = f->scan({F::itemNumber(), F::examTime(), F::name()},
            records::Field(F::itemNumber()) > from && records::Field(F::icon()) < int(records::FolderClosedIcon),
            [&](int, const QVariantList& v) {
                const QString print = uploadFingerprint(v.at(1), v.at(2));
                const auto it = known.constFind(v.at(0).toInt());
                if (it == known.cend() || it.value() != print)
                    missing.append({v.at(0).toInt(), print});
            },
            false, false);
    if (!scanned)
        return false;
    // One commit for them all (a history of thousands is queued at once).
    const bool batch = !missing.isEmpty() && f->begin();
    bool queued = true;
    for (const auto& [item, print] : std::as_const(missing))
        queued = queue(item, print) && queued;
    if (!queued) {
        if (batch)
            f->rollback();
        return false;
    }
    if (batch && !f->commit())
        return false;
    m_notQueued = false;
    QTimer::singleShot(0, this, &UploadQueue::pump);
    // The record shown may have been marked meanwhile (a migration).
    Q_EMIT changed(0);
    Q_EMIT hintChanged();
    return true;
}

bool UploadQueue::queue(int item, const QString& print)
{
    records::RecordFile* f = file();
    if (!f)
        return false;
    const bool ok = f->sideExec(u"INSERT OR REPLACE INTO department_upload(item, uuid, fingerprint, state, queued) "
                                 "VALUES(?, ?, ?, 0, ?)"_s,
                                {item, uploadUuid(m_settings ? m_settings().room : QString(), item, print)
                                           .toString(QUuid::WithoutBraces),
                                 print,
                                 QDateTime::currentDateTime().toString(Qt::ISODate)});
    Q_EMIT changed(item);
    return ok;
}

void UploadQueue::examinationFiled(int item)
{
    records::RecordFile* f = file();
    // With a room code the examination gets the room's own number, printed
    // on its report and uploaded with it (a server or not).
    if (f && m_settings && item > 0 && isValidRoomCode(m_settings().room)) {
        // Stored in the room but without its number: the report of this
        // examination prints none, so the hint says so.
        const bool numbered = giveRoomNumber(*f, item, m_settings().room).has_value();
        if (numbered != !m_notNumbered) {
            m_notNumbered = !numbered;
            Q_EMIT hintChanged();
        }
    }
    if (!m_settings || !m_settings().isSet())
        return; // no server: the pair alone, as ever
    if (!f || f != m_attached || item <= 0) {
        if (!attach())
            return;
    }
    const QString print = fingerprintOf(item);
    QList<QVariantList> rows;
    const bool read = m_file()->sideQuery(u"SELECT fingerprint FROM department_upload WHERE item = ?"_s, {item}, &rows);
    if (!read || ((rows.isEmpty() || rows.first().at(0).toString() != print) && !queue(item, print))) {
        // Stored in the room but not queued: the hint says so, and the next
        // login finds it again.
        m_notQueued = true;
        Q_EMIT hintChanged();
        return;
    }
    Q_EMIT hintChanged();
    pump();
}

qint64 UploadQueue::retryDelay(int attempts) const { return app::retryPause(m_retryBase, attempts, 300000); }

void UploadQueue::pump()
{
    records::RecordFile* f = file();
    if (m_inFlight || !f || f != m_attached || held())
        return;
    const ServerSettings s = m_settings ? m_settings() : ServerSettings{};
    if (!s.isSet() || nowMs() < m_pauseUntil)
        return;
    if (!s.incompleteReason().isEmpty()) {
        // Nothing can go before the settings are complete: the hint says why.
        if (m_lastFailure != s.incompleteReason()) {
            m_lastFailure = s.incompleteReason();
            Q_EMIT hintChanged();
        }
        return;
    }
    for (;;) {
        QList<QVariantList> rows;
        if (!f->sideQuery(u"SELECT item, uuid, fingerprint FROM department_upload WHERE state = 0 AND next_try <= ? "
                           "ORDER BY item LIMIT 1"_s,
                          {nowMs()}, &rows)) {
            return;
        }
        if (rows.isEmpty())
            return;
        const int item = rows.first().at(0).toInt();
        const QString uuid = rows.first().at(1).toString();
        std::optional<app::Examination> exam;
        if (fingerprintOf(item) == rows.first().at(2).toString())
            exam = examinationToUpload(*f, item);
        if (!exam) {
            // Deleted in the room before it could be uploaded.
            // A row that cannot be marked would come back at once: the timer
            // tries again later instead of this loop spinning.
            if (!f->sideExec(u"UPDATE department_upload SET state = 2 WHERE item = ?"_s, {item}))
                return;
            Q_EMIT changed(item);
            Q_EMIT hintChanged();
            continue;
        }
        // The room's own number as printed; an examination given none (filed
        // before the room had a code) goes up with the room's code and 0.
        const std::optional<RoomNumber> own = roomNumberOf(*f, item);
        Upload u{QUuid::fromString(uuid), own ? own->room : s.room, own ? own->sequence : 0, *exam};
        m_inFlight = true;
        const quint64 g = m_generation;
        QPointer<UploadQueue> self(this);
        QMetaObject::invokeMethod(
            m_worker,
            [w = m_worker, self, g, item, uuid, u, s] {
                const StoreOutcome out = w->upload(s, u);
                if (self)
                    QMetaObject::invokeMethod(self.data(), [self, g, item, uuid, out] {
                        if (self)
                            self->answered(g, item, uuid, out);
                    }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return;
    }
}

void UploadQueue::answered(quint64 generation, int item, const QString& uuid, const StoreOutcome& out)
{
    if (generation != m_generation)
        return;
    if (held()) {
        // Taken up once the connection is back from the long work.
        QTimer::singleShot(200, this, [=] { answered(generation, item, uuid, out); });
        return;
    }
    m_inFlight = false;
    records::RecordFile* f = file();
    if (!f)
        return;
    const bool hadFailure = !m_lastFailure.isEmpty();
    if (out.error.ok()) {
        const bool marked =
            f->sideExec(u"UPDATE department_upload SET state = 1, reason = '', uploaded = ?, number = ? "
                         "WHERE item = ? AND uuid = ?"_s,
                        {QDateTime::currentDateTime().toString(Qt::ISODate), out.number.text(), item, uuid});
        m_failures = 0;
        m_lastFailure.clear();
        // Unmarked, it would be sent again at once (stored once all the same):
        // wait a little before the next try.
        m_pauseUntil = marked ? 0 : nowMs() + retryDelay(1);
    } else {
        const ServerSettings s = m_settings ? m_settings() : ServerSettings{};
        const QString why = failureText(out.error, s);
        const bool statementFailed = out.error.kind == ServerFailure::Other && !out.error.sqlState.isEmpty()
                                     && !out.error.transient();
        if (statementFailed) {
            // This examination alone: the others go on.
            QList<QVariantList> a;
            f->sideQuery(u"SELECT attempts FROM department_upload WHERE item = ?"_s, {item}, &a);
            const int attempts = a.isEmpty() ? 1 : a.first().at(0).toInt() + 1;
            // Unmarked, the same examination would be picked again at once.
            if (!f->sideExec(u"UPDATE department_upload SET reason = ?, attempts = ?, next_try = ? WHERE item = ?"_s,
                             {why, attempts, nowMs() + retryDelay(attempts), item}))
                m_pauseUntil = nowMs() + retryDelay(attempts);
        } else {
            ++m_failures;
            m_pauseUntil = nowMs() + retryDelay(m_failures);
            m_lastFailure = why;
            f->sideExec(u"UPDATE department_upload SET reason = ? WHERE item = ?"_s, {why, item});
        }
    }
    Q_EMIT changed(item);
    if (hadFailure != !m_lastFailure.isEmpty() || out.error.ok())
        Q_EMIT hintChanged();
    pump();
}

UploadQueue::Status UploadQueue::status(int item) const
{
    Status st;
    records::RecordFile* f = file();
    if (!f || f != m_attached)
        return st;
    QList<QVariantList> rows;
    if (!f->sideQuery(u"SELECT state, number, reason, uuid FROM department_upload WHERE item = ?"_s, {item}, &rows)
        || rows.isEmpty())
        return st;
    const QVariantList& r = rows.first();
    st.state = r.at(0).toInt() == RowUploaded ? State::Uploaded
               : r.at(0).toInt() == RowGone   ? State::Gone
                                              : State::Waiting;
    st.number = r.at(1).toString();
    st.reason = r.at(2).toString();
    st.uuid = r.at(3).toString();
    return st;
}

QString UploadQueue::statusText(const Status& status)
{
    switch (status.state) {
    case State::Waiting:
        return u"未上传"_s;
    case State::Uploaded:
        return u"已上传"_s;
    case State::None:
    case State::Gone:
        break;
    }
    return {};
}

int UploadQueue::waiting() const
{
    records::RecordFile* f = file();
    QList<QVariantList> rows;
    if (!f || f != m_attached
        || !f->sideQuery(u"SELECT count(*) FROM department_upload WHERE state = 0"_s, {}, &rows) || rows.isEmpty())
        return 0;
    return rows.first().at(0).toInt();
}

QString UploadQueue::hint() const
{
    if (m_notQueued)
        return u"刚备案的检查已存入本机，但未能加入上传队列（记录数据库无法写入），下次登录时会再加入。"_s;
    if (m_notNumbered)
        return u"刚备案的检查已存入本机，但未能给它本室编号（记录数据库无法写入），它的报告上不印编号。"_s;
    if (m_lastFailure.isEmpty())
        return {};
    const int n = waiting();
    if (n == 0)
        return {};
    return u"科室服务器连不上（%1），%2 份检查等待上传。"_s.arg(m_lastFailure.chopped(m_lastFailure.endsWith(u'。') ? 1 : 0))
        .arg(n);
}

} // namespace department
