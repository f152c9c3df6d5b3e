// Windows: RegisterHotKey for F4 without modifiers; MOD_NOREPEAT keeps a held
// key from repeating. The notification arrives as WM_HOTKEY on the thread.

#include "capture/platform/global_hot_key.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace capture {

namespace {

constexpr int kHotKeyId = 0x4634; // "F4"

class WindowsGlobalHotKey : public GlobalHotKey, public QAbstractNativeEventFilter {
public:
    using GlobalHotKey::GlobalHotKey;
    // Destruction releases the hot key, so F4 is never left registered by a dead object.
    ~WindowsGlobalHotKey() override { unregister(); }

    Status registerF4() override
    {
        if (m_status == Status::Active)
            return m_status;
        // A null window binds the hot key to the calling thread, whose queue receives WM_HOTKEY.
        // Only ERROR_HOTKEY_ALREADY_REGISTERED counts as Refused; every other failure is
        // Unavailable.
        if (!RegisterHotKey(nullptr, kHotKeyId, MOD_NOREPEAT, VK_F4)) {
            m_status = GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? Status::Refused : Status::Unavailable;
            return m_status;
        }
        // The filter is installed only after a successful registration; unregister removes it
        // before releasing the key.
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_status = Status::Active;
        return m_status;
    }

    void unregister() override
    {
        // Nothing happens unless Active, so repeated calls, and calls after a refusal, do nothing.
        if (m_status != Status::Active)
            return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        UnregisterHotKey(nullptr, kHotKeyId);
        m_status = Status::Inactive;
    }

    Status status() const override { return m_status; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        // Other messages and other hot-key ids pass on to Qt untouched.
        if (msg->message != WM_HOTKEY || msg->wParam != WPARAM(kHotKeyId))
            return false;
        Q_EMIT pressed();
        // 0 is the message's result for Qt to return.
        if (result)
            *result = 0;
        return true; // the notification is always handled
    }

private:
    Status m_status = Status::Inactive;
};

} // namespace

std::unique_ptr<GlobalHotKey> GlobalHotKey::create(QObject* parent)
{
    return std::make_unique<WindowsGlobalHotKey>(parent);
}

} // namespace capture
