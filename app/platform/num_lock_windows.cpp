/*
 * Switches Num Lock on with a synthetic key press and release when its toggle bit is off.
 */
#include "app/platform/num_lock.h"

#include <windows.h>

namespace app {

void ensureNumLockOn()
{
    if (GetKeyState(VK_NUMLOCK) & 1)
        return;
    keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

} // namespace app
