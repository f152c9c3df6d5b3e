#pragma once
// A caption that answers the mouse: a left press, a left double-click and a
// right press (where a caption's own menu opens, at the given position) are
// each announced. The label otherwise behaves as a plain label, so the press
// still reaches the widget it lies on.

#include <QLabel>

namespace app {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void leftPressed();
    // The press that begins a double-click is announced first as a left
    // press; the double-click follows it.
    void doubleClicked();
    void rightPressed(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace app
