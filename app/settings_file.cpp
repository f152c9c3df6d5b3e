#include "app/settings_file.h"

#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/gbk_text.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Leading characters with codes up to 32 do not count: a name made only of
// them is empty.
QString cleanName(const QString& name)
{
    return name.trimmed();
}

bool isSectionLine(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Splits "key = value" into its trimmed parts; comment and blank lines are
// not entries.
bool isEntryLine(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line range [begin, end) of a section's body, or begin = -1 when missing.
struct SectionRange {
    int header = -1;
    int begin = -1;
    int end = -1;
};

SectionRange findSection(const QStringList& lines, const QString& section)
{
    SectionRange r;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (!isSectionLine(lines.at(i), &name))
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(name, section)) {
            r.header = i;
            r.begin = i + 1;
        }
    }
    if (r.header >= 0)
        r.end = int(lines.size());
    return r;
}

int findKey(const QStringList& lines, const SectionRange& r, const QString& key)
{
    for (int i = r.begin; i >= 0 && i < r.end; ++i) {
        QString k;
        if (isEntryLine(lines.at(i), &k, nullptr) && sameName(k, key))
            return i;
    }
    return -1;
}

} // namespace

namespace ini {

bool isSectionLine(const QString& line, QString* name)
{
    return app::isSectionLine(line, name);
}

bool isEntryLine(const QString& line, QString* key, QString* value)
{
    return app::isEntryLine(line, key, value);
}

bool sameName(const QString& a, const QString& b)
{
    return app::sameName(a, b);
}

} // namespace ini

SettingsFile::SettingsFile(QString path)
    : m_path(std::move(path))
{
}

QStringList SettingsFile::readLines() const
{
    QFile f(m_path);
    // A settings file is a few KB; one far larger is not ours (or damaged)
    // and would take minutes to search line by line.
    if (f.size() > kSettingsFileLimit || !f.open(QIODevice::ReadOnly))
        return {};
    QString text = gbk::decode(f.readAll());
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool SettingsFile::writeLines(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += u"\r\n"_s;
    }
    QString reason;
    if (QFileInfo(m_path).size() > kSettingsFileLimit) {
        // Read as empty: writing would replace what it holds.
        atomic_file::noticeUnsaved(atomic_file::failureText(m_path, u"文件过大，可能已损坏"_s));
        return false;
    }
    if (atomic_file::write(m_path, gbk::encode(text), &reason))
        return true;
    // Callers change one setting at a time and go on; the user learns that
    // the change was not kept.
    atomic_file::noticeUnsaved(atomic_file::failureText(m_path, reason));
    return false;
}

QString SettingsFile::readValue(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString s = cleanName(section);
    const QString k = cleanName(key);
    if (m_path.trimmed().isEmpty() || s.isEmpty() || k.isEmpty())
        return {};
    const QStringList lines = readLines();
    const SectionRange r = findSection(lines, s);
    const int i = findKey(lines, r, k);
    if (i < 0)
        return defaultValue;
    QString value;
    isEntryLine(lines.at(i), nullptr, &value);
    return value;
}

bool SettingsFile::writeValue(const QString& section, const QString& key, const QString& text)
{
    const QString s = cleanName(section);
    const QString k = cleanName(key);
    if (s.isEmpty() || k.isEmpty())
        return false;
    // A value is one line: a line break would cut it and turn its tail into a
    // stray entry, so breaks are stored as blanks.
    QString value = text;
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = k + QLatin1Char('=') + value;

    QStringList lines = readLines();
    const SectionRange r = findSection(lines, s);
    if (r.header < 0) {
        lines << QLatin1Char('[') + s + QLatin1Char(']') << line;
        return writeLines(lines);
    }
    const int i = findKey(lines, r, k);
    if (i >= 0) {
        QString oldKey;
        isEntryLine(lines.at(i), &oldKey, nullptr);
        lines[i] = oldKey + QLatin1Char('=') + value; // keep the stored spelling of the key
        return writeLines(lines);
    }
    // New key after the section's last entry (blank lines before the next
    // section stay where they are).
    int insertAt = r.begin;
    for (int j = r.begin; j < r.end; ++j) {
        if (!lines.at(j).trimmed().isEmpty())
            insertAt = j + 1;
    }
    lines.insert(insertAt, line);
    return writeLines(lines);
}

bool SettingsFile::deleteKey(const QString& section, const QString& key)
{
    QStringList lines = readLines();
    const SectionRange r = findSection(lines, cleanName(section));
    const int i = findKey(lines, r, cleanName(key));
    if (i < 0)
        return true;
    lines.removeAt(i);
    return writeLines(lines);
}

bool SettingsFile::deleteSection(const QString& section)
{
    QStringList lines = readLines();
    const SectionRange r = findSection(lines, cleanName(section));
    if (r.header < 0)
        return true;
    lines.erase(lines.begin() + r.header, lines.begin() + r.end);
    return writeLines(lines);
}

QStringList SettingsFile::keyNames(const QString& section) const
{
    const QStringList lines = readLines();
    const SectionRange r = findSection(lines, cleanName(section));
    QStringList names;
    for (int i = r.begin; i >= 0 && i < r.end; ++i) {
        QString k;
        if (isEntryLine(lines.at(i), &k, nullptr) && !k.isEmpty())
            names << k;
    }
    return names;
}

QStringList SettingsFile::sectionNames() const
{
    QStringList names;
    for (const QString& l : readLines()) {
        QString name;
        if (isSectionLine(l, &name) && !name.isEmpty())
            names << name;
    }
    return names;
}

QString SettingsFile::read(SettingKey key) const
{
    const SettingKeyInfo& k = settingKeyInfo(key);
    return readValue(QString::fromUtf8(k.section), QString::fromUtf8(k.key), QString::fromUtf8(k.defaultValue));
}

int SettingsFile::readInt(SettingKey key) const
{
    return settingToInt(read(key));
}

bool SettingsFile::write(SettingKey key, const QString& text)
{
    const SettingKeyInfo& k = settingKeyInfo(key);
    return writeValue(QString::fromUtf8(k.section), QString::fromUtf8(k.key), text);
}

int settingToInt(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    long long v = 0;
    bool any = false;
    for (; i < t.size() && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; ++i) {
        any = true;
        v = v * 10 + (t.at(i).unicode() - '0');
        if (v > 2147483647LL)
            v = 2147483647LL;
    }
    if (!any)
        return 0;
    return int(negative ? -v : v);
}

} // namespace app
