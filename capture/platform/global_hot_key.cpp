#include "capture/platform/global_hot_key.h"

namespace {
// An automatic repeat arrives as a release and a new press at the same moment;
// no hand releases and presses a key again within this time.
constexpr quint32 kRepeatGapMs = 30;
} // namespace

bool HotKeyDebounce::press(quint32 time)
{
    const bool repeat = m_held || (m_released && quint32(time - m_lastRelease) < kRepeatGapMs);
    m_held = true;
    return !repeat;
}

void HotKeyDebounce::release(quint32 time)
{
    m_held = false;
    m_released = true;
    m_lastRelease = time;
}
