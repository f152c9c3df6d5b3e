#include "records/ui/long_work_progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace {

// How often the window gets a turn while the change runs.
constexpr int kPaintMilliseconds = 40;

class UnstoppableProgressDialog : public QProgressDialog {
public:
    UnstoppableProgressDialog(const QString& label, QWidget* parent) : QProgressDialog(parent)
    {
        setLabelText(label);
        setCancelButton(nullptr);
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setAutoClose(false);
        setAutoReset(false);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    void showNow() { forceShow(); }

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

LongWorkProgress::LongWorkProgress(QWidget* parent, QString label, int showAfterMilliseconds)
    : m_parent(parent)
    , m_label(std::move(label))
    , m_showAfter(showAfterMilliseconds)
{
    m_clock.start();
}

LongWorkProgress::~LongWorkProgress() = default;

void LongWorkProgress::report(int done, int total)
{
    // Before the moment has passed nothing is shown and no event is
    // handled: the window is left exactly as it was.
    if (m_clock.elapsed() < m_showAfter)
        return;
    if (!m_dialog) {
        auto* d = new UnstoppableProgressDialog(m_label, m_parent);
        d->setWindowTitle(u"请稍候"_s);
        d->setRange(0, std::max(total, 1));
        d->showNow();
        m_dialog.reset(d);
        m_sincePaint.invalidate();
    }
    if (m_dialog->maximum() != total && total > 0)
        m_dialog->setMaximum(total);
    if (m_dialog->value() != done)
        m_dialog->setValue(done);
    // The dialog is application-modal: of the user's input only the dialog
    // (which ignores it) gets any, so nothing else runs meanwhile.
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= kPaintMilliseconds) {
        QCoreApplication::processEvents();
        m_sincePaint.start();
    }
}
