/*
 * Keeps one process-wide clock pointer, starting at the system clock; setCurrent replaces it and
 * current() hands it out.
 */
#include "app/clock.h"

namespace app {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock kSystem;
const Clock* gCurrent = &kSystem;

} // namespace

const Clock& Clock::current()
{
    return *gCurrent;
}

void Clock::setCurrent(const Clock* clock)
{
    gCurrent = clock ? clock : &kSystem;
}

} // namespace app
