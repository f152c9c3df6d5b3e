#include "report/ui/popup_combo_box.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

PopupComboBox::PopupComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!m_listClosing)
            return;
        m_listClosing = false;
        Q_EMIT chosenFromList(index);
    });
}

void PopupComboBox::showPopup()
{
    Q_EMIT popupAboutToShow();
    QComboBox::showPopup();
}

void PopupComboBox::hidePopup()
{
    m_listClosing = true;
    QComboBox::hidePopup();
    // A list closed without a choice leaves nothing pending for later typing.
    QTimer::singleShot(0, this, [this] { m_listClosing = false; });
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
