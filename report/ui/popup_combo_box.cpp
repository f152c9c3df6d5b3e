/*
 * Tells a choice made from the drop-down list, or by stepping, apart from plain typing, using
 * m_choosing around each point where a choice can happen. hidePopup sets the flag before the list
 * closes, and a zero-delay timer clears it after the event. So an activated that follows the close
 * in the same event is reported, while one from a later Enter is not.
 */
#include "report/ui/popup_combo_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace report {

PopupComboBox::PopupComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // An activated that arrives with m_choosing clear comes from confirmed typing and is
        // dropped.
        if (!m_choosing)
            return;
        m_choosing = false;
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
    m_choosing = true;
    QComboBox::hidePopup();
    // A list closed without a choice leaves nothing pending for later typing.
    QTimer::singleShot(0, this, [this] { m_choosing = false; });
}

void PopupComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool stepping =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    m_choosing = stepping;
    QComboBox::keyPressEvent(event);
    if (stepping)
        m_choosing = false;
}

void PopupComboBox::wheelEvent(QWheelEvent* event)
{
    m_choosing = true;
    QComboBox::wheelEvent(event);
    m_choosing = false;
}

void PopupComboBox::setNames(const QStringList& names)
{
    // Signals are blocked, and the shown text is put back after clear(), so replacing the list
    // neither emits anything nor loses what was typed.
    const QSignalBlocker block(this);
    const QString text = currentText();
    clear();
    addItems(names);
    setCurrentIndex(-1);
    setEditText(text);
}

} // namespace report
