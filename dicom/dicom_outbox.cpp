/*
 * Queues each examination's DICOM objects in the record database and sends them to the PACS, with
 * the building and network work done on a worker thread. enqueue settles the study identifiers in
 * dicom_study and posts build to the worker. The worker's builtObjects answer reaches built, which
 * inserts the objects as pending dicom_outbox rows in one transaction and calls pump. pump, run by
 * a one-second timer and after each change, posts up to 16 due rows to send, and answered marks
 * each row sent, due again later, or failed, then pumps again. A generation counter, raised
 * whenever the attached database changes, makes answers meant for an earlier database be dropped;
 * while held() is true, built and answered wait and try again every 200 ms.
 */
#include "dicom/dicom_outbox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/retry_pause.h"
#include "dicom/dicom_network.h"
#include "output/report_painter.h"
#include "records/record_database.h"
#include "records/record_file.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace dicom {

namespace {

// These values are stored in dicom_outbox.state. pump picks only state 0 rows, and status() maps
// the three values to State.
enum RowState { RowPending = 0, RowSent = 1, RowFailed = 2 };

// next_try and m_pauseUntil are both kept in these milliseconds since the epoch, so they compare
// directly with this value.
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// How often queue work waiting for a lent record connection looks again.
constexpr int kHeldRetryMilliseconds = 200;

// Draws the report into a PDF inside a temporary directory and returns the file's bytes. The
// directory is removed when dir goes out of scope, so the file must be read before returning. On
// failure the result is empty and reason holds either what writeReportPdf reported or the file's
// error string.
QByteArray reportPdf(const output::ReportValues& values, output::Paper paper, QString* reason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.pdf"_s);
    if (!output::writeReportPdf(path, paper, values, reason))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = f.errorString();
        return {};
    }
    return f.readAll();
}

} // namespace

// Runs on the outbox's own thread: builds objects and talks to the PACS.
class OutboxWorker : public QObject {
    Q_OBJECT
public:
    // Picture i is built with pictureUids[i] and instance number i + 1. The loop stops after the
    // first picture that sets reason, and the report is built only if no picture failed. Objects
    // built before a failure are still emitted along with the reason. For example, with three
    // pictures where the second fails, only the first picture is emitted, with no report, and the
    // reason comes from the second picture.
    void build(quint64 generation, const dicom::ExaminationToSend& exam, const QString& pictureSeries,
               const QStringList& pictureUids, const QString& reportSeries, const QString& charset)
    {
        QList<QByteArray> objects;
        QStringList kinds, uids;
        QString reason;
        if (exam.withPictures) {
            for (int i = 0; i < exam.pictures.size() && reason.isEmpty(); ++i) {
                const QString uid = pictureUids.value(i);
                const QByteArray o = secondaryCapture(exam.pictures.at(i), exam.identity, pictureSeries, uid, i + 1,
                                                      charset, &reason);
                if (!o.isEmpty()) {
                    objects.append(o);
                    kinds.append(u"picture"_s);
                    uids.append(uid);
                }
            }
        }
        if (reason.isEmpty()) {
            const QByteArray pdf = reportPdf(exam.report, exam.paper, &reason);
            const QString uid = newUid();
            // When the PDF could not be drawn, reason already says why, and encapsulatedPdf is not
            // called.
            const QByteArray o = pdf.isEmpty() ? QByteArray()
                                               : encapsulatedPdf(pdf, exam.identity, reportSeries, uid, 1,
                                                                 exam.report.title, charset, &reason);
            if (!o.isEmpty()) {
                objects.append(o);
                kinds.append(u"report"_s);
                uids.append(uid);
            }
        }
        // kinds and uids run parallel to objects, index by index, and built depends on this when
        // it writes one row per object.
        Q_EMIT builtObjects(generation, exam.item, objects, kinds, uids, reason);
    }

    // Flattens each per-object Outcome into parallel lists that can cross threads as signal
    // arguments. The association outcome a lets answered tell a failure of the whole batch apart
    // from per-object answers.
    void send(quint64 generation, const QList<qint64>& ids, const QList<int>& items, const QList<QByteArray>& objects,
              const dicom::Settings& settings)
    {
        QList<Outcome> results;
        const Outcome a = storeObjects(settings.ownAe, settings.pacs, objects, settings.timeoutSeconds, &results);
        QList<bool> ok, transient;
        QStringList messages;
        for (const Outcome& r : std::as_const(results)) {
            ok.append(r.ok());
            transient.append(r.transient());
            messages.append(r.message);
        }
        Q_EMIT sentObjects(generation, ids, items, a.ok(), a.transient(), a.message, ok, transient, messages);
    }

Q_SIGNALS:
    void builtObjects(quint64 generation, int item, const QList<QByteArray>& objects, const QStringList& kinds,
                      const QStringList& uids, const QString& reason);
    void sentObjects(quint64 generation, const QList<qint64>& ids, const QList<int>& items, bool associationOk,
                     bool transient, const QString& associationMessage, const QList<bool>& ok,
                     const QList<bool>& transientEach, const QStringList& messages);
};

// The worker lives on m_thread, so its signals reach built and answered as queued calls on this
// object's thread. The timer calls pump every second, which sends rows whose next_try has passed,
// and rows held back by m_pauseUntil, without needing any other event.
Outbox::Outbox(std::function<records::RecordFile*()> file, std::function<Settings()> settings, QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_settings(std::move(settings))
{
    m_worker = new OutboxWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &OutboxWorker::builtObjects, this, &Outbox::built);
    connect(m_worker, &OutboxWorker::sentObjects, this, &Outbox::answered);
    m_thread.setObjectName(u"dicom-outbox"_s);
    m_thread.start();
    auto* timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &Outbox::pump);
    timer->start();
    m_timer = timer;
}

// Waiting for the thread means no build or send is still running on it while the Outbox is being
// destroyed.
Outbox::~Outbox()
{
    m_thread.quit();
    m_thread.wait();
}

// With no accessor, there is no database.
records::RecordFile* Outbox::file() const { return m_file ? m_file() : nullptr; }

// When the database differs from the last one attached, the generation goes up and m_inFlight is
// cleared, so a send still under way for the old database neither blocks pump nor gets recorded.
// The && chain stops at the first statement that fails, and the result is then false. The
// dicom_outbox_due index matches pump's query on state and next_try.
bool Outbox::attach()
{
    records::RecordFile* f = file();
    if (f != m_attached) {
        // Answers still on their way belong to the database before.
        ++m_generation;
        m_inFlight = false;
        m_attached = f;
    }
    if (!f)
        return false;
    const bool ok = f->sideExec(u"CREATE TABLE IF NOT EXISTS dicom_study(item INTEGER PRIMARY KEY, patient_id TEXT, "
                                 "accession TEXT, study_uid TEXT NOT NULL, patient_name TEXT, birth_date TEXT, "
                                 "picture_series TEXT NOT NULL, picture_uids TEXT NOT NULL DEFAULT '', "
                                 "report_series TEXT NOT NULL, from_worklist INTEGER NOT NULL DEFAULT 0)"_s)
                    && f->sideExec(u"CREATE TABLE IF NOT EXISTS dicom_outbox(id INTEGER PRIMARY KEY, item INTEGER NOT NULL, "
                                    "kind TEXT NOT NULL, sop_instance TEXT NOT NULL, state INTEGER NOT NULL DEFAULT 0, "
                                    "reason TEXT NOT NULL DEFAULT '', attempts INTEGER NOT NULL DEFAULT 0, "
                                    "next_try INTEGER NOT NULL DEFAULT 0, queued TEXT, sent TEXT, object BLOB NOT NULL)"_s)
                    && f->sideExec(u"CREATE INDEX IF NOT EXISTS dicom_outbox_item ON dicom_outbox(item)"_s)
                    && f->sideExec(u"CREATE INDEX IF NOT EXISTS dicom_outbox_due ON dicom_outbox(state, next_try)"_s);
    // The zero-delay pump runs from the event loop after attach returns, and resumes rows left
    // pending by an earlier session.
    if (ok)
        QTimer::singleShot(0, this, &Outbox::pump);
    return ok;
}

// INSERT OR REPLACE is keyed on item. Remembering an item again therefore replaces its row, with
// new series UIDs and an empty picture_uids. A missing study UID gets a fresh one, and the birth
// date is stored as yyyyMMdd.
bool Outbox::rememberStudy(int item, const StudyIdentity& identity, bool fromWorklist)
{
    records::RecordFile* f = file();
    if (!f || !attach())
        return false;
    return f->sideExec(u"INSERT OR REPLACE INTO dicom_study(item, patient_id, accession, study_uid, patient_name, "
                        "birth_date, picture_series, picture_uids, report_series, from_worklist) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?, '', ?, ?)"_s,
                       {item, identity.patientId, identity.accessionNumber,
                        identity.studyUid.isEmpty() ? newUid() : identity.studyUid, identity.patientName,
                        identity.birthDate.isValid() ? identity.birthDate.toString(u"yyyyMMdd"_s) : QString(),
                        newUid(), newUid(), fromWorklist ? 1 : 0});
}

// Starts from the form's identity and overlays what dicom_study keeps. With no row yet, it first
// stores the form's identity, making up a patient ID when empty (item 42 gives "US", the study
// date as yyyyMMdd, then "-42"), and reads the row back. Patient ID, accession and study UID then
// come from the row even when empty; the stored name and birth date win only when non-empty and
// valid. If the row still cannot be stored, the form's identity is returned.
StudyIdentity Outbox::studyOf(int item, const StudyIdentity& fromForm)
{
    StudyIdentity id = fromForm;
    records::RecordFile* f = file();
    if (!f || !attach())
        return id;
    QList<QVariantList> rows;
    f->sideQuery(u"SELECT patient_id, accession, study_uid, patient_name, birth_date FROM dicom_study WHERE item = ?"_s,
                 {item}, &rows);
    if (rows.isEmpty()) {
        if (id.patientId.isEmpty())
            id.patientId = u"US%1-%2"_s.arg(id.studyTime.date().toString(u"yyyyMMdd"_s)).arg(item);
        rememberStudy(item, id, false);
        f->sideQuery(u"SELECT patient_id, accession, study_uid, patient_name, birth_date FROM dicom_study WHERE item = ?"_s,
                     {item}, &rows);
    }
    if (!rows.isEmpty()) {
        const QVariantList& r = rows.first();
        id.patientId = r.at(0).toString();
        id.accessionNumber = r.at(1).toString();
        id.studyUid = r.at(2).toString();
        if (!r.at(3).toString().isEmpty())
            id.patientName = r.at(3).toString();
        const QDate birth = QDate::fromString(r.at(4).toString(), u"yyyyMMdd"_s);
        if (birth.isValid())
            id.birthDate = birth;
    }
    return id;
}

// Each picture gets a UID from dicom_study.picture_uids, extended with new ones and stored back.
// For example, with two kept UIDs and three pictures, the first two are reused and one new UID is
// appended. The item counts as Building from here until built runs.
void Outbox::enqueue(const ExaminationToSend& exam)
{
    records::RecordFile* f = file();
    if (!f || !attach())
        return;
    ExaminationToSend e = exam;
    e.identity = studyOf(exam.item, exam.identity);
    QList<QVariantList> rows;
    f->sideQuery(u"SELECT picture_series, picture_uids, report_series FROM dicom_study WHERE item = ?"_s, {e.item}, &rows);
    // Without a dicom_study row, for instance when storing it failed in studyOf, nothing is
    // queued.
    if (rows.isEmpty())
        return;
    const QString pictureSeries = rows.first().at(0).toString();
    QStringList pictureUids = rows.first().at(1).toString().split(u' ', Qt::SkipEmptyParts);
    const QString reportSeries = rows.first().at(2).toString();
    // The pictures keep their UIDs (sending them again replaces nothing);
    // each report gets a new one, so a corrected report is a new object.
    if (e.withPictures && hasObjects(e.item)) {
        QList<QVariantList> pictures;
        f->sideQuery(u"SELECT 1 FROM dicom_outbox WHERE item = ? AND kind = 'picture' LIMIT 1"_s, {e.item}, &pictures);
        e.withPictures = pictures.isEmpty();
    }
    while (pictureUids.size() < e.pictures.size())
        pictureUids.append(newUid());
    f->sideExec(u"UPDATE dicom_study SET picture_uids = ? WHERE item = ?"_s, {pictureUids.join(u' '), e.item});
    // m_building feeds busy() and the idle check, and m_buildingItems feeds status(); built undoes
    // both.
    ++m_building;
    m_buildingItems.append(e.item);
    Q_EMIT changed(e.item);
    const Settings s = m_settings ? m_settings() : Settings{};
    // Everything is captured by value for the worker thread. The current generation travels with
    // the job so built can drop objects meant for a database that is no longer attached.
    QMetaObject::invokeMethod(m_worker, [w = m_worker, g = m_generation, e, pictureSeries, pictureUids, reportSeries,
                                         cs = s.sendCharset] { w->build(g, e, pictureSeries, pictureUids, reportSeries, cs); },
                              Qt::QueuedConnection);
}

void Outbox::built(quint64 generation, int item, const QList<QByteArray>& objects, const QStringList& kinds,
                   const QStringList& uids, const QString& reason)
{
    // While the connection is lent, the same call is retried later. The building counters stay
    // untouched until a retry really handles the result.
    if (held()) {
        QTimer::singleShot(kHeldRetryMilliseconds, this, [=] { built(generation, item, objects, kinds, uids, reason); });
        return;
    }
    --m_building;
    m_buildingItems.removeOne(item);
    records::RecordFile* f = file();
    // Results for an earlier generation, or with no database, are dropped; changed still fires so
    // views stop showing Building.
    if (generation != m_generation || !f) {
        Q_EMIT changed(item);
        return;
    }
    // A build failure is reported even when some objects were built, and those objects are still
    // queued below.
    if (!reason.isEmpty())
        Q_EMIT buildFailed(item, reason);
    // One transaction: the examination's objects are queued together or not at all.
    const QString queued = QDateTime::currentDateTime().toString(Qt::ISODate);
    // If begin fails, nothing is inserted and the transaction is rolled back. New rows have state
    // 0 and next_try defaults to 0, so they are due at once.
    bool ok = f->begin();
    for (int i = 0; ok && i < objects.size(); ++i)
        ok = f->sideExec(u"INSERT INTO dicom_outbox(item, kind, sop_instance, state, queued, object) VALUES(?, ?, ?, 0, ?, ?)"_s,
                         {item, kinds.at(i), uids.at(i), queued, objects.at(i)});
    if (ok)
        ok = f->commit();
    else
        f->rollback();
    // The message says the sending queue cannot be written to the record database.
    if (!ok)
        Q_EMIT buildFailed(item, u"发送队列无法写入记录数据库。"_s);
    Q_EMIT changed(item);
    // Pumping here sends the new rows without waiting for the next timer tick.
    pump();
}

// The pause grows from m_retryBase and is capped at 600000 ms.
qint64 Outbox::retryDelay(int attempts) const { return app::retryPause(m_retryBase, attempts, 600000); }

// At most one batch is in flight at a time. Nothing is sent while held, when the current database
// is not the attached one, when the PACS is not set, or before m_pauseUntil. Settings are read at
// each call. The oldest 16 due rows by id go out; a failed or empty query waits for the next timer
// tick.
void Outbox::pump()
{
    records::RecordFile* f = file();
    if (m_inFlight || !f || f != m_attached || held())
        return;
    const Settings s = m_settings ? m_settings() : Settings{};
    if (!s.pacs.isSet() || nowMs() < m_pauseUntil)
        return;
    QList<QVariantList> rows;
    if (!f->sideQuery(u"SELECT id, item, object FROM dicom_outbox WHERE state = 0 AND next_try <= ? ORDER BY id LIMIT 16"_s,
                      {nowMs()}, &rows)
        || rows.isEmpty()) {
        return;
    }
    QList<qint64> ids;
    QList<int> items;
    QList<QByteArray> objects;
    for (const QVariantList& r : std::as_const(rows)) {
        ids.append(r.at(0).toLongLong());
        items.append(r.at(1).toInt());
        objects.append(r.at(2).toByteArray());
    }
    // m_inFlight is cleared only by answered for the current generation, or by attach when the
    // database changes.
    m_inFlight = true;
    QMetaObject::invokeMethod(m_worker, [w = m_worker, g = m_generation, ids, items, objects, s] { w->send(g, ids, items, objects, s); },
                              Qt::QueuedConnection);
}

// Row i counts as sent only if the association and its own store both succeeded. Otherwise a
// transient failure puts the row back to state 0 with attempts + 1 and next_try = now +
// retryDelay(attempts), and any other failure sets state 2. When the association fails, its own
// transient flag and message apply to every row, and a missing per-object flag counts as
// transient. Example: a refused association that is transient, on a row with attempts 2, gives
// attempts 3 and next_try = now + retryDelay(3).
void Outbox::answered(quint64 generation, const QList<qint64>& ids, const QList<int>& items, bool associationOk,
                      bool transient, const QString& associationMessage, const QList<bool>& ok,
                      const QList<bool>& transientEach, const QStringList& messages)
{
    // Stale answers are dropped without touching m_inFlight, which attach already cleared.
    if (generation != m_generation)
        return;
    if (held()) {
        QTimer::singleShot(kHeldRetryMilliseconds, this, [=] {
            answered(generation, ids, items, associationOk, transient, associationMessage, ok, transientEach, messages);
        });
        return;
    }
    m_inFlight = false;
    records::RecordFile* f = file();
    if (!f)
        return;
    QList<int> touched;
    const bool begun = f->begin();
    bool marked = begun;
    // Every update runs even after one fails, but marked stays false from then on, so the whole
    // batch is rolled back.
    for (int i = 0; i < ids.size(); ++i) {
        const bool sent = associationOk && ok.value(i);
        const bool again = associationOk ? transientEach.value(i, true) : transient;
        const QString why = associationOk ? messages.value(i) : associationMessage;
        if (sent) {
            marked = f->sideExec(u"UPDATE dicom_outbox SET state = 1, reason = '', sent = ? WHERE id = ?"_s,
                                 {QDateTime::currentDateTime().toString(Qt::ISODate), ids.at(i)})
                     && marked;
        } else if (again) {
            QList<QVariantList> a;
            f->sideQuery(u"SELECT attempts FROM dicom_outbox WHERE id = ?"_s, {ids.at(i)}, &a);
            const int attempts = a.isEmpty() ? 1 : a.first().at(0).toInt() + 1;
            marked = f->sideExec(u"UPDATE dicom_outbox SET state = 0, reason = ?, attempts = ?, next_try = ? WHERE id = ?"_s,
                                 {why, attempts, nowMs() + retryDelay(attempts), ids.at(i)})
                     && marked;
        } else {
            marked = f->sideExec(u"UPDATE dicom_outbox SET state = 2, reason = ? WHERE id = ?"_s, {why, ids.at(i)})
                     && marked;
        }
        if (!touched.contains(items.at(i)))
            touched.append(items.at(i));
    }
    // A kept batch lifts any pause.
    if (marked && f->commit()) {
        m_pauseUntil = 0;
    } else {
        // The answers could not be kept: the objects stay due, and are sent
        // again only after a pause rather than at once, again and again.
        if (begun)
            f->rollback();
        m_pauseUntil = nowMs() + retryDelay(1);
    }
    for (int item : std::as_const(touched))
        Q_EMIT changed(item);
    // Pumping again may set m_inFlight; idle fires only when nothing was sent and nothing is being
    // built.
    pump();
    if (!m_inFlight && m_building == 0)
        Q_EMIT idle();
}

// Counts are filled even while the item is Building, and Building takes precedence over the rows.
// Otherwise any failed row makes the item Failed, with the first failed reason by id; else any
// pending row makes it Pending; else rows mean Sent, and none means None. Example: rows sent,
// pending and failed give Failed with 3 objects, 1 sent.
Outbox::Status Outbox::status(int item) const
{
    Status st;
    if (m_buildingItems.contains(item))
        st.state = State::Building;
    records::RecordFile* f = file();
    if (!f || f != m_attached)
        return st;
    QList<QVariantList> rows;
    f->sideQuery(u"SELECT state, reason FROM dicom_outbox WHERE item = ? ORDER BY id"_s, {item}, &rows);
    QString failedReason, pendingReason;
    bool failed = false, pending = false;
    for (const QVariantList& r : std::as_const(rows)) {
        ++st.objects;
        const int state = r.at(0).toInt();
        if (state == RowSent)
            ++st.sent;
        else if (state == RowFailed) {
            failed = true;
            if (failedReason.isEmpty())
                failedReason = r.at(1).toString();
        } else {
            pending = true;
            if (pendingReason.isEmpty())
                pendingReason = r.at(1).toString();
        }
    }
    if (st.state == State::Building)
        return st;
    if (failed) {
        st.state = State::Failed;
        st.reason = failedReason;
    } else if (pending) {
        st.state = State::Pending;
        st.reason = pendingReason;
    } else if (st.objects > 0) {
        st.state = State::Sent;
    }
    return st;
}

// Building and Pending both read as waiting to send; Failed appends the stored reason to the
// failure label.
QString Outbox::statusText(const Status& status)
{
    switch (status.state) {
    case State::None:
        return {};
    case State::Building:
    case State::Pending:
        return u"待发送"_s;
    case State::Sent:
        return u"已发送"_s;
    case State::Failed:
        return u"发送失败："_s + status.reason;
    }
    return {};
}

// Unlike the other queries, this does not call attach. A failed query counts as nothing queued.
bool Outbox::hasObjects(int item) const
{
    records::RecordFile* f = file();
    QList<QVariantList> rows;
    return f && f->sideQuery(u"SELECT 1 FROM dicom_outbox WHERE item = ? LIMIT 1"_s, {item}, &rows) && !rows.isEmpty();
}

// Only rows not yet sent are reset to due now with zero attempts and no reason, so sent objects
// are not sent twice.
void Outbox::resend(int item)
{
    records::RecordFile* f = file();
    if (!f || !attach())
        return;
    f->sideExec(u"UPDATE dicom_outbox SET state = 0, attempts = 0, next_try = 0, reason = '' WHERE item = ? AND state != 1"_s,
                {item});
    Q_EMIT changed(item);
    pump();
}

// Only a picture that decodes from the stored bytes is added, so a record without one sends only
// the report.
ExaminationToSend examinationFromRecord(records::RecordFile& file, int row)
{
    ExaminationToSend e;
    e.item = file.readAt(row, records::fieldname::itemNumber()).toInt();
    output::ReportValues& v = e.report;
    v.examination = records::readExamination(file, row);
    v.picture = QImage::fromData(v.examination.picture);
    if (!v.picture.isNull())
        e.pictures.append(v.picture);
    e.identity = studyIdentityOf(v.examination);
    return e;
}

} // namespace dicom

#include "dicom_outbox.moc"
