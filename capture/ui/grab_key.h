#pragma once
// F4 as the grab key: system-wide where the platform allows it, otherwise a
// shortcut inside the workstation's window, with a hint that says so.

#include <QObject>
#include <QString>

#include <memory>

#include "capture/platform/global_hot_key.h"

class QWidget;

namespace capture {

class GrabKey : public QObject {
    Q_OBJECT
public:
    // hotKey: the platform's system-wide key (tests give their own).
    GrabKey(QWidget* window, std::unique_ptr<GlobalHotKey> hotKey);

    bool isSystemWide() const { return m_hotKey->status() == GlobalHotKey::Status::Active; }
    // Why F4 works only inside the window; empty when it works everywhere.
    QString fallbackHint() const { return m_fallbackHint; }

Q_SIGNALS:
    void pressed();

private:
    std::unique_ptr<GlobalHotKey> m_hotKey;
    QString m_fallbackHint;
};

} // namespace capture
