/*
 * Checks before the window opens whether the X11 desktop can be reached, giving an empty text when
 * it can or when X11 is not used, and otherwise a message for the user. usesX11 reads the command
 * line and environment, displayAnswers tries one XCB connection, and displayUnavailableReason
 * retries it every 250 ms until the wait runs out.
 */
#include "app/platform/display.h"

#include <QByteArray>

#include <chrono>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Whether Qt would show the window through its X11 plugin.
bool usesX11(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // An explicit -platform argument leaves the choice to Qt, so no check is made.
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return false;
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return chosen.startsWith("xcb");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland";
}

bool displayAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

} // namespace

QString displayUnavailableReason(int argc, char** argv, int waitMilliseconds)
{
    if (!usesX11(argc, argv))
        return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return u"澄衡超声工作站无法启动：没有图形桌面（环境变量 DISPLAY 未设置）。请在桌面中启动工作站。"_s;
    constexpr int step = 250;
    // One try is always made, even with a zero wait; a 1000 ms wait tries at 0, 250, 500, 750 and
    // 1000 ms, five tries in all.
    for (int waited = 0;; waited += step) {
        if (displayAnswers())
            return {};
        if (waited >= waitMilliseconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
    }
    return u"澄衡超声工作站无法启动：连接不上图形桌面（显示器“%1”），已等待%2秒。请确认桌面已经启动后再打开工作站。"_s
        .arg(display)
        .arg(waitMilliseconds / 1000);
}

} // namespace app
