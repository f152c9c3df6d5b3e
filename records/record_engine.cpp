/*
 * Keeps the open record files in a map from alias to an owned RecordFile, plus a non-owning
 * pointer to the current one. Lookups accept either an alias or a path: aliasOf tries the string
 * as a key first, then compares it with the absolute path of every open file. close and closeAll
 * clear the current pointer when they drop the file it points to.
 */
#include "records/record_engine.h"

#include <QFileInfo>

namespace records {

namespace {
bool samePath(const QString& a, const QString& b)
{
    // Relative and absolute spellings of one file match; symbolic links are not resolved.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

RecordFile* RecordEngine::open(const QString& file, const QString& alias, RecordFile::Sharing sharing)
{
    // Any file already open under this alias is closed before the new one is tried.
    close(alias);
    auto f = RecordFile::open(file, sharing);
    if (!f)
        return nullptr;
    RecordFile* raw = f.get();
    m_open[alias] = std::move(f);
    m_current = raw;
    return raw;
}

RecordFile* RecordEngine::open(const QString& file)
{
    return open(file, QFileInfo(file).fileName(), RecordFile::Sharing::Shared);
}

QString RecordEngine::aliasOf(const QString& aliasOrFile) const
{
    if (m_open.count(aliasOrFile))
        return aliasOrFile;
    for (const auto& [alias, f] : m_open) {
        if (samePath(f->path(), aliasOrFile))
            return alias;
    }
    return QString();
}

RecordFile* RecordEngine::get(const QString& aliasOrFile) const
{
    const auto it = m_open.find(aliasOf(aliasOrFile));
    return it == m_open.end() ? nullptr : it->second.get();
}

void RecordEngine::close(const QString& aliasOrFile)
{
    const auto it = m_open.find(aliasOf(aliasOrFile));
    if (it == m_open.end())
        return;
    if (m_current == it->second.get())
        m_current = nullptr;
    m_open.erase(it);
}

void RecordEngine::closeAll()
{
    m_current = nullptr;
    m_open.clear();
}

bool RecordEngine::setCurrent(const QString& aliasOrFile)
{
    RecordFile* f = get(aliasOrFile);
    if (!f)
        return false;
    m_current = f;
    return true;
}

} // namespace records
