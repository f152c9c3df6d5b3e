#include "app/ui/long_work_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QTimer>

#include "app/long_work.h"
#include "app/ui/dialogs.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

// A dialog the user cannot close while the work runs: without 取消 the work
// is made whole or not at all (one transaction), and Escape or the window's
// close button would only hide that it still runs.
class WorkProgressDialog : public QProgressDialog {
public:
    WorkProgressDialog(const QString& label, bool cancellable, QWidget* parent)
        : QProgressDialog(parent)
        , m_cancellable(cancellable)
    {
        setLabelText(label);
        setWindowTitle(dialogs::noticeTitle());
        if (cancellable)
            setCancelButtonText(u"取消"_s);
        else
            setCancelButton(nullptr);
        // Not modal: the held window takes no input anyway, and a modal
        // progress dialog would pump events itself at every step.
        setWindowModality(Qt::NonModal);
        setMinimumDuration(0);
        setAutoClose(false);
        setAutoReset(false);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    void showNow() { forceShow(); }

protected:
    void reject() override
    {
        if (m_cancellable)
            QProgressDialog::reject();
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (m_cancellable)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }

private:
    bool m_cancellable;
};

// The bar's range: a total beyond int is scaled down.
int scaled(qint64 value, qint64 total)
{
    return total > 1000000 ? int(value * 1000000 / total) : int(value);
}

} // namespace

LongWorkDialog::LongWorkDialog(LongWork& work, QWidget* window, Options options)
    : QObject(&work)
    , m_work(work)
    , m_window(window ? window->window() : nullptr)
    , m_options(std::move(options))
{
    if (qApp && m_window) {
        qApp->installEventFilter(this);
        m_holding = true;
    }
    connect(&work, &LongWork::progressed, this, &LongWorkDialog::progressed);
    connect(&work, &LongWork::finished, this, &LongWorkDialog::release);
    if (m_options.showAfter == 0) {
        showDialog();
    } else if (m_options.showAfter > 0) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &LongWorkDialog::showDialog);
        m_timer->start(m_options.showAfter);
    }
}

LongWorkDialog::~LongWorkDialog()
{
    release();
}

bool LongWorkDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close: {
        // Only the held window: the progress dialog and any question on the
        // way are windows of their own.
        auto* w = qobject_cast<QWidget*>(watched);
        return w && m_window && w->window() == m_window;
    }
    default:
        return false;
    }
}

void LongWorkDialog::showDialog()
{
    if (m_dialog || m_released)
        return;
    auto* d = new WorkProgressDialog(m_options.label, m_options.cancellable, m_window);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dialog = d;
    m_shown = true;
    // Until the work says how far it is, the bar just moves.
    if (m_total > 0) {
        d->setRange(0, scaled(m_total, m_total));
        d->setValue(scaled(m_done, m_total));
    } else {
        d->setRange(0, 0);
    }
    if (m_options.cancellable) {
        connect(d, &QProgressDialog::canceled, this, [this, d] {
            m_work.requestStop();
            d->setLabelText(u"正在取消……"_s);
        });
    }
    d->showNow();
}

void LongWorkDialog::progressed(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    if (!m_dialog || total <= 0)
        return;
    const int max = scaled(total, total);
    if (m_dialog->maximum() != max)
        m_dialog->setRange(0, max);
    m_dialog->setValue(scaled(done, total));
}

void LongWorkDialog::release()
{
    m_released = true;
    if (m_timer)
        m_timer->stop();
    if (m_holding && qApp)
        qApp->removeEventFilter(this);
    m_holding = false;
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

} // namespace app
