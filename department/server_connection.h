#pragma once
// One connection to the department server through libpq, for one thread
// (the upload worker, the connection test, the migration): connecting with a
// timeout, bringing the schema up to date, running parameterised statements,
// and telling what failed apart in the user's words. After the server went
// away (a restart, SQLSTATE 57P01 and the other "connection lost" states)
// the connection closes itself; the next open() connects again.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <mutex>

#include "department/server_settings.h"

struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace department {

enum class ServerFailure {
    None,
    HostNotFound,  // the host name does not resolve
    Refused,       // nothing listens on that port
    Unreachable,   // no answer within the timeout
    NotAllowed,    // the server's access rules turn this machine away
    NoPassword,    // the server wants a password and none is stored
    WrongPassword, // the user or the password is wrong
    NoDatabase,    // no database of that name
    TlsFailed,     // the TLS mode asked for could not be had
    ForeignSchema, // the database holds tables that are not ours
    NewerSchema,   // the server's schema is newer than this program knows
    Lost,          // the connection broke (server restart, network)
    Other,
};

struct ServerError {
    ServerFailure kind = ServerFailure::None;
    QString detail;   // the server's or libpq's own words, for the log and "Other"
    QString sqlState; // of a failed statement
    int serverVersion = 0;  // NewerSchema: the server's schema version
    bool ok() const { return kind == ServerFailure::None; }
    // Worth trying again later by itself (the server may come back).
    bool transient() const;
};

// The user's words for a failure, in Chinese.
QString failureText(const ServerError& error, const ServerSettings& settings);

// A statement's result: text values (bytea columns in binary when asked).
class QueryResult {
public:
    QueryResult() = default;
    explicit QueryResult(pg_result* r);
    ~QueryResult();
    QueryResult(QueryResult&& o) noexcept;
    QueryResult& operator=(QueryResult&& o) noexcept;
    QueryResult(const QueryResult&) = delete;
    QueryResult& operator=(const QueryResult&) = delete;

    int rows() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    qlonglong number(int row, int column) const;
    QByteArray bytes(int row, int column) const; // raw bytes as the server sent them
    // Rows changed by an INSERT, UPDATE or DELETE.
    int changed() const;

private:
    pg_result* m_result = nullptr;
};

// Stops a connection's work from another thread (the window closing while
// an upload runs): the statement running is cancelled on the server, a
// connection being made is given up, and every later statement fails at
// once as a lost connection. Once triggered it stays so; triggered again, it
// cancels whatever statement runs by then.
class ConnectionInterrupt {
public:
    ~ConnectionInterrupt();
    void trigger();
    bool triggered() const { return m_triggered.load(); }

private:
    friend class ServerConnection;
    void arm(pg_conn* connection);
    void disarm();
    std::mutex m_mutex;
    pg_cancel* m_cancel = nullptr;
    std::atomic<bool> m_triggered{false};
};

class ServerConnection {
public:
    ServerConnection();
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Connects (within timeoutSeconds) and, with schema, brings the schema up
    // to date or refuses a newer one. Already open: nothing to do.
    ServerError open(const ServerSettings& settings, int timeoutSeconds = 5, bool schema = true);
    void close();
    bool isOpen() const;

    // Runs one statement with its values bound: QString and numbers as text,
    // QByteArray as binary (bytea), QDateTime as local time, QDate, a null
    // QVariant as NULL. binaryResults: every result column in binary (for
    // reading pictures; then only bytes() is meaningful). A failed statement
    // gives an error; a lost connection is closed.
    ServerError exec(const QByteArray& sql, const QVariantList& values = {}, QueryResult* result = nullptr,
                     bool binaryResults = false);
    // Several statements at once, no values (schema files).
    ServerError execScript(const QByteArray& sql);

    bool begin() { return exec("BEGIN").ok(); }
    ServerError commit() { return exec("COMMIT"); }
    void rollback();

    pg_conn* handle() const { return m_conn; }

    // For another thread to stop this connection's work (see above).
    std::shared_ptr<ConnectionInterrupt> interrupt() const { return m_interrupt; }

private:
    ServerError fail(const QString& detail, const QString& sqlState);
    pg_conn* m_conn = nullptr;
    std::shared_ptr<ConnectionInterrupt> m_interrupt = std::make_shared<ConnectionInterrupt>();
};

// The schema version this program knows (its highest schema file).
int knownSchemaVersion();

// Classifies a failed connection attempt of libpq: message is libpq's,
// usedPassword/needsPassword its answers, and the address is probed (name,
// then a TCP connection) when the message alone does not tell.
ServerError classifyConnectFailure(const ServerSettings& settings, const QString& message, bool usedPassword,
                                   bool needsPassword, int timeoutSeconds);

} // namespace department
