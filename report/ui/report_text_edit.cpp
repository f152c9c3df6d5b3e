#include "report/ui/report_text_edit.h"

#include <QMouseEvent>

namespace report {

ReportTextEdit::ReportTextEdit(MenuOn menuOn, QWidget* parent)
    : app::PlainTextBox(parent)
    , m_menuOn(menuOn)
{
    // The report menu takes the place of the editor's own context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
}

void ReportTextEdit::setPointSize(int size)
{
    if (font().pointSize() == size)
        return;
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
}

// The right button that opens the menu is the menu's alone: the editor does
// not see it.
void ReportTextEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_menuOn == MenuOn::RightPress) {
        Q_EMIT menuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    app::PlainTextBox::mousePressEvent(event);
}

void ReportTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_menuOn == MenuOn::RightRelease) {
        Q_EMIT menuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    app::PlainTextBox::mouseReleaseEvent(event);
}

} // namespace report
