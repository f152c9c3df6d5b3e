/*
 * Writes files whole or not at all: AtomicFile creates an exclusive temporary file beside the
 * target, checks each write, then finish() flushes, syncs, checks the size on disk and closes it.
 * Only after that does commit() rename it over the target, or commitUnderFreeName() move it to the
 * first name that is still free. Each rename is followed by a sync of the folder. Every failure
 * goes through fail(), which records the first reason and removes the temporary file through
 * cancel(). The free functions build and recognise temporary names, clear stale leftovers, create
 * owner-only folders and pass on notices of settings that were not saved.
 */
#include "app/atomic_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Part of every temporary name; the literal in the pattern of isTemporaryName must stay the same
// as this text.
QString marker() { return u".未完成"_s; }

QString randomTag()
{
    // sizeof letters - 1 leaves out the terminating null, so each of the six characters is one of
    // the 36 shown, as the pattern's [a-z0-9]{6} expects.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return tag;
}

// Full disk, quota and permission errors get the user's words; any other errno gets the system's
// message.
QString errnoText(int err)
{
    if (err == ENOSPC || err == EDQUOT)
        return u"磁盘已满"_s;
    if (err == EACCES || err == EPERM || err == EROFS)
        return u"没有写入权限"_s;
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

// The target is made absolute at once, so a later change of working directory does not move it.
AtomicFile::AtomicFile(QString target, int mode)
    : m_target(QFileInfo(target).absoluteFilePath())
    , m_mode(mode)
{
}

AtomicFile::~AtomicFile()
{
    if (!m_committed)
        cancel();
}

// Only the first reason is kept, and m_diskFull never resets here; the result is always false, so
// callers can return fail(...). An err of 0 adds no system reason.
bool AtomicFile::fail(const QString& what, int err)
{
    m_diskFull = m_diskFull || err == ENOSPC || err == EDQUOT;
    if (m_error.isEmpty())
        m_error = err ? u"%1（%2）"_s.arg(what, errnoText(err)) : what;
    cancel();
    return false;
}

bool AtomicFile::open()
{
    m_error.clear();
    m_diskFull = false;
    // O_EXCL makes an existing name fail with EEXIST, which leads to a new random name; any other
    // error stops after the first try.
    for (int attempt = 0; attempt < 5 && m_fd < 0; ++attempt) {
        m_tempPath = atomic_file::temporaryPathFor(m_target);
        m_fd = ::open(QFile::encodeName(m_tempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int err = errno;
        // Cleared before fail(), so that cancel() does not unlink a file this object did not
        // create.
        m_tempPath.clear();
        return fail(u"无法在文件夹中创建文件"_s, err);
    }
    // The mode asked for, whatever the umask.
    ::fchmod(m_fd, mode_t(m_mode));
    // DontCloseHandle leaves m_fd open after m_file.close(), because finish() still needs it for
    // fsync and fstat.
    if (!m_file.open(m_fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return fail(u"无法写入文件"_s, 0);
    return true;
}

bool AtomicFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return false;
    if (m_file.write(bytes) != bytes.size())
        return fail(u"写入失败"_s, errno);
    return true;
}

bool AtomicFile::finish(qint64 expectedSize)
{
    if (m_fd < 0)
        return false;
    // Position 0 means nothing went through m_file, so the writer used temporaryPath(). For
    // example, 1200 bytes written through device() with expectedSize -1 give an expected size of
    // 1200; a file written by path is only required to be non-empty.
    const bool throughDevice = m_file.pos() > 0;
    if (m_file.error() != QFileDevice::NoError) {
        // A writer that went through device() failed in an earlier write and
        // went on; errno has moved on since. A file system without a free
        // block is a full disk; otherwise QFile kept the system's words.
        struct statvfs vfs {};
        if (::fstatvfs(m_fd, &vfs) == 0 && vfs.f_bavail == 0)
            return fail(u"写入失败"_s, ENOSPC);
        return fail(u"写入失败（%1）"_s.arg(m_file.errorString()), 0);
    }
    if (!m_file.flush())
        return fail(u"写入失败"_s, errno);
    const qint64 expected = expectedSize >= 0 ? expectedSize : (throughDevice ? m_file.pos() : -1);
    m_file.close();
    // A writer that opened the path itself wrote into the same file (it
    // must not replace it), so this handle syncs its data.
    if (::fsync(m_fd) != 0)
        return fail(u"写入磁盘失败"_s, errno);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return fail(u"写入失败"_s, errno);
    if ((expected >= 0 && st.st_size != expected) || (expected < 0 && st.st_size == 0))
        return fail(u"写入不完整（磁盘可能已满）"_s, 0);
    if (::close(m_fd) != 0) {
        // Set before fail(), so that cancel() does not close the descriptor a second time.
        m_fd = -1;
        return fail(u"写入失败"_s, errno);
    }
    m_fd = -1;
    return true;
}

bool AtomicFile::commit(qint64 expectedSize)
{
    if (!finish(expectedSize))
        return false;
    if (::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(u"无法替换原文件"_s, errno);
    m_committed = true;
    // A failed sync of the folder does not undo the commit.
    atomic_file::syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

namespace {

// Renames from to to unless to exists (EEXIST then). File systems without
// the kernel's no-replace rename get a hard link and an unlink instead.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    // Where RENAME_NOREPLACE is unsupported (EINVAL or ENOSYS), link() still refuses an existing
    // name with EEXIST, so the no-replace rule holds; unlink then drops the temporary name.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

} // namespace

QString AtomicFile::commitUnderFreeName(const std::function<QString(int attempt)>& nameFor, int attempts,
                                        qint64 expectedSize)
{
    if (!finish(expectedSize))
        return {};
    const QByteArray from = QFile::encodeName(m_tempPath);
    // Names are tried from nameFor(1) on. EEXIST moves on to the next name, and any other error
    // stops. With attempts 3 and all three names taken, the reason is "同名文件过多".
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const QString name = QFileInfo(nameFor(attempt)).absoluteFilePath();
        if (renameWithoutReplacing(from, QFile::encodeName(name)) == 0) {
            m_target = name;
            m_committed = true;
            atomic_file::syncFolder(QFileInfo(name).absolutePath());
            return name;
        }
        if (errno != EEXIST) {
            fail(u"无法保存文件"_s, errno);
            return {};
        }
    }
    fail(u"同名文件过多"_s, 0);
    return {};
}

void AtomicFile::cancel()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // After a commit the temporary path names the placed file, so m_committed keeps it from being
    // unlinked.
    if (!m_tempPath.isEmpty() && !m_committed)
        ::unlink(QFile::encodeName(m_tempPath).constData());
}

namespace atomic_file {

bool write(const QString& path, const QByteArray& bytes, QString* error, int mode)
{
    AtomicFile f(path, mode);
    // Each step runs only if the one before succeeded; bytes.size() becomes the size the file on
    // disk must have.
    const bool ok = f.open() && f.write(bytes) && f.commit(bytes.size());
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

QString temporaryPathFor(const QString& target, const QString& suffix)
{
    const QFileInfo fi(target);
    // For a target /data/a.db made by process 4321 this gives /data/.a.db.4321-k3x9q2.未完成,
    // followed by suffix.
    return fi.absoluteDir().filePath(u"."_s + fi.fileName() + u"."_s + QString::number(QCoreApplication::applicationPid())
                                     + u"-"_s + randomTag() + marker() + suffix);
}

bool isTemporaryName(const QString& fileName, qint64* pid)
{
    // Capture 1 is the process id; the suffix is optional and may hold only letters or digits
    // after its dot.
    static const QRegularExpression pattern(u"^\\..+\\.(\\d+)-[a-z0-9]{6}\\.未完成(\\.[A-Za-z0-9]+)?$"_s);
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return false;
    if (pid)
        *pid = m.captured(1).toLongLong();
    return true;
}

static bool isEarlierWorkbookTemporary(const QFileInfo& file)
{
    static const QRegularExpression pattern(u"^\\..+\\.xlsx\\.[A-Za-z0-9]{6}$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    if (!pattern.match(file.fileName()).hasMatch())
        return false;
    // Created empty and written whole by the library at the end: a zip.
    if (file.size() == 0)
        return true;
    QFile f(file.absoluteFilePath());
    // "PK\x03\x04" is the signature at the start of a zip file.
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

int removeStaleTemporaries(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QFileInfoList entries = dir.entryInfoList({u".*"_s + marker() + u"*"_s, u".*.xlsx.??????"_s},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        qint64 pid = 0;
        if (isTemporaryName(fi.fileName(), &pid)) {
            // Signal 0 only checks whether the process exists; EPERM means it exists under another
            // user. A file of a running process, or of this one, is kept only while it is younger
            // than a day.
            const bool running = pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
            const bool ours = pid == QCoreApplication::applicationPid();
            if ((running || ours) && fi.lastModified() > dayAgo)
                continue;
        } else if (!isEarlierWorkbookTemporary(fi) || fi.lastModified() > dayAgo) {
            // Earlier versions' names carry no process: a day untouched is
            // the only sign that no export is still writing one.
            continue;
        }
        if (QFile::remove(fi.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

bool makeOwnFolder(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(abs).isDir())
        return true;
    QStringList missing;
    // Collects the missing folders from the deepest one upwards, stopping at the first folder that
    // exists or at the root.
    for (QString p = abs; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).absolutePath()) {
        missing.prepend(p);
        if (QFileInfo(p).absolutePath() == p)
            break;
    }
    for (const QString& p : missing) {
        // EEXIST is allowed, since another process may create the folder in between; the final
        // isDir check turns a plain file at the path into false.
        if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(abs).isDir();
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {
std::function<void(const QString&)>& unsavedHandler()
{
    // A single handler for the whole process; an empty one sends the text to qWarning.
    static std::function<void(const QString&)> handler;
    return handler;
}
} // namespace

void setUnsavedNoticeHandler(std::function<void(const QString& text)> handler)
{
    unsavedHandler() = std::move(handler);
}

void noticeUnsaved(const QString& text)
{
    if (unsavedHandler())
        unsavedHandler()(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

void restrictNewFilesToOwner()
{
    ::umask(077);
}

QString failureText(const QString& path, const QString& reason)
{
    return u"未能保存“%1”：%2。原来的文件保持不变。"_s.arg(QDir::toNativeSeparators(path), reason);
}

} // namespace atomic_file

} // namespace app
