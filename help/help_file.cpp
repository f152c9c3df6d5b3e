#include "help/help_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QResource>

#include "app/atomic_file.h"
#include "app/startup.h"

using namespace Qt::StringLiterals;

namespace help {

namespace {

QByteArray md5Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

} // namespace

QString helpFilePath(const app::WorkingFolders& folders)
{
    const QString name = u"澄衡超声工作站使用帮助.rcc"_s;
    return QDir(folders.accessoryBesideExecutable() ? folders.dataFolder : folders.accessoryFolder).filePath(name);
}

QByteArray embeddedHelpFile(app::Layout layout)
{
    QFile f(layout == app::Layout::Compact ? u":/help-file/compact.rcc"_s : u":/help-file/wide.rcc"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString helpResourceRoot()
{
    return u"/帮助页"_s;
}

HelpFile::HelpFile(QString path, app::Layout layout)
    : m_path(std::move(path))
    , m_layout(layout)
{
}

HelpFile::~HelpFile()
{
    unregisterPages();
}

HelpFile::Check HelpFile::prepare()
{
    const Check check = ensure();
    // The registered pages are always the layout's own version, whatever the
    // check found: one registration serves every later entry.
    if (!isRegistered())
        registerPages();
    return check;
}

HelpFile::Check HelpFile::ensure() const
{
    const QByteArray own = embeddedHelpFile(m_layout);
    QFile existing(m_path);
    // A file of another size differs without being read (whatever was put there).
    if (existing.open(QIODevice::ReadOnly) && existing.size() == own.size() &&
        md5Hex(existing.readAll()) == expectedHelpFileDigest(m_layout))
        return Check::Unchanged;
    existing.close();

    // The manual is for every account of the machine; it holds no patient data.
    if (own.isEmpty() || !app::atomic_file::write(m_path, own, nullptr, 0644))
        return Check::Unwritable;
    return Check::Written;
}

bool HelpFile::registerPages()
{
    unregisterPages();
    // The pages come from the program's own copy, read into memory rather
    // than mapped from the file on disk: a file copied over in place while
    // mapped could fault the program on the next page read, and a file that
    // could not be written or read back must not leave a sonographer looking
    // up a value mid-examination with an empty view. The file on disk, once
    // checked, holds the same bytes.
    m_pages = embeddedHelpFile(m_layout);
    if (m_pages.isEmpty())
        return false;
    if (QResource::registerResource(reinterpret_cast<const uchar*>(m_pages.constData()), helpResourceRoot()))
        return true;
    m_pages.clear();
    return false;
}

void HelpFile::unregisterPages()
{
    if (!m_pages.isEmpty())
        QResource::unregisterResource(reinterpret_cast<const uchar*>(m_pages.constData()), helpResourceRoot());
    m_pages.clear();
}

} // namespace help
