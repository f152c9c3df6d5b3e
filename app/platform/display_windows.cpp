#include "app/platform/display.h"

namespace app {

// The desktop is always there for a program started on Windows.
QString displayUnavailableReason(int, char**, int) { return {}; }

} // namespace app
