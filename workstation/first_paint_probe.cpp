/*
 * Installs an application-wide event filter, only when UW_FIRST_PAINT_PROBE is set and non-empty,
 * that waits for the first paint of any widget inside the given window, then prints the monotonic
 * time in nanoseconds and quits the event loop.
 */
#include "workstation/first_paint_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace workstation {

namespace {

class FirstPaintProbe : public QObject {
public:
    // Parented to the window, so the filter is deleted along with it.
    explicit FirstPaintProbe(QWidget& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == &m_window) {
                m_seen = true;
                // Once the paint in progress is done and on its way to the
                // screen.
                QTimer::singleShot(0, this, [] {
                    timespec t{};
                    clock_gettime(CLOCK_MONOTONIC, &t);
                    // Seconds are widened to long long before scaling by 1e9, so the sum cannot
                    // overflow a 32-bit time_t.
                    std::printf("first-paint %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            }
        }
        // Returning false lets every event, this paint included, still reach its widget.
        return false;
    }

private:
    QWidget& m_window;
    bool m_seen = false;
};

} // namespace

void watchFirstPaint(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("UW_FIRST_PAINT_PROBE"))
        return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(window));
}

} // namespace workstation
