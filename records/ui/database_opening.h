#pragma once
// Opening the record database from the login page or after a restore: the
// pair's opening and any upgrade (minutes for a large older pair) run on a
// worker thread with the connection, while the window paints and takes no
// input; the upgrade question is asked on the window's thread.

#include <QString>

#include <functional>

#include "records/record_session.h"

class QWidget;

namespace records {

// Opens path in session as RecordSession::openRecordDatabase does. notice is
// told on context's thread when an upgrade starts (true) and ends (false);
// done gets the result there, with the tree shown when it is Ready.
void openInBackground(RecordSession& session, const QString& path, QWidget* context,
                      std::function<void(bool upgrading)> notice,
                      std::function<void(RecordSession::OpenResult)> done);

} // namespace records
