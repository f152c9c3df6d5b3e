/*
 * Answers examination-store calls (listing by year, month or range, search, counting, loading,
 * filing and removing) from the department server. One connection is opened when first needed and
 * reused. query() and loadExam() run a statement once more when a connection that had been open
 * turns out lost, which covers a server restart between calls. Failures return empty results, -1
 * or false and leave the user's words in m_error via failureText or changeText; every listing
 * skips examinations with deleted_at set.
 */
#include "department/server_examination_store.h"

#include "department/server_store.h"

using namespace Qt::StringLiterals;

namespace department {

namespace {

// Ends with "FROM examination " so callers append a WHERE; exam_time is formatted with
// milliseconds to match the ISODateWithMs parse in summaries(), and the column order matches its
// indexes.
const QByteArray kSummaryColumns =
    "uuid, to_char(exam_time, 'YYYY-MM-DD\"T\"HH24:MI:SS.MS'), name, sex, revision FROM examination ";

// A keyword as a LIKE pattern that finds it anywhere, its own % and _ taken
// literally.
QString containing(const QString& keyword)
{
    // Backslashes are escaped first so the escapes added after them are not doubled: "50%_a"
    // becomes "%50\%\_a%".
    QString k = keyword;
    k.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return u'%' + k + u'%';
}

} // namespace

ServerExaminationStore::ServerExaminationStore(ServerSettings settings, int timeoutSeconds)
    : m_settings(std::move(settings))
    , m_timeout(timeoutSeconds)
{
}

bool ServerExaminationStore::failed(const ServerError& e)
{
    m_error = failureText(e, m_settings);
    // Returns false so callers can return its result directly.
    return false;
}

bool ServerExaminationStore::query(const QByteArray& sql, const QVariantList& values, QueryResult* result)
{
    // If the connection was open and the statement finds it lost (exec closes it), the second pass
    // reconnects and runs the statement again; a failure on a connection opened in this pass is
    // not retried.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool wasOpen = m_connection.isOpen();
        ServerError e = m_connection.open(m_settings, m_timeout);
        if (!e.ok())
            return failed(e);
        e = m_connection.exec(sql, values, result);
        if (e.ok())
            return true;
        if (e.kind != ServerFailure::Lost || !wasOpen)
            return failed(e);
    }
    return false;
}

QList<records::ExaminationSummary> ServerExaminationStore::summaries(const QueryResult& r) const
{
    QList<records::ExaminationSummary> out;
    for (int i = 0; i < r.rows(); ++i)
        out.append({r.text(i, 0), QDateTime::fromString(r.text(i, 1), Qt::ISODateWithMs), r.text(i, 2),
                    app::sexFromCode(int(r.number(i, 3))), int(r.number(i, 4))});
    return out;
}

QString ServerExaminationStore::file(const app::Examination& exam)
{
    // The examination gets a new random UUID, which is also the key returned; filing is not
    // retried, and failure returns an empty key.
    const QUuid uuid = QUuid::createUuid();
    ServerError e = m_connection.open(m_settings, m_timeout);
    if (e.ok())
        e = storeExamination(m_connection, {uuid, m_settings.room, 0, exam}).error;
    if (!e.ok()) {
        failed(e);
        return {};
    }
    return uuid.toString(QUuid::WithoutBraces);
}

QList<int> ServerExaminationStore::years()
{
    QueryResult r;
    QList<int> out;
    if (query("SELECT DISTINCT extract(year FROM exam_day)::int FROM examination WHERE deleted_at IS NULL ORDER BY 1",
              {}, &r)) {
        for (int i = 0; i < r.rows(); ++i)
            out.append(int(r.number(i, 0)));
    }
    return out;
}

QList<int> ServerExaminationStore::months(int year)
{
    QueryResult r;
    QList<int> out;
    // Half-open range from 1 January to the next 1 January covers exactly the year.
    if (query("SELECT DISTINCT extract(month FROM exam_day)::int FROM examination "
              "WHERE exam_day >= $1 AND exam_day < $2 AND deleted_at IS NULL ORDER BY 1",
              {QDate(year, 1, 1), QDate(year + 1, 1, 1)}, &r)) {
        for (int i = 0; i < r.rows(); ++i)
            out.append(int(r.number(i, 0)));
    }
    return out;
}

QList<records::ExaminationSummary> ServerExaminationStore::examinations(int year, int month)
{
    QueryResult r;
    // For 2026 and 12 the range is from 2026-12-01 up to, not including, 2027-01-01.
    const QDate first(year, month, 1);
    if (!query("SELECT " + kSummaryColumns + "WHERE exam_day >= $1 AND exam_day < $2 AND deleted_at IS NULL "
               "ORDER BY exam_time, id",
               {first, first.addMonths(1)}, &r))
        return {};
    return summaries(r);
}

std::optional<app::Examination> ServerExaminationStore::load(const QString& key) { return loadExam(key, true); }

std::optional<app::Examination> ServerExaminationStore::loadWithoutPicture(const QString& key)
{
    return loadExam(key, false);
}

std::optional<app::Examination> ServerExaminationStore::loadExam(const QString& key, bool withPicture)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool wasOpen = m_connection.isOpen();
        ServerError e = m_connection.open(m_settings, m_timeout);
        if (!e.ok()) {
            failed(e);
            return std::nullopt;
        }
        // A key that is not a UUID parses to a null UUID.
        const std::optional<StoredExamination> s = loadExamination(m_connection, QUuid::fromString(key), &e, withPicture);
        if (e.ok()) {
            // A missing and a deleted examination both give none without setting m_error.
            if (!s || s->deletedAt.isValid())
                return std::nullopt;
            return s->exam;
        }
        if (e.kind != ServerFailure::Lost || !wasOpen) {
            failed(e);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int ServerExaminationStore::count(const QDate& from, const QDate& to)
{
    QueryResult r;
    // BETWEEN includes both days; -1 on failure tells an error apart from zero examinations.
    if (!query("SELECT count(*) FROM examination WHERE exam_day BETWEEN $1 AND $2 AND deleted_at IS NULL", {from, to},
               &r))
        return -1;
    return int(r.number(0, 0));
}

QList<records::ExaminationSummary> ServerExaminationStore::search(const QString& keyword, int limit)
{
    QueryResult r;
    // Newest first, at most limit rows.
    if (!query("SELECT " + kSummaryColumns + "WHERE search_text LIKE $1 AND deleted_at IS NULL "
               "ORDER BY exam_time DESC, id DESC LIMIT $2",
               {containing(keyword), limit}, &r))
        return {};
    return summaries(r);
}

records::ExaminationStore::Removal ServerExaminationStore::remove(const records::ExaminationSummary& which,
                                                                   const QString& who)
{
    const ServerError e = m_connection.open(m_settings, m_timeout);
    if (!e.ok()) {
        failed(e);
        return Removal::Failed;
    }
    // The summary's revision goes with the delete, so a record changed since it was listed comes
    // back Stale; m_error is set from the outcome, whichever it is.
    const Change c = deleteExamination(m_connection, QUuid::fromString(which.key), which.revision, who);
    m_error = changeText(c, m_settings);
    switch (c.outcome) {
    case ChangeOutcome::Done:
        return Removal::Done;
    case ChangeOutcome::Stale:
        return Removal::Stale;
    case ChangeOutcome::Missing:
        return Removal::Missing;
    case ChangeOutcome::Failed:
        break;
    }
    return Removal::Failed;
}

QList<records::ExaminationSummary> ServerExaminationStore::between(const QDate& from, const QDate& to)
{
    QueryResult r;
    // Both ends are included, oldest first.
    if (!query("SELECT " + kSummaryColumns + "WHERE exam_day BETWEEN $1 AND $2 AND deleted_at IS NULL "
               "ORDER BY exam_time, id",
               {from, to}, &r))
        return {};
    return summaries(r);
}

} // namespace department
