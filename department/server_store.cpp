/*
 * Runs the department server's SQL for examinations over a ServerConnection: storing an upload in
 * one transaction that draws the next number of its day, reading a stored examination back, and
 * the revision-conditional soft delete and restore. Both changes go through conditionalChange,
 * which binds the UUID text as $1 and the read revision as $2 ahead of any extra values, and, when
 * the UPDATE returns no row, asks again to tell a stale revision from a missing examination. The
 * ServerError of each exec is carried in the returned value, and callers check ok() before using
 * numbers.
 */
#include "department/server_store.h"

using namespace Qt::StringLiterals;

namespace department {

namespace {

// The text form without braces is what every query binds for the uuid column.
QString uuidText(const QUuid& u) { return u.toString(QUuid::WithoutBraces); }

// The sql must bind $1 as the UUID and $2 as the revision, take any extra values from $3 on, and
// return the new revision, so that exactly one returned row means the change was applied.
Change conditionalChange(ServerConnection& c, const QUuid& uuid, int readRevision, bool deleting,
                         const QByteArray& sql, const QVariantList& extra)
{
    Change ch;
    QueryResult r;
    QVariantList values{uuidText(uuid), readRevision};
    values += extra;
    ch.error = c.exec(sql, values, &r);
    if (!ch.error.ok())
        return ch;
    // One row means the uuid, revision and deleted-state conditions all matched.
    if (r.rows() == 1) {
        ch.outcome = ChangeOutcome::Done;
        ch.revision = int(r.number(0, 0));
        return ch;
    }
    // Nothing changed: tell a stale revision from an examination that is not
    // there (for a deletion: not there any more).
    QueryResult now;
    ch.error = c.exec("SELECT revision, deleted_at IS NOT NULL FROM examination WHERE uuid = $1", {uuidText(uuid)},
                      &now);
    if (!ch.error.ok())
        return ch;
    // For a deletion, a row that is already deleted counts as Missing. For a restore, only a
    // missing row counts, so a restore of an examination that is not deleted is reported as Stale.
    const bool gone = now.rows() == 0 || (deleting && now.text(0, 1) == u"t"_s);
    ch.outcome = gone ? ChangeOutcome::Missing : ChangeOutcome::Stale;
    // The revision reported is the server's current one, so the caller can see how far its read is
    // behind.
    ch.revision = int(now.number(0, 0));
    return ch;
}

} // namespace

QString DepartmentNumber::text() const
{
    if (!isValid())
        return {};
    // Day 2026-12-14 with number 3 gives "20261214-0003"; the width of 4 is a minimum, so 12345
    // prints in full.
    return day.toString(u"yyyyMMdd"_s) + u'-' + u"%1"_s.arg(number, 4, 10, QChar(u'0'));
}

StoreOutcome storeExamination(ServerConnection& c, const Upload& u)
{
    StoreOutcome out;
    const app::Examination& e = u.exam;
    // An examination without a valid time is filed under today, and the start of that day is
    // stored as its exam_time.
    const QDate day = e.time.isValid() ? e.time.date() : QDate::currentDate();
    const QString id = uuidText(u.uuid);
    // Sets replay and the stored number when the UUID is already on the server; it also overwrites
    // out.error with the result of its own query.
    auto existing = [&]() {
        QueryResult r;
        out.error = c.exec("SELECT exam_day, day_number FROM examination WHERE uuid = $1", {id}, &r);
        if (out.error.ok() && r.rows() == 1) {
            out.replay = true;
            out.number = {QDate::fromString(r.text(0, 0), Qt::ISODate), int(r.number(0, 1))};
        }
        return out.replay;
    };
    if (!c.begin()) {
        out.error = c.commit(); // the reason, or a lost connection
        if (out.error.ok())
            out.error = {ServerFailure::Lost, {}, {}, 0};
        return out;
    }
    // Checking inside the transaction means a replay writes nothing and takes no number from the
    // counter.
    if (existing() || !out.error.ok()) {
        c.rollback();
        return out;
    }
    // The first upload of a day creates its row with 1 and later ones add one, so the third upload
    // of a day gets 3. PostgreSQL keeps the updated row locked until the transaction ends, so two
    // rooms uploading on the same day cannot get the same number.
    QueryResult counter;
    out.error = c.exec("INSERT INTO department_day (day, last_number) VALUES ($1, 1) "
                       "ON CONFLICT (day) DO UPDATE SET last_number = department_day.last_number + 1 "
                       "RETURNING last_number",
                       {day}, &counter);
    if (!out.error.ok()) {
        c.rollback();
        return out;
    }
    const int number = int(counter.number(0, 0));
    QueryResult inserted;
    out.error = c.exec(
        "INSERT INTO examination (uuid, room, room_sequence, exam_day, day_number, name, sex, age, age_unit, "
        "address_title, address, department, exam_time, referring_doctor, examining_doctor, findings, impression, "
        "remark, patient_id, accession_number, study_uid) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21) "
        "ON CONFLICT (uuid) DO NOTHING RETURNING id",
        {id, u.room, u.roomSequence, day, number, e.name, app::sexCode(e.sex), e.age, app::ageUnitCode(e.ageUnit),
         app::addressTitleCode(e.addressTitle), e.address, e.department,
         e.time.isValid() ? e.time : QDateTime(day.startOfDay()), e.referringDoctor, e.examiningDoctor, e.findings,
         e.impression, e.remark, e.external.patientId, e.external.accessionNumber, e.external.studyInstanceUid},
        &inserted);
    if (out.error.ok() && inserted.rows() == 0) {
        // Another connection stored the same UUID meanwhile: this
        // transaction's number is given back by the rollback.
        c.rollback();
        // This runs after the rollback, outside any transaction, and reports the other
        // connection's number as a replay.
        existing();
        return out;
    }
    // The picture is stored only when present, at position 0, under the id that the insert
    // returned.
    if (out.error.ok() && !e.picture.isEmpty())
        out.error = c.exec("INSERT INTO examination_picture (examination_id, position, jpeg) VALUES ($1, 0, $2)",
                           {inserted.number(0, 0), e.picture});
    // Any failure rolls back, and the day's counter increment is undone with it.
    if (out.error.ok())
        out.error = c.commit();
    else
        c.rollback();
    // The number is filled in only after a successful commit; a failed commit leaves it invalid.
    if (out.error.ok())
        out.number = {day, number};
    return out;
}

std::optional<StoredExamination> loadExamination(ServerConnection& c, const QUuid& uuid, ServerError* error,
                                                 bool withPicture)
{
    QueryResult r;
    // deleted_at is formatted as UTC with a trailing Z and converted to local time below, while
    // exam_time is formatted without a zone and read as local time.
    ServerError e = c.exec(
        "SELECT id, room, room_sequence, exam_day, day_number, revision, "
        "to_char(deleted_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), coalesce(deleted_by, ''), "
        "name, sex, age, age_unit, address_title, address, department, "
        "to_char(exam_time, 'YYYY-MM-DD\"T\"HH24:MI:SS.MS'), referring_doctor, examining_doctor, findings, "
        "impression, remark, patient_id, accession_number, study_uid "
        "FROM examination WHERE uuid = $1",
        {uuidText(uuid)}, &r);
    if (error)
        *error = e;
    // When no row is found, error is ok and the result is empty; this is how a missing examination
    // is told apart from a failed read.
    if (!e.ok() || r.rows() != 1)
        return std::nullopt;
    StoredExamination s;
    s.uuid = uuid;
    s.room = r.text(0, 1);
    s.roomSequence = int(r.number(0, 2));
    s.number = {QDate::fromString(r.text(0, 3), Qt::ISODate), int(r.number(0, 4))};
    s.revision = int(r.number(0, 5));
    // A NULL deleted_at leaves deletedAt invalid, which means not deleted.
    if (!r.isNull(0, 6))
        s.deletedAt = QDateTime::fromString(r.text(0, 6), Qt::ISODateWithMs).toLocalTime();
    s.deletedBy = r.text(0, 7);
    app::Examination& x = s.exam;
    x.name = r.text(0, 8);
    x.sex = app::sexFromCode(int(r.number(0, 9)));
    x.age = r.text(0, 10);
    // Unknown stored codes fall back to years and a plain address instead of failing the whole
    // load.
    x.ageUnit = app::ageUnitFromCode(int(r.number(0, 11))).value_or(app::AgeUnit::Years);
    x.addressTitle = app::addressTitleFromCode(int(r.number(0, 12))).value_or(app::AddressTitle::Address);
    x.address = r.text(0, 13);
    x.department = r.text(0, 14);
    x.time = QDateTime::fromString(r.text(0, 15), Qt::ISODateWithMs);
    x.referringDoctor = r.text(0, 16);
    x.examiningDoctor = r.text(0, 17);
    x.findings = r.text(0, 18);
    x.impression = r.text(0, 19);
    x.remark = r.text(0, 20);
    x.external = {r.text(0, 21), r.text(0, 22), r.text(0, 23)};
    if (withPicture) {
        QueryResult p;
        e = c.exec("SELECT jpeg FROM examination_picture WHERE examination_id = $1 ORDER BY position LIMIT 1",
                   {r.number(0, 0)}, &p, true);
        if (error)
            *error = e;
        // If the picture cannot be read, the whole examination is returned as none, not returned
        // without its picture.
        if (!e.ok())
            return std::nullopt;
        x.picture = p.bytes(0, 0);
    }
    return s;
}

Change deleteExamination(ServerConnection& c, const QUuid& uuid, int readRevision, const QString& who)
{
    // Only rows that are not yet deleted match, and who is bound as $3.
    return conditionalChange(c, uuid, readRevision, true,
                             "UPDATE examination SET deleted_at = now(), deleted_by = $3, revision = revision + 1, "
                             "updated_at = now() WHERE uuid = $1 AND revision = $2 AND deleted_at IS NULL "
                             "RETURNING revision",
                             {who});
}

Change restoreExamination(ServerConnection& c, const QUuid& uuid, int readRevision)
{
    // Only deleted rows match, and no extra values are bound.
    return conditionalChange(c, uuid, readRevision, false,
                             "UPDATE examination SET deleted_at = NULL, deleted_by = NULL, revision = revision + 1, "
                             "updated_at = now() WHERE uuid = $1 AND revision = $2 AND deleted_at IS NOT NULL "
                             "RETURNING revision",
                             {});
}

QString changeText(const Change& change, const ServerSettings& settings)
{
    switch (change.outcome) {
    case ChangeOutcome::Done:
        return {};
    case ChangeOutcome::Stale:
        return u"另一个检查室在您打开这条记录之后已经修改过它，本次操作没有执行，记录保持原样。请重新打开记录后再试。"_s;
    case ChangeOutcome::Missing:
        return u"科室服务器上没有这条记录。"_s;
    case ChangeOutcome::Failed:
        // Failed leaves the switch and uses the connection error's own wording.
        break;
    }
    return failureText(change.error, settings);
}

} // namespace department
