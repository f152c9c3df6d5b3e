// Windows: the instance marker is opened with no sharing, and the desktop
// shortcut is a shell link. Built only on Windows.

#include "app/platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

class WindowsPlatform : public Platform {
public:
    ~WindowsPlatform() override
    {
        if (m_marker != INVALID_HANDLE_VALUE)
            CloseHandle(m_marker);
    }

    bool acquireInstanceLock(const QString& markerPath) override
    {
        // Share mode 0 makes any later open of the marker fail while this handle is open, and
        // CREATE_ALWAYS truncates the file; the handle stays open until this object is destroyed.
        m_marker = CreateFileW(reinterpret_cast<LPCWSTR>(markerPath.utf16()), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return m_marker != INVALID_HANDLE_VALUE;
    }

    QString desktopFolder() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }

    bool desktopHasShortcutTo(const QString& desktop, const QString& executable) const override
    {
        const QDir dir(desktop);
        for (const QString& name : dir.entryList({u"*.lnk"_s}, QDir::Files)) {
            // On Windows, QFileInfo resolves a .lnk shell link to its target; targets compare
            // without letter case, as Windows paths do.
            if (QFileInfo(dir.filePath(name)).symLinkTarget().compare(executable, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    bool createDesktopShortcut(const QString& desktop, const QString& executable, const QString&) override
    {
        // On Windows, QFile::link writes a .lnk shell link; the working folder is not used here.
        return QFile::link(executable, QDir(desktop).filePath(desktopShortcutFileName()));
    }

private:
    HANDLE m_marker = INVALID_HANDLE_VALUE;
};

} // namespace

std::unique_ptr<Platform> Platform::create()
{
    return std::make_unique<WindowsPlatform>();
}

QString desktopShortcutFileName()
{
    return u"澄衡超声工作站.lnk"_s;
}

} // namespace app
