#pragma once
// INI profile access over a GBK text file: the settings file "set.dll" and the
// personal template and note stores use the same operations.
//
// Section and key names are compared without regard to letter case, and blanks
// around names and values are ignored, as users of such files expect. Every
// write replaces the whole file through AtomicFile, so a crash or a full disk
// never leaves a half-written file. Every write goes through here and says
// whether it was kept; a failed write is told to the user in one place,
// atomic_file::noticeUnsaved (the window shows it), so callers only decide
// what their own state does.

#include <QString>
#include <QStringList>

#include "app/settings_keys.h"

namespace app {

// A settings file larger than this is not read (it is refused at start).
constexpr qint64 kSettingsFileLimit = 1024 * 1024;

class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString& path() const { return m_path; }

    // The value of section/key, or defaultValue when the file, section or key
    // is missing. An empty path, section or key reads as an empty text.
    QString readValue(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Stores key=text in the section (created at the end of the file when
    // missing). An empty text stores the key with nothing after "=".
    [[nodiscard]] bool writeValue(const QString& section, const QString& key, const QString& text);

    [[nodiscard]] bool deleteKey(const QString& section, const QString& key);
    [[nodiscard]] bool deleteSection(const QString& section);

    // Key names of a section and section names of the file, in file order;
    // empty names are skipped.
    QStringList keyNames(const QString& section) const;
    QStringList sectionNames() const;

    // The settings table's keys, with their defaults.
    QString read(SettingKey key) const;
    int readInt(SettingKey key) const;
    [[nodiscard]] bool write(SettingKey key, const QString& text);

private:
    QStringList readLines() const;
    [[nodiscard]] bool writeLines(const QStringList& lines);

    QString m_path;
};

// The line grammar every INI file of the workstation shares, for stores that
// keep their own line order on top of it.
namespace ini {
// "[name]": the trimmed name between "[" and the first "]".
bool isSectionLine(const QString& line, QString* name);
// "key=value": the trimmed key and value; blank lines and ";" comments are
// not entries.
bool isEntryLine(const QString& line, QString* key, QString* value);
// Section and key names compare without regard to letter case.
bool sameName(const QString& a, const QString& b);
} // namespace ini

// Text to integer as settings are read: leading blanks skipped, an optional
// sign and the digits that follow; anything that is not a number gives 0.
int settingToInt(const QString& text);

} // namespace app
