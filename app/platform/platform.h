#pragma once
// Operating-system services the start-up routine needs, behind one small
// interface with one implementation per platform (chosen by the build).

#include <QString>
#include <memory>

namespace app {

class Platform {
public:
    virtual ~Platform() = default;

    // Creates or truncates the instance marker and holds it exclusively for
    // the life of the process. False when another copy holds it, or when the
    // marker cannot be written: the caller then ends quietly.
    virtual bool acquireInstanceLock(const QString& markerPath) = 0;

    // The user's desktop folder.
    virtual QString desktopFolder() const = 0;

    // True when some shortcut on the desktop already starts this executable,
    // whatever the shortcut's file name.
    virtual bool desktopHasShortcutTo(const QString& desktop, const QString& executable) const = 0;

    // Creates the workstation's shortcut on the desktop.
    virtual bool createDesktopShortcut(const QString& desktop, const QString& executable,
                                       const QString& workingFolder) = 0;

    // Whether this program may create files in an existing folder.
    virtual bool canCreateFilesIn(const QString& folder) const;

    static std::unique_ptr<Platform> create();
};

// File name of the workstation's desktop shortcut on this platform.
QString desktopShortcutFileName();

} // namespace app
