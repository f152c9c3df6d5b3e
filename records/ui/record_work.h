#pragma once
// Long work on the open record database (a backup, an export, a deletion,
// the opening and upgrade of a pair): the session's connection is lent to a
// worker thread for the work's duration, the window paints but takes no
// input meanwhile (with the wait cursor and, later, a progress dialog), and
// done runs on the window's thread once the connection is back.

#include <QWidget>

#include <functional>

#include "app/ui/long_work_dialog.h"
#include "records/record_session.h"

namespace records {

template <typename T>
app::LongWork* runOnRecordConnection(RecordSession& session, QWidget* context, const app::LongWorkDialog::Options& shown,
                                std::function<T(app::LongWork&)> work, std::function<void(T)> done)
{
    session.setLent(true);
    return app::runShownWork<T>(context, shown, std::move(work), [&session, done = std::move(done)](T result) {
        session.setLent(false);
        done(std::move(result));
    });
}

} // namespace records
