/*
 * Runs the history upload as shown long work that borrows the session's record connection, then
 * turns its MigrationResult into the user's message, checking a failure first, then a stop, then
 * giving the full tally.
 */
#include "department/ui/history_upload.h"

#include "app/ui/long_work_dialog.h"
#include "records/record_session.h"

using namespace Qt::StringLiterals;

namespace department {

app::LongWork* uploadHistory(records::RecordSession& session, QWidget* context, const ServerSettings& settings,
                        std::function<void(const MigrationResult&)> done)
{
    records::RecordFile* file = session.file();
    // The record connection is the worker's until the work has ended.
    session.setLent(true);
    // The session is captured by reference for the finish, so it must outlive the work; the worker
    // gets only the file pointer and a copy of the settings.
    return app::runShownWork<MigrationResult>(
        context, {u"正在上传本机历史记录……"_s, true, 400},
        [file, settings](app::LongWork& work) {
            if (!file)
                return MigrationResult{{ServerFailure::Other, u"没有打开的记录数据库。"_s, {}, 0}, {}, false};
            return migrateFilePair(*file, settings, work.progressSteps());
        },
        [&session, done = std::move(done)](MigrationResult r) {
            // The connection is given back before done runs, so done already finds it free.
            session.setLent(false);
            done(r);
        });
}

QString historyUploadText(const MigrationResult& r, const ServerSettings& s)
{
    const MigrationCounts& n = r.counts;
    const QString counts = u"本次新上传 %1 份，服务器上原已有 %2 份。"_s.arg(n.stored).arg(n.alreadyThere);
    if (!r.error.ok()) {
        // An Other failure that has a detail but no SQL state is shown in its own words; every
        // other failure is put into words by failureText.
        const QString why = r.error.kind == ServerFailure::Other && !r.error.detail.isEmpty() && r.error.sqlState.isEmpty()
                                ? r.error.detail
                                : failureText(r.error, s);
        return u"上传历史记录没有完成：%1\n%2再次点击“上传历史记录”会接着上传，不会重复。"_s.arg(why, counts);
    }
    // A stop carries no error, so it is only reached once the error check has passed.
    if (r.stopped)
        return u"上传历史记录已停止。%1\n再次点击“上传历史记录”会接着上传，不会重复。"_s.arg(counts);
    return u"本机的 %1 份检查都已在科室服务器上。%2\n服务器上检查室 %3 共 %4 份，全科共 %5 份。"_s.arg(n.local)
        .arg(counts, s.room)
        .arg(n.serverRoom)
        .arg(n.serverTotal);
}

} // namespace department
