#pragma once
// The one-line hint in the window's top strip that explains the control under
// the mouse pointer, and also shows short statuses.
//
// Any control declares its hint once: a fixed text, or a function for hints
// that depend on the moment (the address caption, the paper size). Moving the
// pointer over the control then shows it.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <functional>

namespace app {

class HintLine : public QObject {
    Q_OBJECT
public:
    explicit HintLine(QLabel* label, QObject* parent = nullptr);

    // Writes the text only when it differs from the one shown.
    void setHint(const QString& text);
    QString text() const;

    // How many times the label was actually written (for tests of the
    // "rewrite only on change" rule).
    int writes() const { return m_writes; }

    void declare(QWidget* control, const QString& text);
    void declare(QWidget* control, std::function<QString()> text);

    // Called when the pointer moves over a control with a hint; lets a page
    // add side effects (hiding a button) without its own event filter.
    using HoverHook = std::function<void(QWidget* control, const QPoint& pos)>;
    void onHover(QWidget* control, HoverHook hook);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        std::function<QString()> text;
        HoverHook hook;
    };
    Entry& entryFor(QWidget* control);
    bool coveredByInnerControl(QWidget* control, const QPoint& pos) const;

    QPointer<QLabel> m_label;
    QHash<QObject*, Entry> m_entries;
    int m_writes = 0;
};

} // namespace app
