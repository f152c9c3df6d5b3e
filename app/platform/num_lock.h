#pragma once

namespace app {

// A click into the age box switches Num Lock on where the platform lets a
// program do so, so that the numeric keypad types digits.
void ensureNumLockOn();

} // namespace app
