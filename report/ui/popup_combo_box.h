#pragma once
// An editable combo box for names: typed text is kept as typed (no inline
// completion, nothing inserted into the list on Enter), the moment its
// drop-down list opens is announced, and a choice from that list is told
// apart from typing.

#include <QComboBox>

namespace report {

class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PopupComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

    // Replaces the list, keeping the text shown and leaving no entry
    // selected. Emits no signals.
    void setNames(const QStringList& names);

Q_SIGNALS:
    void popupAboutToShow();
    // An entry was chosen from the list: in the open drop-down list, or by
    // stepping through the entries with the arrow keys or the mouse wheel.
    // QComboBox::activated also fires when typed text that equals an entry
    // is confirmed (Enter, or leaving the box); that is typing, not a
    // choice, and is not announced.
    void chosenFromList(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Set while a choice can be made: while the list closes (a choice made
    // in it is reported in the same event, right after it closes) and while
    // a step key or the wheel is handled.
    bool m_choosing = false;
};

} // namespace report
