#pragma once
// Long work on the open record database (a backup, an export, a deletion,
// the opening and upgrade of a pair): the session's connection is lent to a
// worker thread for the work's duration, the window paints but takes no
// input meanwhile (with the wait cursor and, later, a progress dialog), and
// done runs on the window's thread once the connection is back.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/long_work.h"
#include "app/ui/long_work_dialog.h"
#include "records/record_session.h"

namespace records {

template <typename T>
LongWork* runOnRecordConnection(RecordSession& session, QWidget* context, const LongWorkDialog::Options& shown,
                                std::function<T(LongWork&)> work, std::function<void(T)> done)
{
    auto* job = new LongWork(context);
    new LongWorkDialog(*job, context, shown);
    auto result = std::make_shared<T>();
    session.setLent(true);
    QObject::connect(job, &LongWork::finished, context, [job, result, &session, done = std::move(done)] {
        session.setLent(false);
        job->deleteLater();
        done(std::move(*result));
    });
    job->start([job, result, work = std::move(work)] { *result = work(*job); });
    return job;
}

} // namespace records
