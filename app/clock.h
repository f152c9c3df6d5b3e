#pragma once
// Time comes from here so that picture names, dates and the morning checks
// can be tested with a fixed time.

#include <QDateTime>

namespace app {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The process-wide clock: the system time unless a test set another.
    static const Clock& current();
    static void setCurrent(const Clock* clock); // nullptr restores the system clock
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : m_time(std::move(t)) {}
    QDateTime now() const override { return m_time; }
    void set(QDateTime t) { m_time = std::move(t); }

private:
    QDateTime m_time;
};

} // namespace app
