/*
 * Runs a disposable PostgreSQL 15 server for one test program and hands out connection settings
 * for it. start copies the data folder from a per-user template, which ensureTemplate builds once
 * with initdb under a file lock. The copy goes into a fresh /tmp folder marked with the owning
 * process id, and the server starts on a free port. stop and the destructor shut the server down,
 * and the destructor also removes the folder. Every outside program goes through run, which
 * switches to the postgres user when running as root and keeps failures in m_error. sharedCluster
 * keeps one started cluster per program, deleted by a gtest environment once all tests end.
 */
#include "tests/department/test_cluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "department/server_connection.h"
#include "tests/support/loopback.h"

using namespace Qt::StringLiterals;

namespace department_test {

namespace {

// unavailableReason looks for initdb here before any test tries to start a cluster.
const QString kBin = u"/usr/lib/postgresql/15/bin"_s;

bool asRoot() { return ::geteuid() == 0; }

using test_support::freePort;

// The template lives in the system's temporary folder (every test program's
// TMPDIR is private, and the server's user must be able to reach it).
QString templateDir() { return u"/tmp/uw-pg15-template-%1"_s.arg(::geteuid()); }

// Clusters of test programs that were killed before they could stop them:
// each folder names the process that made it.
void removeAbandonedClusters()
{
    // The six question marks match only names like the ones mkdtemp makes in start, so the
    // template folder, whose name is longer, is never swept.
    const QStringList dirs = QDir(u"/tmp"_s).entryList({u"uw-pg15-??????"_s}, QDir::Dirs);
    for (const QString& name : dirs) {
        const QString dir = u"/tmp/"_s + name;
        QFile owner(dir + u"/owner"_s);
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        // An empty or unparsable pid reads as 0, and that folder is skipped.
        const qint64 pid = owner.readAll().trimmed().toLongLong();
        // Signal 0 only probes. The folder is left alone while its process exists, or when the
        // probe fails for any reason but ESRCH, so only clusters whose maker is surely gone are
        // stopped.
        if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Immediate mode stops the orphaned server without waiting for clients; the folder is
        // removed afterwards even if pg_ctl failed or took the full 30 seconds.
        QProcess p;
        if (asRoot())
            p.start(u"runuser"_s, {u"-u"_s, u"postgres"_s, u"--"_s, kBin + u"/pg_ctl"_s, u"-D"_s, dir + u"/data"_s,
                                   u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s});
        else
            p.start(kBin + u"/pg_ctl"_s, {u"-D"_s, dir + u"/data"_s, u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s});
        p.waitForFinished(30000);
        QDir(dir).removeRecursively();
    }
}

} // namespace

QString TestCluster::unavailableReason()
{
    if (!QFileInfo::exists(kBin + u"/initdb"_s))
        return u"PostgreSQL 15 is not installed (Debian package postgresql; scripts/setup installs it)"_s;
    if (asRoot() && !::getpwnam("postgres"))
        return u"running as root, and there is no user postgres to run the server as"_s;
    return {};
}

TestCluster::TestCluster()
{
    // The line follows the libpq password file layout host:port:database:user:password, matching
    // any port and database for user app on 127.0.0.1.
    QFile f(passfile());
    if (f.open(QIODevice::WriteOnly)) {
        f.write("127.0.0.1:*:*:app:");
        f.write(kTestPassword);
        f.write("\n");
        f.close();
        // libpq ignores a password file that group or others can read, so access is narrowed to
        // the owner.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TestCluster::~TestCluster()
{
    stop();
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

QString TestCluster::passfile() const { return QDir(m_own.path()).filePath(u"pgpass"_s); }

bool TestCluster::run(const QString& program, const QStringList& arguments, bool asServerUser)
{
    QProcess p;
    // Merged channels let m_error carry the program's messages from both stdout and stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (asRoot() && asServerUser)
        p.start(u"runuser"_s, QStringList{u"-u"_s, u"postgres"_s, u"--"_s, program} + arguments);
    else
        p.start(program, arguments);
    // A timeout, a crash and a non-zero exit all count as failure; a process still running after
    // 60 seconds is killed and reaped before returning.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + u": "_s + QString::fromLocal8Bit(p.readAll());
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        return false;
    }
    return true;
}

bool TestCluster::ensureTemplate()
{
    const QString dir = templateDir();
    // Test programs running side by side make it once.
    const int lock = ::open("/tmp/uw-pg15-template.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    // If the lock file cannot be opened, the check and build run unlocked.
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    // initdb writes PG_VERSION, so its presence marks a finished template; a partial folder left
    // by a failed build is wiped and rebuilt.
    bool ok = QFileInfo::exists(dir + u"/data/PG_VERSION"_s);
    if (!ok) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        const QString pwfile = dir + u"/pw"_s;
        QFile pw(pwfile);
        // initdb reads the superuser password from this file; writing nothing counts as failure.
        ok = pw.open(QIODevice::WriteOnly) && pw.write(kTestPassword) > 0;
        pw.close();
        // As root, initdb runs through runuser as postgres, so that user must own the folder.
        if (asRoot())
            ok = ok && run(u"chown"_s, {u"-R"_s, u"postgres:"_s, dir}, false);
        ok = ok && run(kBin + u"/initdb"_s,
                       {u"-D"_s, dir + u"/data"_s, u"-U"_s, u"app"_s, u"--auth-local=trust"_s,
                        u"--auth-host=scram-sha-256"_s, u"--pwfile="_s + pwfile, u"-E"_s, u"UTF8"_s,
                        u"--locale=C.UTF-8"_s, u"--no-sync"_s});
        if (!ok)
            QDir(dir).removeRecursively();
    }
    if (lock >= 0) {
        ::flock(lock, LOCK_UN);
        ::close(lock);
    }
    return ok;
}

bool TestCluster::start()
{
    if (m_running)
        return true;
    // Only the first start creates the folder and picks the port; later starts reuse both.
    if (m_dir.isEmpty()) {
        if (!ensureTemplate())
            return false;
        QByteArray pattern = "/tmp/uw-pg15-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            m_error = u"mkdtemp failed"_s;
            return false;
        }
        m_dir = QString::fromLocal8Bit(pattern);
        // The sweep runs before this folder gets its owner file, so it skips the new folder, whose
        // owner file cannot yet be opened.
        removeAbandonedClusters();
        QFile owner(m_dir + u"/owner"_s);
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(QCoreApplication::applicationPid()));
        owner.close();
        if (!run(u"cp"_s, {u"-a"_s, templateDir() + u"/data"_s, m_dir + u"/data"_s}, false)
            || (asRoot() && !run(u"chown"_s, {u"-R"_s, u"postgres:"_s, m_dir}, false)))
            return false;
        m_port = freePort();
    }
    // -k puts the server's Unix socket in the cluster folder; the durability settings are off
    // because the data is thrown away.
    const QString options = u"-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c synchronous_commit=off "
                             "-c full_page_writes=off -c max_connections=40"_s.arg(m_port)
                                .arg(m_dir);
    m_running = run(kBin + u"/pg_ctl"_s,
                    {u"-D"_s, m_dir + u"/data"_s, u"-l"_s, m_dir + u"/log"_s, u"-w"_s, u"-o"_s, options, u"start"_s});
    return m_running;
}

bool TestCluster::stop()
{
    if (!m_running)
        return true;
    // m_running stays true when pg_ctl fails, so a later stop tries again.
    m_running = !run(kBin + u"/pg_ctl"_s, {u"-D"_s, m_dir + u"/data"_s, u"-m"_s, u"fast"_s, u"-w"_s, u"stop"_s});
    return !m_running;
}

department::ServerSettings TestCluster::settings(const QString& database, const QString& room) const
{
    department::ServerSettings s;
    s.host = u"127.0.0.1"_s;
    s.port = m_port;
    s.database = database;
    s.user = u"app"_s;
    s.room = room;
    s.tlsMode = u"disable"_s;
    s.passfile = passfile();
    return s;
}

bool TestCluster::createDatabase(const QString& name)
{
    department::ServerConnection c;
    // Connects to the built-in postgres database, since the new one does not exist yet.
    const department::ServerError e = c.open(settings(u"postgres"_s), 5, false);
    if (!e.ok()) {
        m_error = e.detail;
        return false;
    }
    // Double quotes keep the name's case exactly as given.
    const department::ServerError made = c.exec("CREATE DATABASE \"" + name.toUtf8() + "\" OWNER app");
    // The detail is stored even on success, so error() always reflects this call.
    m_error = made.detail;
    return made.ok();
}

namespace {

TestCluster* g_shared = nullptr;

class SharedClusterEnding : public ::testing::Environment {
public:
    // Runs after all tests; deleting the cluster stops the server and removes its folder.
    void TearDown() override
    {
        delete g_shared;
        g_shared = nullptr;
    }
};
// Registered before the tests run, as an environment must be.
[[maybe_unused]] ::testing::Environment* const g_ending =
    ::testing::AddGlobalTestEnvironment(new SharedClusterEnding);

} // namespace

// A failed start is reported as a non-fatal failure and the object is still returned; later calls
// do not retry, because g_shared is already set.
TestCluster* sharedCluster()
{
    if (!g_shared) {
        g_shared = new TestCluster;
        if (!g_shared->start())
            ADD_FAILURE() << g_shared->error().toStdString();
    }
    return g_shared;
}

} // namespace department_test
