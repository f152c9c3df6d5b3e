#pragma once
// Files of ours are written whole or not at all. A file is written under a
// temporary name beside its target, every write is checked, the data is
// flushed and synced, the size on disk is compared with what was written,
// and only then is it renamed over the target and the folder synced. On any
// failure the temporary file is removed and the old file stays as it was.
//
// QSaveFile is not enough: when the last flush fails on a full disk, its
// commit() still renames the (empty or short) temporary file over the
// target and reports success.
//
// New files are owner-only (0600): they hold patient particulars or the
// password hash. Temporary files carry one recognisable name
// (".NAME.<pid>-<random>.未完成"), so that leftovers of a killed program are
// found and removed later.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace app {

class AtomicFile {
public:
    // mode: the permissions of the new file (owner-only unless a file must be
    // executable or shared, such as a desktop launcher).
    explicit AtomicFile(QString target, int mode = 0600);
    ~AtomicFile(); // an uncommitted file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False (with errorString()) when the folder
    // cannot be written.
    bool open();
    // The temporary file, for writers that take a device; opened unbuffered
    // so that every write reports its own failure.
    QIODevice* device() { return &m_file; }
    bool write(const QByteArray& bytes);
    // The temporary file's path, for writers that open it themselves (they
    // must write the file, not replace it).
    QString temporaryPath() const { return m_tempPath; }

    // Flushes, syncs, checks the size and renames over the target. With
    // expectedSize < 0, what went through device() is the expected size;
    // a file written through temporaryPath() is checked to be non-empty
    // unless expectedSize is given.
    bool commit(qint64 expectedSize = -1);
    // For files that never replace one of the same name (grabbed pictures):
    // checked as commit() does, then given the first of nameFor(1),
    // nameFor(2), ... up to attempts that no file holds, even one another
    // writer placed a moment ago. Returns that path, or empty (with
    // errorString()) on a failure or when every name is taken.
    QString commitUnderFreeName(const std::function<QString(int attempt)>& nameFor, int attempts,
                                qint64 expectedSize = -1);
    void cancel();

    QString errorString() const { return m_error; }
    // True when the failure was a full disk (or quota).
    bool diskFull() const { return m_diskFull; }
    const QString& target() const { return m_target; }

private:
    bool fail(const QString& what, int err);
    // Flushes, syncs, checks the size and closes; the file is then ready to
    // be placed.
    bool finish(qint64 expectedSize);

    QString m_target;
    QString m_tempPath;
    QFile m_file;
    int m_mode;
    int m_fd = -1;
    bool m_committed = false;
    bool m_diskFull = false;
    QString m_error;
};

namespace atomic_file {

// Writes bytes to path through AtomicFile. error, when given, receives the
// reason in the user's words.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr, int mode = 0600);

// The temporary name for target (in target's folder), following the pattern
// above; suffix is kept at the end (".edb" for a database pair).
QString temporaryPathFor(const QString& target, const QString& suffix = {});

// Whether the file name follows the temporary pattern; pid receives the
// process that made it.
bool isTemporaryName(const QString& fileName, qint64* pid = nullptr);

// Removes temporary files of ours in the folder that no running program is
// writing (its process has ended, or the file is older than a day). Returns
// how many were removed.
//
// Earlier versions wrote .xlsx workbooks under ".NAME.xlsx.XXXXXX" (six
// letters or digits), a name without the process: those are removed once a
// day old, and only when empty or a zip, as the library left them.
int removeStaleTemporaries(const QString& folder);

// Creates the folder (and missing parents) owner-only (0700); an existing
// folder keeps its permissions.
bool makeOwnFolder(const QString& path);

// Syncs a folder, so that a rename in it survives a power cut.
bool syncFolder(const QString& folder);

// Where writers that cannot answer their caller (a setting changed in
// passing) say what was not saved; the window shows it. Without a handler
// the text goes to the log.
void setUnsavedNoticeHandler(std::function<void(const QString& text)> handler);
void noticeUnsaved(const QString& text);

// New files and folders of the process are owner-only (the database pair
// that SQLite creates, pictures, folders).
void restrictNewFilesToOwner();

// The user's words for a failed write of path.
QString failureText(const QString& path, const QString& reason);

} // namespace atomic_file

} // namespace app
