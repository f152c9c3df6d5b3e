/*
 * Lets the user drag four bars over the video label to reshape the capture region. Each
 * RegionBarLabel only reports left-button press, move and release as global positions.
 * RegionEditor keeps the working rectangle in m_region, turns the mouse offset since the press
 * into a new bar position and region through dragRegionBar, and hands the region to the grabber
 * only on release. The region is reread from the grabber on opening and at each press.
 */
#include "capture/ui/region_editor.h"

#include <QMouseEvent>

#include "app/ui/layout.h"
#include "capture/frame_grabber.h"

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// Side bars move along x and span the label's height; top and bottom bars move along y.
bool isSideBar(RegionBar bar)
{
    return bar == RegionBar::Left || bar == RegionBar::Right;
}

} // namespace

RegionBarLabel::RegionBarLabel(RegionBar bar, QWidget* parent)
    : QLabel(parent)
    , m_bar(bar)
{
    setAutoFillBackground(true);
    setStyleSheet(u"background-color: #0000ff;"_s);
    setCursor(isSideBar(bar) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    hide();
}

void RegionBarLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    // The flag makes moves count only after a left press, so hovering or dragging with another
    // button moves nothing.
    m_dragging = true;
    Q_EMIT pressedAt(event->globalPosition().toPoint());
}

void RegionBarLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        Q_EMIT movedTo(event->globalPosition().toPoint());
}

void RegionBarLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Another button's release, or one without a left press before it, goes to QLabel.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QLabel::mouseReleaseEvent(event);
    m_dragging = false;
    Q_EMIT released();
}

RegionEditor::RegionEditor(app::Layout layout, FrameGrabber& grabber, QWidget* parent, QPoint origin)
    : QObject(parent)
    , m_layout(layout)
    , m_grabber(grabber)
    , m_origin(origin)
{
    // Indexed by the enum's value, so this order must match RegionBar's values, as m_bars does.
    const char* stems[] = {"左标签", "上标签", "右标签", "下标签"};
    for (RegionBar b : {RegionBar::Left, RegionBar::Top, RegionBar::Right, RegionBar::Bottom}) {
        auto* label = new RegionBarLabel(b, parent);
        label->setObjectName(app::controlName(layout, stems[int(b)]));
        // Each lambda captures its own label, so the editor knows which bar sent the signal.
        connect(label, &RegionBarLabel::pressedAt, this, [this, label](QPoint g) { press(label, g); });
        connect(label, &RegionBarLabel::movedTo, this, [this, label](QPoint g) { move(label, g); });
        connect(label, &RegionBarLabel::released, this, [this, label] { release(label); });
        m_bars[int(b)] = label;
    }
    m_region = grabber.region().rect();
    place();
}

void RegionEditor::place()
{
    // Compact bars are 482 x 5 and 5 x 382, wide ones 526 x 5 and 5 x 358,
    // each reaching a little beyond the label on both ends.
    const bool compact = m_layout == app::Layout::Compact;
    const int across = compact ? 482 : 526;
    const int down = compact ? 382 : 358;
    // Worked: compact bars are 482 wide against the 458-wide label, so they start 12 pixels left
    // of the origin; wide bars are 526 wide and start 34 left.
    const int acrossLeft = m_origin.x() - (across - 458) / 2;
    // Compact: (382 - 343) / 2 = 19 above the origin; wide: (358 - 343) / 2 = 7. Clamped at 0 so
    // no bar starts above the parent's top.
    const int downTop = std::max(0, m_origin.y() - (down - 343) / 2);
    for (RegionBarLabel* b : m_bars) {
        // Each bar's moving coordinate comes from the region; the other one is shared by its pair.
        const int at = regionBarPosition(b->bar(), m_region, m_origin);
        if (isSideBar(b->bar()))
            b->setGeometry(at, downTop, 5, down);
        else
            b->setGeometry(acrossLeft, at, across, 5);
    }
}

void RegionEditor::setOpen(bool open)
{
    m_open = open;
    if (open) {
        // Reread on opening so the bars show the region now in use.
        m_region = m_grabber.region().rect();
        place();
    }
    for (RegionBarLabel* b : m_bars) {
        b->setVisible(open);
        if (open)
            b->raise();
    }
}

void RegionEditor::press(RegionBarLabel* bar, QPoint globalPos)
{
    // A fresh snapshot at each press; every move of this drag is computed from it and the mouse
    // coordinate stored with it.
    m_region = m_grabber.region().rect();
    const bool side = isSideBar(bar->bar());
    m_drag.bar = bar->bar();
    m_drag.startPosition = side ? bar->x() : bar->y();
    m_drag.extentAtPress = side ? m_region.width() : m_region.height();
    m_mouseAtPress = side ? globalPos.x() : globalPos.y();
}

void RegionEditor::move(RegionBarLabel* bar, QPoint globalPos)
{
    const bool side = isSideBar(bar->bar());
    // The offset is measured from the press, not the previous move, so each move starts from the
    // same state in m_drag.
    const int delta = (side ? globalPos.x() : globalPos.y()) - m_mouseAtPress;
    const RegionBarMove m = dragRegionBar(m_drag, m_region, m_origin, delta);
    m_region = m.region;
    if (side)
        bar->move(m.position, bar->y());
    else
        bar->move(bar->x(), m.position);
}

void RegionEditor::release(RegionBarLabel* bar)
{
    // Only a release hands the region to the grabber; regionValuesSavedOnRelease picks what this
    // bar's release saves.
    m_grabber.setRegion(CaptureRegion::fromRect(m_region), regionValuesSavedOnRelease(bar->bar()));
}

} // namespace capture
