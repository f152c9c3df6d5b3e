// Linux: the instance marker is held with an exclusive advisory lock, and the
// desktop shortcut is a freedesktop launcher file.

#include "app/atomic_file.h"
#include "app/platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The first word of a launcher's Exec line: the program it starts.
QString execProgram(const QString& execLine)
{
    QString s = execLine.trimmed();
    if (s.startsWith(QLatin1Char('"'))) {
        const int end = s.indexOf(QLatin1Char('"'), 1);
        // A quoted program runs to the next quote; an unclosed quote takes the rest of the line.
        return end > 0 ? s.mid(1, end - 1) : s.mid(1);
    }
    const int space = s.indexOf(QLatin1Char(' '));
    // Unquoted, the program ends at the first space, e.g. "/opt/ws/run %f" gives "/opt/ws/run".
    return space > 0 ? s.left(space) : s;
}

QString quoteForExec(const QString& path)
{
    QString escaped = path;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: a"b becomes "a\"b".
    escaped.replace(QLatin1Char('\\'), u"\\\\"_s).replace(QLatin1Char('"'), u"\\\""_s);
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

class LinuxPlatform : public Platform {
public:
    ~LinuxPlatform() override
    {
        // Closing the descriptor releases the flock, so the lock lasts exactly as long as this
        // object.
        if (m_markerFd >= 0)
            ::close(m_markerFd);
    }

    bool acquireInstanceLock(const QString& markerPath) override
    {
        const QByteArray path = QFile::encodeName(markerPath);
        // Opened without O_TRUNC, so a second copy that then fails to win the lock does not empty
        // the marker the first copy holds; truncation waits until the lock is won.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        // LOCK_NB makes a second copy fail at once instead of waiting for the first to end.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        if (::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return false;
        }
        m_markerFd = fd; // held until the process ends
        return true;
    }

    QString desktopFolder() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }

    bool desktopHasShortcutTo(const QString& desktop, const QString& executable) const override
    {
        const QString target = QFileInfo(executable).absoluteFilePath();
        const QDir dir(desktop);
        // Every Exec= line of every readable .desktop file counts, whatever group it stands in;
        // files that cannot be opened are skipped.
        for (const QString& name : dir.entryList({u"*.desktop"_s}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                if (!line.startsWith(u"Exec="_s))
                    continue;
                const QString program = execProgram(line.mid(5));
                // The canonical comparison also matches a launcher that reaches the executable
                // through a symbolic link or a relative path.
                if (program == target || QFileInfo(program).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
                    return true;
            }
        }
        return false;
    }

    bool createDesktopShortcut(const QString& desktop, const QString& executable,
                               const QString& workingFolder) override
    {
        // mkpath also succeeds when the folder already exists.
        if (desktop.isEmpty() || !QDir().mkpath(desktop))
            return false;
        const QString text = u"[Desktop Entry]\nType=Application\nName=澄衡超声工作站\nExec="_s
            + quoteForExec(QFileInfo(executable).absoluteFilePath())
            + u"\nPath="_s + workingFolder + u"\nTerminal=false\n"_s;
        // Owner-only and executable: desktops start only launchers marked so.
        return atomic_file::write(QDir(desktop).filePath(desktopShortcutFileName()), text.toUtf8(), nullptr, 0700);
    }

private:
    int m_markerFd = -1;
};

} // namespace

std::unique_ptr<Platform> Platform::create()
{
    return std::make_unique<LinuxPlatform>();
}

QString desktopShortcutFileName()
{
    return u"澄衡超声工作站.desktop"_s;
}

} // namespace app
