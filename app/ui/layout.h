#pragma once
// One window class serves both layouts: a control's name carries 小 in the
// compact layout and 大 in the wide one, and its geometry comes from a table
// with one rectangle per layout.

#include <QRect>
#include <QString>

#include "app/layout_kind.h"

class QColor;
class QWidget;

namespace app {

// "小" + stem or "大" + stem; stem is UTF-8.
QString controlName(Layout layout, const char* stemUtf8);

// A control's place in each layout, in client pixels.
struct Placement {
    QRect compact;
    QRect wide;
    const QRect& in(Layout layout) const { return layout == Layout::Compact ? compact : wide; }
};

// Names the widget for the layout and puts it at its place.
void placeControl(QWidget* widget, Layout layout, const char* stemUtf8, const Placement& placement);

// A control another part of the program built for a page: moved onto the
// page, named for the layout and put at its place. Nothing for a null one.
void placePart(QWidget* part, QWidget* page, Layout layout, const char* stemUtf8, const Placement& placement);

// Text of the control in this colour, bold if asked, through its palette and
// font: controls shown as the window opens use this rather than a style
// sheet, whose first use costs several milliseconds before the first paint.
void setTextColour(QWidget* widget, const QColor& colour, bool bold = false);

} // namespace app
