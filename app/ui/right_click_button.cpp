/*
 * A right press emits rightPressed and is accepted before the push button sees it, so it neither
 * presses down nor clicks.
 */
#include "app/ui/right_click_button.h"

#include <QMouseEvent>

namespace app {

RightClickButton::RightClickButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

void RightClickButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        Q_EMIT rightPressed();
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

} // namespace app
