#pragma once
// For the start-up bench: with UW_FIRST_PAINT_PROBE set, the moment a window
// of the program has been painted for the first time is printed to standard
// output as "first-paint <CLOCK_MONOTONIC in ns>", and the program quits.
// Without the variable it does nothing.

class QWidget;

namespace workstation {

void watchFirstPaint(QWidget& window);

} // namespace workstation
