/*
 * Clicking into the box with the left button turns NumLock on, then the line edit handles the
 * press as usual.
 */
#include "app/ui/number_edit.h"

#include <QMouseEvent>

#include "app/platform/num_lock.h"

namespace app {

NumberEdit::NumberEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void NumberEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ensureNumLockOn();
    QLineEdit::mousePressEvent(event);
}

} // namespace app
