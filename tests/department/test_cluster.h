#pragma once
// A throwaway PostgreSQL cluster on 127.0.0.1 for one test program. The
// cluster is copied from a template made once per machine with initdb
// (which takes seconds; a copy starts in under one), runs with fsync off,
// and is removed with its folder at the end. As root, the server runs as the
// user postgres (initdb refuses root). The user "app" logs in over TCP with
// the password kTestPassword; the test's own connections read it from a
// password file, as the workstation does.

#include <QString>
#include <QTemporaryDir>

#include "department/server_settings.h"

namespace department_test {

inline constexpr const char* kTestPassword = "secret-app";

class TestCluster {
public:
    TestCluster();
    ~TestCluster();
    TestCluster(const TestCluster&) = delete;
    TestCluster& operator=(const TestCluster&) = delete;

    // Why this machine cannot run a cluster (no PostgreSQL installed, or
    // running as root without the postgres user); empty when it can.
    static QString unavailableReason();

    // Starts the cluster (the first time copied from the template); later
    // calls start it again on the same port with the same data.
    bool start();
    bool stop();
    int port() const { return m_port; }
    // What went wrong, for the test's failure message.
    const QString& error() const { return m_error; }

    // Creates an empty database owned by "app".
    bool createDatabase(const QString& name);
    // Settings for database `name` with the password in a password file in
    // the test's own folder.
    department::ServerSettings settings(const QString& database, const QString& room = QStringLiteral("R1")) const;
    QString passfile() const;

private:
    bool run(const QString& program, const QStringList& arguments, bool asServerUser = true);
    bool ensureTemplate();

    QString m_dir; // owned by the server's user
    int m_port = 0;
    bool m_running = false;
    QString m_error;
    QTemporaryDir m_own; // the password file
};

// The test program's one cluster, made and started on the first call (a
// failed start is a test failure) and removed when the program's tests end.
TestCluster* sharedCluster();

} // namespace department_test
