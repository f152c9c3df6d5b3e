#pragma once
// The sex box of the examination form, filled by the mouse rather than typed:
// a click swaps 男 and 女, a double-click leaves 女, and entering the empty
// box from the keyboard puts 男 in. Its caption forwards its clicks here.

#include <QLineEdit>

namespace report {

class SexEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SexEdit(QWidget* parent = nullptr);

    // 男 becomes 女; anything else, an empty box included, becomes 男.
    void toggle();
    void chooseFemale();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace report
