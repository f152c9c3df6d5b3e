#pragma once
// F4 from anywhere on the desktop: the grab key works while another program
// has the focus. Where the platform refuses (another program holds F4) or
// cannot offer it (Wayland, no display), the caller falls back to a shortcut
// inside the workstation's window and tells the user so.

#include <QObject>

#include <memory>

namespace capture {

// Holding a key makes the system repeat it; only the first press of a hold
// counts, so a long press grabs one picture, not a burst.
class HotKeyDebounce {
public:
    // Times in milliseconds on the event's own clock (it may wrap).
    bool press(quint32 time);
    void release(quint32 time);

private:
    bool m_held = false;
    bool m_released = false;
    quint32 m_lastPress = 0;
    quint32 m_lastRelease = 0;
};

class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Inactive,    // not registered yet, or released
        Active,      // F4 reaches pressed() from anywhere
        Refused,     // another program holds F4
        Unavailable, // the platform offers no system-wide keys here
    };
    Q_ENUM(Status)

    using QObject::QObject;
    ~GlobalHotKey() override = default;

    virtual Status registerF4() = 0;
    virtual void unregister() = 0;
    virtual Status status() const = 0;

    // The implementation of this platform.
    static std::unique_ptr<GlobalHotKey> create(QObject* parent = nullptr);

Q_SIGNALS:
    void pressed();
};

} // namespace capture
