#include "records/ui/database_opening.h"

#include <QPointer>
#include <QWidget>

#include "app/ui/dialogs.h"
#include "records/login_rules.h"
#include "records/ui/record_work.h"

namespace records {

void openInBackground(RecordSession& session, const QString& path, QWidget* context,
                      std::function<void(bool upgrading)> notice,
                      std::function<void(RecordSession::OpenResult)> done)
{
    // The tree is emptied here, on its own thread; the worker never touches it.
    session.close();
    RecordSession::Hooks hooks;
    // Asked from the worker: it waits for the answer while the window's
    // thread shows the question (the held window takes no input, the
    // question is a window of its own).
    hooks.askUpgrade = [context] {
        bool yes = false;
        QMetaObject::invokeMethod(
            context, [&yes, context] { yes = app::dialogs::ask(context, login::upgradeQuestionTitle(), login::upgradeQuestion()); },
            Qt::BlockingQueuedConnection);
        return yes;
    };
    hooks.upgradeNotice = [context = QPointer<QWidget>(context), notice](bool on) {
        if (notice && context)
            QMetaObject::invokeMethod(context, [notice, on] { notice(on); }, Qt::QueuedConnection);
    };
    runOnRecordConnection<RecordSession::OpenResult>(
        session, context, {QString(), false, -1},
        [&session, path, hooks](app::LongWork&) { return session.openPair(path, hooks); },
        [&session, done = std::move(done)](RecordSession::OpenResult result) {
            if (result == RecordSession::OpenResult::Ready)
                session.showTree();
            done(result);
        });
}

} // namespace records
