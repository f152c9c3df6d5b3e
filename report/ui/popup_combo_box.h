#pragma once
// An editable combo box for names: typed text is kept as typed (no inline
// completion, nothing inserted into the list on Enter), and the moment its
// drop-down list opens is announced.

#include <QComboBox>

class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PopupComboBox(QWidget* parent = nullptr);

    void showPopup() override;

    // Replaces the list, keeping the text shown and leaving no entry
    // selected. Emits no signals.
    void setNames(const QStringList& names);

Q_SIGNALS:
    void popupAboutToShow();
};
