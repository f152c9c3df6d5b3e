#pragma once
// What the user sees of long work the window waits for (a backup, an export,
// a deletion, the opening of a database, the counting of statistics): the
// window keeps painting but takes no clicks, keys or closing until the work is
// done, so nothing else reaches what the work uses meanwhile; the wait cursor
// comes after a moment (LongWork's own) and, for work that reports progress,
// a progress dialog a little later, with 取消 for work that can stop.
//
// Other windows (the progress dialog, a question the work asks on the way)
// take input as usual. Nothing pumps events by hand: the work runs on
// LongWork's worker thread and the window's own event loop goes on.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/long_work.h"

class QProgressDialog;
class QTimer;

namespace app {

class LongWorkDialog : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString label;           // the dialog's text ("正在备份数据库……")
        bool cancellable = false; // 取消 asks the work to stop
        int showAfter = 400;     // milliseconds before the dialog appears; < 0: never
    };

    // Attached to work before it starts; input to window's top-level window
    // is held from now until the work has finished. Belongs to work.
    LongWorkDialog(LongWork& work, QWidget* window, Options options);
    ~LongWorkDialog() override;

    // The dialog once it was shown (nullptr before and for quick work).
    QProgressDialog* dialog() const { return m_dialog; }
    bool wasShown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDialog();
    void progressed(qint64 done, qint64 total);
    void release();

    LongWork& m_work;
    QPointer<QWidget> m_window;
    Options m_options;
    QTimer* m_timer = nullptr;
    QProgressDialog* m_dialog = nullptr;
    qint64 m_done = 0;
    qint64 m_total = 0;
    bool m_holding = false;
    bool m_shown = false;
    bool m_released = false;
};

// Runs work on a worker with the dialog above attached, and done with its
// result on context's thread once it has ended. The job deletes itself
// afterwards; it is returned for waiting or stopping it.
template <typename T>
LongWork* runShownWork(QWidget* context, const LongWorkDialog::Options& shown, std::function<T(LongWork&)> work,
                       std::function<void(T)> done)
{
    auto* job = new LongWork(context);
    new LongWorkDialog(*job, context, shown);
    auto result = std::make_shared<T>();
    QObject::connect(job, &LongWork::finished, context, [job, result, done = std::move(done)] {
        job->deleteLater();
        done(std::move(*result));
    });
    job->start([job, result, work = std::move(work)] { *result = work(*job); });
    return job;
}

} // namespace app
