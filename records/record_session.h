#pragma once
// The record database from login until the next 新建, the next login or the
// end of the run: opening it exclusively, detecting a database written by an
// older version and upgrading it, and the record tree shown from it.
//
// The upgrade never loses data: the upgraded pair is built beside the old
// one, checked to hold every record, and only then swapped in; the old pair
// stays as a backup until the new one has been opened and checked again. A
// swap interrupted by a crash is undone at the next opening.

#include <QString>

#include <functional>
#include <memory>

#include "records/record_check.h"
#include "records/record_database.h"
#include "records/record_file.h"
#include "records/record_tree_model.h"

namespace records {

class RecordSession {
public:
    RecordSession();
    ~RecordSession();

    // The record tree view's model; empty while no database is loaded.
    RecordTreeModel& treeModel() { return m_model; }

    // The open record database ("超声库"), or null.
    RecordDatabase* database() { return m_database.get(); }
    RecordFile* file() { return m_file.get(); }
    const QString& openDatabasePath() const { return m_openPath; }

    // Files the examination into the open database (see
    // RecordDatabase::fileExamination); DatabaseClosed when none is open.
    FilingResult fileExamination(const app::Examination& exam);

    // Closes the database and empties the tree.
    void close();

    // Closes the open database and writes a new empty one at path.
    bool createDatabase(const QString& path);

    enum class OpenResult {
        Failed,          // missing or not a record database
        InUse,           // held open by another workstation or another copy
        Ready,           // open, current and its tree loaded
        UpgradeDeclined, // open, but the user did not agree to the upgrade
        UpgradeFailed,   // the upgrade could not complete; the old database is kept open
    };
    struct Hooks {
        std::function<bool()> askUpgrade;             // true: go ahead
        std::function<void(bool busy)> upgradeNotice; // show or hide the notice
    };
    // Closes what was open, opens the pair at path (upgrading it when the
    // user agrees) and loads the tree.
    OpenResult openRecordDatabase(const QString& path, const Hooks& hooks);

    // openRecordDatabase in three steps, so that the long middle one (an
    // upgrade takes minutes) can run on a worker thread while the window
    // paints: close() on the tree's thread, openPair anywhere (it never
    // touches the tree; the hooks are called on its thread), then showTree
    // on the tree's thread when openPair said Ready.
    OpenResult openPair(const QString& path, const Hooks& hooks);
    void showTree();

    // The connection handed to a worker thread for one piece of long work
    // (a backup, an export, a deletion, the counting of statistics). While
    // it is lent nothing on the window's thread uses it: the window takes no
    // input, and what uses it by itself (the search's steps, the sending
    // queue) waits until it is back.
    void setLent(bool lent) { m_lent = lent; }
    bool isLent() const { return m_lent; }

    // A database written by an older version: it has the fields 科别 or 住址,
    // or lacks 地址标识.
    static bool needsUpgrade(const RecordFile& file);

    // Names of the side files of an upgrade of path.
    static QString stagedPath(const QString& path);
    static QString backupPath(const QString& path);
    // Present from the swap until the upgraded pair is confirmed.
    static QString upgradeMarkerPath(const QString& path);

    // Puts the staged pair in place of the old one, keeping the old as the
    // backup pair. stopAfter >= 0 stops after that many file moves, as a
    // crash would (for tests).
    static bool workingPairOpens(const QString& path);
    static bool swapInStagedPair(const QString& path, int stopAfter = -1);
    // Undoes or completes a swap that a crash interrupted: only while the
    // upgrade's marker is there or the working pair is incomplete (a file
    // missing, or the pair not opening). A whole working pair with an
    // upgrade backup beside it is left alone; the result is then true.
    static bool recoverInterruptedUpgrade(const QString& path);
    // After openRecordDatabase: an upgrade backup pair lies beside the
    // working pair and was left alone.
    bool upgradeBackupPresent() const { return m_upgradeBackupPresent; }

    // Checks the open pair's files in the background (SQLite's quick check)
    // while it is used; found is called on the checking thread when the
    // check is done (empty when the pair passed). Stopped on close.
    void startBackgroundCheck(std::function<void(const QString& found)> found);

private:
    bool upgrade(const QString& path);
    void closePair();
    void openAs(std::unique_ptr<RecordFile> file, const QString& path);

    RecordTreeModel m_model;
    std::unique_ptr<RecordFile> m_file;
    std::unique_ptr<RecordDatabase> m_database;
    QString m_openPath;
    bool m_upgradeBackupPresent = false;
    std::unique_ptr<BackgroundCheck> m_check;
    bool m_lent = false;
};

} // namespace records
