// X11: F4 is grabbed on the root window, once for each state of Num Lock and
// Caps Lock, so that it arrives whatever those locks are. A checked request
// tells whether another program holds the key already.

#include "capture/platform/global_hot_key.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace capture {

namespace {

constexpr xcb_keysym_t kKeysymF4 = 0xffc1;
// Num Lock is Mod2 on every usual keyboard map; Caps Lock is the Lock modifier.
constexpr uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                          XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};

class X11GlobalHotKey : public GlobalHotKey, public QAbstractNativeEventFilter {
public:
    using GlobalHotKey::GlobalHotKey;
    ~X11GlobalHotKey() override { unregister(); }

    Status registerF4() override
    {
        if (m_status == Status::Active)
            return m_status;
        m_status = grab();
        if (m_status == Status::Active)
            QCoreApplication::instance()->installNativeEventFilter(this);
        return m_status;
    }

    void unregister() override
    {
        if (m_status != Status::Active)
            return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        for (uint16_t mods : kLockCombinations)
            xcb_ungrab_key(m_connection, m_keycode, m_root, mods);
        xcb_flush(m_connection);
        m_status = Status::Inactive;
    }

    Status status() const override { return m_status; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key->detail != m_keycode || key->event != m_root)
            return false;
        if (type == XCB_KEY_PRESS) {
            if (m_debounce.press(key->time))
                Q_EMIT pressed();
        } else {
            m_debounce.release(key->time);
        }
        return true;
    }

private:
    Status grab()
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            return Status::Unavailable; // offscreen, Wayland: no system-wide keys
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_connection = x11 ? x11->connection() : nullptr;
        if (!m_connection)
            return Status::Unavailable;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t* codes = symbols ? xcb_key_symbols_get_keycode(symbols, kKeysymF4) : nullptr;
        m_keycode = codes ? codes[0] : 0;
        std::free(codes);
        if (symbols)
            xcb_key_symbols_free(symbols);
        if (m_keycode == 0)
            return Status::Unavailable;

        // owner_events off: F4 comes to the root grab even while one of our
        // own windows has the focus, so there is one path for every press.
        bool refused = false;
        for (uint16_t mods : kLockCombinations) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                m_connection, 0, m_root, mods, m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                refused = true; // BadAccess: another program holds the key
                std::free(error);
            }
        }
        if (refused) {
            for (uint16_t mods : kLockCombinations)
                xcb_ungrab_key(m_connection, m_keycode, m_root, mods);
            xcb_flush(m_connection);
            return Status::Refused;
        }
        return Status::Active;
    }

    Status m_status = Status::Inactive;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_keycode = 0;
    HotKeyDebounce m_debounce;
};

} // namespace

std::unique_ptr<GlobalHotKey> GlobalHotKey::create(QObject* parent)
{
    return std::make_unique<X11GlobalHotKey>(parent);
}

} // namespace capture
