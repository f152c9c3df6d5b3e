#pragma once
// A small file system of its own (tmpfs) that a test can fill to the last
// byte, to see what each writer does on a full disk. Mounting needs root
// (tests run as root here and in CI); otherwise the test is skipped with
// the reason.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 1024)
    {
        if (::geteuid() != 0) {
            m_skip = "a small disk (tmpfs) can only be mounted as root";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
            m_skip = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when mounted; the reason to skip otherwise.
    const std::string& skipReason() const { return m_skip; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Fills the disk until not one more byte fits.
    void fill()
    {
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
    }
    void freeUp() { QFile::remove(fillerPath()); }
    // Files in the disk's folder other than the filler (leftovers).
    QStringList filesBeside(const QString& folder) const
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QString fillerPath() const { return filePath(QStringLiteral(".filler")); }
    QTemporaryDir m_dir;
    bool m_mounted = false;
    std::string m_skip;
};
