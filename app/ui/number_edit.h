#pragma once
// A box for figures (an age, a count): clicking into it turns NumLock on, so
// the keypad types digits at once.

#include <QLineEdit>

namespace app {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace app
