#pragma once
// "上传历史记录" on the settings page: every examination of the open record
// database goes to the department server (by UUID, so what is there already
// is not stored again), on a worker thread that borrows the record
// connection. The window paints but takes no input meanwhile; a progress
// dialog follows after a moment, and its 取消 stops after the examination
// under way (what went up stays up, and a later run goes on from there).
// The upload queue waits while the connection is lent.

#include <QString>
#include <QWidget>

#include <functional>

#include "department/migration.h"

namespace app {
class LongWork;
}

namespace records {
class RecordSession;
}

namespace department {

// Starts the upload; done runs on the window's thread with the outcome once
// the connection is back. The work is returned for stopping or waiting.
app::LongWork* uploadHistory(records::RecordSession& session, QWidget* context, const ServerSettings& settings,
                        std::function<void(const MigrationResult&)> done);

// The outcome in the user's words: what went up, what was there, and why it
// stopped or failed.
QString historyUploadText(const MigrationResult& result, const ServerSettings& settings);

} // namespace department
