/*
 * Places controls for the layout in use: each widget gets the layout's prefix on its name and that
 * layout's rectangle from its Placement.
 */
#include "app/ui/layout.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace app {

QString controlName(Layout layout, const char* stemUtf8)
{
    // For example, the stem "按钮" becomes "小按钮" in Compact and "大按钮" in Wide.
    return (layout == Layout::Compact ? u"小"_s : u"大"_s) + QString::fromUtf8(stemUtf8);
}

void placeControl(QWidget* widget, Layout layout, const char* stemUtf8, const Placement& placement)
{
    widget->setObjectName(controlName(layout, stemUtf8));
    const QRect& r = placement.in(layout);
    // An invalid rectangle leaves the widget's geometry as it was, but the widget is still named.
    if (r.isValid())
        widget->setGeometry(r);
}

void placePart(QWidget* part, QWidget* page, Layout layout, const char* stemUtf8, const Placement& placement)
{
    if (!part)
        return;
    part->setParent(page);
    placeControl(part, layout, stemUtf8, placement);
}

void setTextColour(QWidget* widget, const QColor& colour, bool bold)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
    if (bold) {
        QFont font = widget->font();
        font.setBold(true);
        widget->setFont(font);
    }
}

} // namespace app
