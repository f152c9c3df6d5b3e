#include "app/platform/num_lock.h"

namespace app {

// The desktop owns the keyboard state here; a program does not toggle it.
void ensureNumLockOn() {}

} // namespace app
