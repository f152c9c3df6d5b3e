#include "report/ui/popup_combo_box.h"

#include <QLineEdit>
#include <QSignalBlocker>

PopupComboBox::PopupComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
}

void PopupComboBox::showPopup()
{
    Q_EMIT popupAboutToShow();
    QComboBox::showPopup();
}

void PopupComboBox::setNames(const QStringList& names)
{
    const QSignalBlocker block(this);
    const QString text = currentText();
    clear();
    addItems(names);
    setCurrentIndex(-1);
    setEditText(text);
}
