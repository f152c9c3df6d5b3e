/*
 * Keeps one entry per control, holding a hint function and a hover hook. On the first declaration
 * for a control, it turns on mouse tracking and filters that control's events. On every pointer
 * entry or move, the matching entry's hint is written and its hook is called. An entry is dropped
 * when its control is destroyed.
 */
#include "app/ui/hint_line.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace app {

HintLine::HintLine(QLabel* label, QObject* parent)
    : QObject(parent)
    , m_label(label)
{
}

void HintLine::setHint(const QString& text)
{
    // Skipping an unchanged text keeps writes() counting only real changes.
    if (!m_label || m_label->text() == text)
        return;
    m_label->setText(text);
    ++m_writes;
}

QString HintLine::text() const
{
    return m_label ? m_label->text() : QString();
}

// Only the first declaration installs tracking, the filter and the cleanup. Later declarations
// replace the text or the hook in the same entry.
HintLine::Entry& HintLine::entryFor(QWidget* control)
{
    auto it = m_entries.find(control);
    if (it == m_entries.end()) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this](QObject* o) { m_entries.remove(o); });
        it = m_entries.insert(control, Entry{});
    }
    return *it;
}

void HintLine::declare(QWidget* control, const QString& text)
{
    entryFor(control).text = [text] { return text; };
}

void HintLine::declare(QWidget* control, std::function<QString()> text)
{
    entryFor(control).text = std::move(text);
}

void HintLine::onHover(QWidget* control, HoverHook hook)
{
    entryFor(control).hook = std::move(hook);
}

bool HintLine::coveredByInnerControl(QWidget* control, const QPoint& pos) const
{
    // The walk goes up from the widget under the pointer, stopping below the watched control, to
    // find an inner control that has an entry of its own.
    for (QWidget* w = control->childAt(pos); w && w != control; w = w->parentWidget()) {
        if (m_entries.contains(w))
            return true;
    }
    return false;
}

bool HintLine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        auto it = m_entries.constFind(watched);
        if (it != m_entries.constEnd()) {
            // For an Enter event the position stays at (0, 0) when it reaches the hook.
            QPoint pos;
            if (event->type() == QEvent::MouseMove) {
                pos = static_cast<QMouseEvent*>(event)->position().toPoint();
                // A move that a control with its own hint let pass on to its
                // parent (labels, check boxes and buttons do) stays that
                // control's: the innermost control with a hint owns it.
                if (coveredByInnerControl(static_cast<QWidget*>(watched), pos))
                    return QObject::eventFilter(watched, event);
            }
            if (it->text)
                setHint(it->text());
            if (it->hook)
                it->hook(static_cast<QWidget*>(watched), pos);
        }
    }
    // The event is never consumed, so the control still handles it as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace app
