#pragma once
// The region editor: four blue bars around the capture region over the video
// label. A bar follows the mouse while its button is held (Qt grabs the mouse
// for the widget pressed, so no desktop-wide hook is needed) and the region
// is written to the settings when it is released.

#include <QLabel>
#include <QObject>
#include <QPoint>

#include "app/layout_kind.h"
#include "capture/region_bars.h"

namespace capture {

class FrameGrabber;

class RegionBarLabel : public QLabel {
    Q_OBJECT
public:
    RegionBarLabel(RegionBar bar, QWidget* parent);
    RegionBar bar() const { return m_bar; }

Q_SIGNALS:
    void pressedAt(QPoint globalPos);
    void movedTo(QPoint globalPos);
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RegionBar m_bar;
    bool m_dragging = false;
};

class RegionEditor : public QObject {
    Q_OBJECT
public:
    // parent: where the bars lie; origin: the video label's top-left there.
    RegionEditor(app::Layout layout, FrameGrabber& grabber, QWidget* parent, QPoint origin);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    RegionBarLabel* bar(RegionBar which) const { return m_bars[int(which)]; }

private:
    void place();
    void press(RegionBarLabel* bar, QPoint globalPos);
    void move(RegionBarLabel* bar, QPoint globalPos);
    void release(RegionBarLabel* bar);

    app::Layout m_layout;
    FrameGrabber& m_grabber;
    QPoint m_origin;
    RegionBarLabel* m_bars[4] = {};
    bool m_open = false;
    RegionDrag m_drag;
    int m_mouseAtPress = 0;
    QRect m_region;
};

} // namespace capture
