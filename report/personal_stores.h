#pragma once
// The sonographer's own phrases, kept in two text files of the accessory
// folder and shown as trees:
//
// - PersonalTemplateStore, "个人模板.txt": one section "[organ]" per organ,
//   under it one line "disease=description★◎◆conclusion" per disease;
// - PersonalNoteStore, "个人备注.txt": the one section "[个人备注]" with one
//   line "name=text" per note.
//
// Line breaks inside a text are stored as "△▲". The order of sections and of
// lines inside a section is the order of the tree; saving, renaming, moving
// and deleting keep everything else of the file as it was. Every change reads
// the file afresh, changes its lines and writes the whole file back through a
// temporary file, then says so through changed(), so every view of the store
// reloads. A refused or failed operation leaves the file as it was and
// returns the message for the user.
//
// Texts handed in and out use CR LF (a lone LF or CR is taken as a break too).

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "report/personal_store_file.h"

namespace report {

struct StoreOutcome {
    enum Kind { Done, Unchanged, Refused, WriteFailed };
    Kind kind = Done;
    QString message; // for Refused and WriteFailed: what to tell the user
    // Where a saved or renamed entry now stands, names as stored.
    QString section;
    QString key;

    bool changed() const { return kind == Done; }
    bool failed() const { return kind == Refused || kind == WriteFailed; }
};

// "移动到此项前" and "移动到此项后".
enum class MoveSide { Before, After };

struct TemplateOrgan {
    QString name;
    QStringList diseases;
};

struct TemplateText {
    QString description;
    QString conclusion;
};

// An item of the template tree: an organ (no disease) or one of its diseases.
struct TemplateItem {
    QString organ;
    QString disease;
    bool isOrgan() const { return disease.isEmpty(); }
};

// The text stored for a description and a conclusion, and the pair read back
// from a stored value (no "★◎◆" in it: all description).
QString storedTemplateValue(const QString& description, const QString& conclusion);
TemplateText templateTextFromValue(const QString& value);

// Text without its trailing blanks (half-width, full-width, tabs).
QString withoutTrailingBlanks(const QString& text);

// The impression with a personal template's conclusion called into it: the
// conclusion starts a line of its own, and where the impression's items are
// numbered ("5、建议复查。") each line of the conclusion becomes the next
// numbered item (its own numbers, if any, replaced). Lines are joined with
// "\n", as in a text box; trailing blanks are removed.
QString impressionWithConclusion(const QString& impression, const QString& conclusion);

// What the two stores share: the file, the writer and the notice about lines
// that could not be read.
class PersonalStore : public QObject {
    Q_OBJECT
public:
    // The file name as the user knows it ("个人模板.txt"), for messages.
    QString fileName() const;
    const QString& path() const { return m_path; }

    // Once per store, after a read that met lines it could not read: the
    // message that says they were kept as they were. Empty otherwise.
    QString takeUnreadableNotice();

Q_SIGNALS:
    // The file was written: every view reloads its tree.
    void changed();

protected:
    PersonalStore(QString path, StoreWriter writer, QObject* parent);
    StoreLines load() const;
    // Writes the changed lines; on a failed write the outcome says so.
    StoreOutcome commit(const StoreLines& lines, StoreOutcome outcome);

private:
    QString m_path;
    StoreWriter m_writer;
    mutable int m_unreadable = 0;
    bool m_noticeGiven = false;
};

class PersonalTemplateStore : public PersonalStore {
    Q_OBJECT
public:
    explicit PersonalTemplateStore(QString path, StoreWriter writer = writeStoreAtomically, QObject* parent = nullptr);

    // Every organ with its diseases, in file order, however many there are.
    QList<TemplateOrgan> organs() const;
    std::optional<TemplateText> text(const QString& organ, const QString& disease) const;

    // Blanks are removed from the names. A new organ goes to the end of the
    // file, a new disease to the end of its organ, an existing one keeps its
    // place and gets the new text.
    StoreOutcome save(const QString& organ, const QString& disease, const QString& description,
                      const QString& conclusion);
    StoreOutcome renameOrgan(const QString& organ, const QString& newName);
    StoreOutcome renameDisease(const QString& organ, const QString& disease, const QString& newName);
    // "平移此项" picked `picked`; it goes before or after `target`. A disease
    // may so move to another organ.
    StoreOutcome move(const TemplateItem& picked, const TemplateItem& target, MoveSide side);
    // An organ goes with all its diseases.
    StoreOutcome remove(const TemplateItem& item);

Q_SIGNALS:
    // After changed(): the entry whose text was saved, so a view showing it
    // takes over the new texts.
    void saved(const QString& organ, const QString& disease);
};

class PersonalNoteStore : public PersonalStore {
    Q_OBJECT
public:
    explicit PersonalNoteStore(QString path, StoreWriter writer = writeStoreAtomically, QObject* parent = nullptr);

    static QString section(); // "个人备注"

    QStringList notes() const;
    std::optional<QString> text(const QString& name) const;

    StoreOutcome save(const QString& name, const QString& text);
    StoreOutcome rename(const QString& name, const QString& newName);
    StoreOutcome move(const QString& picked, const QString& target, MoveSide side);
    StoreOutcome remove(const QString& name);

Q_SIGNALS:
    void saved(const QString& name);
};

} // namespace report

namespace report {

// The two stores of the accessory folder, owned by the workstation shell for
// the run and handed to both views (the window "个人模板" and the wide
// layout's template pages), so a change in one view reloads the other.
class PersonalTemplates : public QObject {
    Q_OBJECT
public:
    explicit PersonalTemplates(const QString& accessoryFolder, QObject* parent = nullptr);

    PersonalTemplateStore& templates() { return m_templates; }
    PersonalNoteStore& notes() { return m_notes; }

private:
    PersonalTemplateStore m_templates;
    PersonalNoteStore m_notes;
};

} // namespace report
