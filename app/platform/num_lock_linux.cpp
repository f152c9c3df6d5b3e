#include "app/platform/num_lock.h"

// The desktop owns the keyboard state here; a program does not toggle it.
void ensureNumLockOn() {}
