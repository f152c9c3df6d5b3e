/*
 * Turns F4 into the pressed() signal. The platform's system-wide hot key is tried first. When
 * registration is refused or unavailable, an application-wide shortcut is added as well, and
 * fallbackHint tells which case applies.
 */
#include "capture/ui/grab_key.h"

#include <QShortcut>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace capture {

GrabKey::GrabKey(QWidget* window, std::unique_ptr<GlobalHotKey> hotKey)
    : QObject(window)
    , m_hotKey(std::move(hotKey))
{
    connect(m_hotKey.get(), &GlobalHotKey::pressed, this, &GrabKey::pressed);
    const GlobalHotKey::Status status = m_hotKey->registerF4();
    if (status == GlobalHotKey::Status::Active)
        return;
    // Refused means another program holds F4; any other status that is not Active gets the desktop
    // message.
    m_fallbackHint = status == GlobalHotKey::Status::Refused
        ? u"F4键已被其他程序占用，只有本工作站窗口在前台时按F4才能采集图像。"_s
        : u"此桌面不允许程序使用全局热键，只有本工作站窗口在前台时按F4才能采集图像。"_s;
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), window);
    f4->setContext(Qt::ApplicationShortcut);
    f4->setAutoRepeat(false); // a held key grabs one picture, not a burst
    connect(f4, &QShortcut::activated, this, &GrabKey::pressed);
}

} // namespace capture
