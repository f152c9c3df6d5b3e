#include "report/personal_store_file.h"

#include <algorithm>

#include <QFile>

#include "app/atomic_file.h"
#include "app/gbk_text.h"
#include "app/settings_file.h"

namespace report {

namespace {

bool isReadableLine(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || app::ini::isSectionLine(t, nullptr)
        || app::ini::isEntryLine(t, nullptr, nullptr);
}

} // namespace

bool writeStoreAtomically(const QString& path, const QByteArray& bytes)
{
    return app::atomic_file::write(path, bytes);
}

StoreLines StoreLines::read(const QString& path)
{
    StoreLines doc;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        doc.m_unopened = f.exists();
        return doc;
    }
    QList<QByteArray> raws = f.readAll().split('\n');
    if (!raws.isEmpty() && raws.last().isEmpty())
        raws.removeLast(); // the line end of the last line
    for (QByteArray raw : raws) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        Line l;
        l.text = app::gbk::decode(raw);
        // Bytes that do not come back the same way are not text: they stay
        // as they were found.
        l.readable = app::gbk::encode(l.text) == raw && !raw.contains('\0') && isReadableLine(l.text);
        if (!l.readable)
            l.raw = raw;
        doc.m_lines << l;
    }
    return doc;
}

QByteArray StoreLines::bytes() const
{
    QByteArray out;
    for (const Line& l : m_lines) {
        out += l.readable ? app::gbk::encode(l.text) : l.raw;
        out += "\r\n";
    }
    return out;
}

int StoreLines::unreadableCount() const
{
    return int(std::count_if(m_lines.begin(), m_lines.end(), [](const Line& l) { return !l.readable; }));
}

QStringList StoreLines::sections() const
{
    QStringList names;
    for (const Line& l : m_lines) {
        QString name;
        if (!l.readable || !app::ini::isSectionLine(l.text, &name) || name.isEmpty())
            continue;
        if (std::none_of(names.begin(), names.end(), [&](const QString& n) { return app::ini::sameName(n, name); }))
            names << name;
    }
    return names;
}

int StoreLines::header(const QString& section) const
{
    for (int i = 0; i < size(); ++i) {
        QString name;
        if (m_lines.at(i).readable && app::ini::isSectionLine(m_lines.at(i).text, &name) && app::ini::sameName(name, section))
            return i;
    }
    return -1;
}

int StoreLines::sectionEnd(int headerLine) const
{
    for (int i = headerLine + 1; i < size(); ++i) {
        if (m_lines.at(i).readable && app::ini::isSectionLine(m_lines.at(i).text, nullptr))
            return i;
    }
    return size();
}

QStringList StoreLines::keys(const QString& section) const
{
    QStringList names;
    const int h = header(section);
    if (h < 0)
        return names;
    for (int i = h + 1; i < sectionEnd(h); ++i) {
        QString key;
        if (!m_lines.at(i).readable || !app::ini::isEntryLine(m_lines.at(i).text, &key, nullptr) || key.isEmpty())
            continue;
        if (std::none_of(names.begin(), names.end(), [&](const QString& n) { return app::ini::sameName(n, key); }))
            names << key;
    }
    return names;
}

int StoreLines::entry(const QString& section, const QString& key) const
{
    const int h = header(section);
    if (h < 0)
        return -1;
    for (int i = h + 1; i < sectionEnd(h); ++i) {
        QString k;
        if (m_lines.at(i).readable && app::ini::isEntryLine(m_lines.at(i).text, &k, nullptr) && app::ini::sameName(k, key))
            return i;
    }
    return -1;
}

QString StoreLines::valueAt(int line) const
{
    const QString& t = m_lines.at(line).text;
    return t.mid(t.indexOf(QLatin1Char('=')) + 1);
}

QString StoreLines::keyAt(int line) const
{
    QString key;
    if (m_lines.at(line).readable)
        app::ini::isEntryLine(m_lines.at(line).text, &key, nullptr);
    return key;
}

int StoreLines::appendPosition(int headerLine) const
{
    int at = headerLine + 1;
    for (int i = headerLine + 1; i < sectionEnd(headerLine); ++i) {
        if (!m_lines.at(i).readable || !m_lines.at(i).text.trimmed().isEmpty())
            at = i + 1;
    }
    return at;
}

void StoreLines::insert(int at, const QString& text)
{
    Line l;
    l.text = text;
    m_lines.insert(at, l);
}

void StoreLines::insertLines(int at, const QList<Line>& lines)
{
    for (int i = 0; i < lines.size(); ++i)
        m_lines.insert(at + i, lines.at(i));
}

void StoreLines::replace(int at, const QString& text)
{
    Line l;
    l.text = text;
    m_lines[at] = l;
}

QList<StoreLines::Line> StoreLines::take(int from, int to)
{
    QList<Line> taken = m_lines.mid(from, to - from);
    m_lines.erase(m_lines.begin() + from, m_lines.begin() + to);
    return taken;
}

} // namespace report
