#pragma once
// A quick check of the open pair's files in the background, while the
// workstation goes on using the pair. The check reads the files through a
// connection of its own that takes no lock (the working connection holds
// the pair exclusively); a change made while it reads makes its answer
// void, and it is tried again.
//
// The check's connection stays open until after the working connection has
// closed: closing any handle on a file drops every lock this process holds
// on it.

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

struct sqlite3;

namespace records {

class RecordFile;

// SQLite's quick check of one schema ("main", "edt") of a connection:
// empty when it passes; otherwise what it found (or why it could not run).
QString quickCheck(sqlite3* db, const char* schema);

// SQLite's quick check of both files of a pair nothing else writes (a
// fresh copy): each file on a thread of its own, read through memory
// mapping and without locks. Empty when both pass; otherwise what it found
// (or why it could not run).
QString quickCheckCopy(const QString& edbPath);

class BackgroundCheck {
public:
    // found: empty when both files passed; otherwise what SQLite found. It
    // is called on the checking thread, once, unless the check was stopped.
    using Done = std::function<void(const QString& found)>;
    BackgroundCheck(const RecordFile& file, Done done);
    // Stops the check and waits for it; call only after the working
    // connection has closed (see above), or before when stopping anyway.
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    // Stops the check and waits until its thread has ended (the
    // connection stays open until destruction).
    void stop();

private:
    void run(const RecordFile& file, const QString& edbPath, const Done& done);

    std::atomic<sqlite3*> m_db{nullptr};
    std::atomic<bool> m_stopped{false};
    std::thread m_thread;
};

} // namespace records
