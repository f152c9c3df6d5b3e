#pragma once
// Whether the windowing system can be reached before the application object
// is made. Without it Qt ends the process with an abort before any window
// (on X11: no display, a display not yet started, access refused), which
// looks like a crash and says nothing to the person who started it.

#include <QString>

namespace app {

// Empty when the display the program would show its window on answers,
// trying for up to waitMilliseconds while it may still be starting (the
// workstation started with the desktop session). Otherwise why not, in the
// user's words. Only the X11 display is checked; other platforms and an
// explicitly chosen platform plugin are left to Qt.
QString displayUnavailableReason(int argc, char** argv, int waitMilliseconds = 3000);

} // namespace app
