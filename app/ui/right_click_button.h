#pragma once
// A push button with a second action on the right button: a right press is
// announced, and the button neither presses down nor clicks for it.

#include <QPushButton>

namespace app {

class RightClickButton : public QPushButton {
    Q_OBJECT
public:
    explicit RightClickButton(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void rightPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace app
