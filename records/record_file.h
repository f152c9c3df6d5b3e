#pragma once
// The record-file engine: a database is the file pair NAME.edb (field list and
// fixed-size values) and NAME.edt beside it (memo and picture values). Both
// files are SQLite databases; the .edt is attached to the .edb connection, so
// one transaction commits both files or neither.
//
// Records are numbered 1..N in file order; new records go to the end, and a
// purge moves the later records up. Every open database has one current
// record, as the screens that browse it expect.
//
// Conditions and expressions are typed values turned into parameterised SQL:
// field names are looked up in the field list and mapped to generated column
// names, and values are always bound, never spliced into the statement text.
//
// The engine's sources: record_file_pair.cpp (creating, opening and checking
// a pair, copying it, journal clean-up), record_cursor.cpp (the current record:
// moving, reading, writing, find), record_queries.cpp (answers that leave the
// current record where it is), record_bulk.cpp (changes by condition, purge,
// appending, scanning), record_file.cpp (statements, fields, transactions),
// record_condition*.cpp (the condition tree and its SQL), record_values.cpp
// (value conversion) and record_tables.cpp (the tables of a new pair).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "records/record_condition.h"

struct sqlite3;
struct sqlite3_stmt;

namespace records {

enum class FieldType { Integer, Logical, Text, Memo, DateTime, Bytes };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int maxLength = 0; // Text only: the longest value in GBK bytes
};

class RecordFile {
public:
    enum class Sharing {
        Exclusive, // no other connection or process may read or write the pair
        Shared,
        ReadOnly,  // reads only, takes no lock beyond reading; for checking copies
    };

    // Writes an empty database pair with the given fields, replacing any pair
    // of that name. False when the field list is unusable (empty, duplicate
    // names) or the files cannot be written.
    static bool create(const QString& edbPath, const QList<FieldDef>& fields);

    enum class OpenError {
        None,
        Missing,            // the .edb or the .edt is not there
        NotARecordDatabase, // not such a pair, damaged, or not readable
        InUse,              // another connection or process holds its lock
    };

    // Opens an existing pair; nullptr when either file is missing, is not
    // such a database, is damaged, or is held by another process (error, when
    // given, says which). A refused file is left as it was. An older pair
    // opened exclusively is upgraded first (its pictures moved into their own
    // table, seconds for a large pair); upgradeNotice, when given, is called
    // with true before and false after, so the window can say why it waits.
    static std::unique_ptr<RecordFile> open(const QString& edbPath, Sharing sharing = Sharing::Exclusive,
                                            OpenError* error = nullptr,
                                            const std::function<void(bool busy)>& upgradeNotice = {});

    // The .edt path that belongs to an .edb path.
    static QString dataPathFor(const QString& edbPath);

    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const QString& path() const { return m_path; }
    const QList<FieldDef>& fields() const { return m_fields; }

    // Navigation. The current record is 1..count, or count + 1 ("end") after
    // skipping past the last record or when the database is empty.
    // Counted at the first question, not at opening: a count reads every
    // row's index entry, and the login needs none.
    int count() const;
    // The number of the current record. Record numbers are positions in
    // file order; asking for them (here, goTo, skip, readAt, firstMatch,
    // the numbered scans) reads the file's row order once, which the
    // operations that find records by their values never need.
    int recordNumber() const;
    bool atEnd() const { return m_current < 0; }
    bool goFirst();
    bool goLast();
    bool goTo(int number);
    bool skip(int by);

    // The value of a field of the current record, in the field's type; a blank
    // value (0, false, empty text, invalid date-time, no bytes) at the end or
    // for an unknown field.
    QVariant read(const QString& field) const;
    // Stores the value converted to the field's type; texts longer than the
    // field are cut at a whole character.
    bool write(const QString& field, const QVariant& value);

    // Appends an empty record and makes it current.
    bool addBlankRecord();

    // From the current record onward (inclusive): makes the first record
    // satisfying the condition current. False, current unchanged, when none.
    bool find(const Condition& condition);
    int count(const Condition& condition) const;

    // Questions that leave the current record where it is, for callers that
    // want an answer and no position.
    //
    // The number of the first record from `from` onward (inclusive) that
    // satisfies the condition; 0 when none does.
    int firstMatch(const Condition& condition, int from = 1) const;
    // Whether any record satisfies the condition.
    bool exists(const Condition& condition) const;
    // The given fields of the first record that satisfies the condition
    // (unknown fields read blank); empty when none does.
    QVariantList readFirst(const QStringList& fields, const Condition& condition) const;
    // Largest or smallest value of the field over the records satisfying
    // the condition (0 when none does).
    QVariant largestValue(const QString& field, const Condition& condition = {}) const;
    QVariant smallestValue(const QString& field, const Condition& condition = {}) const;
    // The value of a field of record `number`, as read() gives it; blank
    // outside 1..count.
    QVariant readAt(int number, const QString& field) const;

    // A read-only statement of the caller's, for answers SQL gives whole
    // (examinations counted by doctor and month, say). Each field is written
    // as {name} and becomes its column; {from} becomes the record table
    // joined with the data file's tables the statement's fields need. The
    // values are bound in order. Each result row goes to visit as plain
    // values (integer as qlonglong, real, text, or null); visit returns false
    // to stop. False when a field is unknown, the statement would change
    // anything, or SQLite fails (stopping is no failure).
    //
    // The statement is prepared for this call alone and the current record
    // is not touched, so it may run on another thread while this
    // connection's own thread leaves the connection alone.
    using ValueRowVisitor = std::function<bool(const QVariantList& row)>;
    bool select(const QString& statement, const QVariantList& values, const ValueRowVisitor& visit) const;

    // Adds `by` to an integer field of every record satisfying the condition
    // (renumbering after a block of records was removed).
    bool increase(const QString& field, int by, const Condition& condition);

    // Marks the records satisfying the condition; purge removes marked
    // records for good, the later ones moving up.
    bool markDeleted(const Condition& condition);
    bool purge();

    // The name itself when such a field exists, otherwise empty.
    QString fieldName(const QString& name) const;
    bool renameField(const QString& oldName, const QString& newName);
    // Appends every record of source, copying the fields of the same name;
    // all or nothing. afterEachRecord lets a window stay responsive.
    bool appendFrom(const RecordFile& source, const std::function<void()>& afterEachRecord = {});
    // A new pair at edbPath (replacing what was there) with this database's
    // fields and all its records.
    bool copyTo(const QString& edbPath) const;

    // Transactions nest; only the outermost commit reaches the disk. A failed
    // or rolled-back transaction leaves the pair, the record numbering and
    // the current record as they were before it.
    bool begin();
    bool commit();
    void rollback();

    // Reads the given fields of every record in file order, for loading
    // screens in one pass. Unknown fields read blank.
    using RowVisitor = std::function<void(int number, const QVariantList& values)>;
    bool scan(const QStringList& fields, const RowVisitor& visit) const;
    // The same for at most `limit` records from record `from` down to
    // record 1, newest first, so a long reading can be done in steps. With
    // storedDateTimes, date-time values come as their stored text
    // ("yyyy-MM-ddTHH:mm:ss.zzz", empty for none), which spares a time-zone
    // conversion per value. With a condition, only the records among those
    // that satisfy it are visited.
    bool scanBackward(const QStringList& fields, int from, int limit, const RowVisitor& visit,
                      bool storedDateTimes = false, const Condition& condition = {}) const;
    // Only the records satisfying the condition, still in file order.
    // With storedDateTimes, date-time values come as their stored text, as
    // for scanBackward. Without numbered, the visitor is given 0 for the
    // record number (which spares reading the row order).
    bool scan(const QStringList& fields, const Condition& condition, const RowVisitor& visit,
              bool storedDateTimes = false, bool numbered = true) const;

    // Writes a copy of both files of the pair, as they are at one moment, to
    // edbPath and its .edt through SQLite's online backup, in steps (not
    // a copy of files in use). progress(pagesDone, pagesTotal) is asked
    // between steps; returning false stops. A change made through this
    // connection while the copy runs starts it again, so the two copies
    // always belong together. Existing files at the target are replaced; on
    // failure or stop the target files are removed.
    //
    // checkCopy, when given, is asked about the copy once it is written (it
    // opens the copy read-only and returns whether it passes); CheckFailed
    // when it says no. It runs on the calling thread, after the copy is
    // known to be of one moment; the copy counts as done only when it passed
    // and every byte of it has reached the disk. comparedWithSource tells it
    // the copy was already read back and found equal byte for byte to a
    // source that passed SQLite's quick check: only counting is left.
    enum class BackupOutcome { Done, Stopped, Failed, CheckFailed };
    using BackupProgress = std::function<bool(qint64 pagesDone, qint64 pagesTotal)>;
    using CopyCheck = std::function<bool(const QString& copyEdbPath, bool comparedWithSource)>;
    //
    // A pair held exclusively (nothing else can write it) is copied as
    // files, with the kernel's copy, which is as fast as copying the files
    // by hand. While it is copied, the source is quick-checked and
    // fingerprinted on threads of their own; once written, the copy is read
    // back and compared with those fingerprints while it is synced to the
    // disk, so checking overlaps copying and syncing. CheckFailed also when
    // the source fails its quick check. A pair opened shared is copied
    // through the online backup, synced, then checked by checkCopy alone.
    BackupOutcome backupTo(const QString& edbPath, const BackupProgress& progress = {},
                           const CopyCheck& checkCopy = {}) const;

    // SQLite's quick check of both files: empty when both pass, otherwise
    // what it found. It reads every page (seconds for a large pair).
    QString quickCheck() const;
    // A quick check of both files that passed, read while nothing changed
    // them (the background check after login, or a backup's own check of
    // the source), is noted; a backup within a day of it compares its copy
    // with the source byte for byte but does not check the source's pages
    // again. Safe from any thread.
    void noteFoundSound() const;
    bool foundSoundRecently() const;
    // While such a check runs elsewhere (the background check), a backup
    // waits for its answer instead of checking the same pages again.
    void noteCheckRunning(bool running) const { m_checkRunning = running; }
    bool checkRunning() const { return m_checkRunning; }
    bool isExclusive() const { return m_exclusive; }
    // Changes made through this connection so far; safe from any thread.
    qint64 changeCount() const;

    // While a statement of this connection runs, busy is called every few
    // thousand of SQLite's steps, so that a window can keep painting during
    // a long change. It must not use this connection. An empty function
    // ends it.
    void setBusyHandler(std::function<void()> busy);

    // An index over fields, so that finds on them need no full scan.
    bool ensureIndex(const QStringList& fields);

    // Tables other subsystems keep in the .edb beside the records (a sending
    // queue, identifiers from another system), each keyed by a record's
    // 项目编号. They never change the records' own tables or fields, so older
    // programs read the file as before. The statements name only these
    // tables; values are always bound. sideExec returns false on failure;
    // sideQuery gives each row's columns as null, qlonglong, double, QString
    // or QByteArray, and false when the statement failed.
    bool sideExec(const QString& sql, const QVariantList& params = {});
    bool sideQuery(const QString& sql, const QVariantList& params, QList<QVariantList>* rows) const;

    // Why the last failed write, new record, begin or commit failed.
    enum class Failure {
        None,
        DiskFull,
        NotWritable, // read-only file or folder, or an I/O error
        InUse,       // another connection holds a lock the change needs
        Other,
    };
    Failure lastFailure() const { return m_lastFailure; }

private:
    RecordFile() = default;

    struct Column;
    struct Compiled;
    int fieldIndex(const QString& name) const;
    QString columnRef(int field) const;
    bool compile(const Condition& c, Compiled& out) const;
    bool compileNode(const Condition::Node& n, Compiled& out) const;
    // records r, joined with the data file's texts d and pictures p as the
    // TableSet asks.
    QString fromClause(int tables) const;
    // "SELECT r.id" and a column for each of fields (NULL for one not
    // there); idx gets their field numbers (-1: none), tables the tables
    // they need.
    QString selectList(const QStringList& fields, QList<int>& idx, int& tables) const;
    // One row read by such a select list, after its id.
    void readRow(sqlite3_stmt* s, const QList<int>& idx, bool storedDateTimes, QVariantList& values) const;
    // Where the pictures are: their own table, or in an older pair the one
    // table of texts and pictures (until it is opened exclusively and so
    // upgraded).
    QString pictureTable() const;
    // Moves an older pair's pictures into their own table (see the source);
    // false when the pair was left as it was. Should the data file not come
    // back after the move, the connection is closed (m_db null).
    bool upgradeLayout();
    QString probeSql() const;
    void forgetStatements();

    sqlite3_stmt* statement(const QString& sql) const;
    bool exec(const QString& sql) const;
    bool loadFields();
    // Forgets the count and the row order (after a purge or a rollback):
    // both are read again when next asked for.
    void recount();
    // Counts the records and learns whether their row ids are 1..count;
    // false when the file could not be read.
    bool countRecords() const;
    // Row ids are exactly 1..count (counted first when not yet).
    bool dense() const;
    // The row ids in file order, read at the first question about record
    // numbers.
    const std::vector<qint64>& ids() const;
    int numberOf(qint64 id) const;
    qint64 idAt(int number) const; // -1 outside 1..count
    qint64 currentId() const { return m_current; }
    QVariant readId(qint64 id, const QString& field) const;
    qint64 firstMatchId(const Condition& condition, qint64 fromId) const;
    // With holder, also the row id of the first record holding the value.
    QVariant extremeValue(const QString& field, const Condition& condition, bool largest) const;

    sqlite3* m_db = nullptr;
    QString m_path;
    QList<FieldDef> m_fields;
    mutable int m_count = -1; // -1: not counted since opening or a recount
    qint64 m_current = -1; // row id of the current record; -1 at the end
    mutable std::vector<qint64> m_ids; // row ids in file order, once asked for
    mutable bool m_idsRead = false;
    mutable bool m_dense = true; // row ids are exactly 1..count, once counted
    bool m_picturesApart = true;
    bool m_exclusive = false;
    // Handles on the pair for copying it as files. They stay open as long as
    // the connection: closing any handle on a file drops every lock this
    // process holds on it, the connection's exclusive lock included.
    mutable int m_copyHandles[2] = {-1, -1};
    // When a quick check of both files last passed (steady clock, ms; 0
    // never).
    mutable std::atomic<qint64> m_foundSoundAt{0};
    mutable std::atomic<bool> m_checkRunning{false};
    int copyHandle(int which) const;
    void closeCopyHandles() const;
    int m_depth = 0; // transaction nesting
    qint64 m_savedCurrent = -1;
    mutable std::vector<std::pair<QString, sqlite3_stmt*>> m_statements;
    Failure m_lastFailure = Failure::None;
    std::function<void()> m_busy;
    bool noteFailure(); // always false, for `return noteFailure();`
};

} // namespace records
