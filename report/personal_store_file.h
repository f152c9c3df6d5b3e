#pragma once
// The lines of a personal template or note store: an INI text in GBK with
// CR LF line ends whose section order and key order are the order the
// sonographer arranged in the tree. The store works on the lines themselves
// (to insert, move and rename in place) and writes the whole file back at
// once.
//
// A line that cannot be read as text or is neither a section header, an
// entry, a comment nor blank is kept byte for byte where it stands: a store
// with a damaged line loads what can be read and loses nothing on the next
// rewrite.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace report {

// Writes the bytes as the whole file; false when nothing was replaced.
using StoreWriter = std::function<bool(const QString& path, const QByteArray& bytes)>;

// The default writer: a temporary file beside the store, flushed and renamed
// over it, so a crash or a full disk never leaves a half-written store.
bool writeStoreAtomically(const QString& path, const QByteArray& bytes);

class StoreLines {
public:
    struct Line {
        QString text;    // the decoded line, without its line end
        QByteArray raw;  // the original bytes of an unreadable line
        bool readable = true;
    };

    // An empty document when the file is missing or cannot be opened.
    static StoreLines read(const QString& path);
    QByteArray bytes() const;
    // The file is there but could not be opened: the empty document stands
    // for lines that were never read, and writing it would lose them.
    bool unopened() const { return m_unopened; }

    int size() const { return int(m_lines.size()); }
    // Lines that are not text, or neither header, entry, comment nor blank.
    int unreadableCount() const;

    // Section names in file order (a name repeated in another letter case
    // counts once, at its first header).
    QStringList sections() const;
    // Line index of the section's header, -1 when missing.
    int header(const QString& section) const;
    // One past the section's last line: the next header or the end.
    int sectionEnd(int headerLine) const;

    // Key names of the section in file order (a repeated key counts once).
    QStringList keys(const QString& section) const;
    // Line index of the key's entry in the section, -1 when missing.
    int entry(const QString& section, const QString& key) const;
    // The whole text after the first "=" of an entry line (never trimmed:
    // a value keeps its leading blanks, however long it is).
    QString valueAt(int line) const;
    QString keyAt(int line) const;

    // Where a new key of the section goes: after its last non-blank line.
    int appendPosition(int headerLine) const;

    void insert(int at, const QString& text);
    void insertLines(int at, const QList<Line>& lines);
    void replace(int at, const QString& text);
    QList<Line> take(int from, int to); // removes [from, to)

private:
    QList<Line> m_lines;
    bool m_unopened = false;
};

} // namespace report
