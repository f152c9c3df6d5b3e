#include "capture/platform/global_hot_key.h"

namespace capture {

namespace {
// An automatic repeat arrives as a release and a new press at the same moment;
// no hand releases and presses a key again within this time.
constexpr quint32 kRepeatGapMs = 30;
// Repeats follow each other far faster than this; a press after a longer
// silence is a new one even if the release of the last got lost.
constexpr quint32 kLostReleaseMs = 1000;
} // namespace

bool HotKeyDebounce::press(quint32 time)
{
    const bool repeat = (m_held && quint32(time - m_lastPress) < kLostReleaseMs)
        || (!m_held && m_released && quint32(time - m_lastRelease) < kRepeatGapMs);
    m_held = true;
    m_lastPress = time;
    return !repeat;
}

void HotKeyDebounce::release(quint32 time)
{
    m_held = false;
    m_released = true;
    m_lastRelease = time;
}

} // namespace capture
