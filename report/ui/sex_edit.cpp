#include "report/ui/sex_edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "admin/staff_lists.h"
#include "app/examination.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Whether focus arriving for this reason is the sonographer entering the
// field. A click has already decided by its own toggle; focus that merely
// returns (the window activated again, a menu or a message closed) must
// not fill in a sex nobody chose.
bool entersField(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason;
}

} // namespace

SexEdit::SexEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void SexEdit::toggle()
{
    setText(text() == u"男"_s ? u"女"_s : u"男"_s);
}

void SexEdit::chooseFemale()
{
    setText(u"女"_s);
}

void SexEdit::mousePressEvent(QMouseEvent* event)
{
    // The press that begins a double-click toggles first; the double-click
    // then leaves 女.
    if (event->button() == Qt::LeftButton)
        toggle();
    QLineEdit::mousePressEvent(event);
}

void SexEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        chooseFemale();
    QLineEdit::mouseDoubleClickEvent(event);
}

void SexEdit::focusInEvent(QFocusEvent* event)
{
    // Filled before the box takes focus, so a tab into it selects the 男 and
    // typing replaces it.
    if (entersField(event->reason()) && app::withoutBlanks(text()).isEmpty())
        setText(u"男"_s);
    QLineEdit::focusInEvent(event);
}

} // namespace report
