/*
 * Opens and runs one libpq connection and turns its failures into ServerError kinds and Chinese
 * text. open() connects with settings' parameters plus server-side time limits; on failure
 * classifyConnectFailure reads libpq's message first and probes the address only when the message
 * does not tell. With schema, open() takes an advisory lock and applies the numbered schema files
 * the server lacks, all in one transaction. exec() binds QVariants by type and hands back an
 * owning QueryResult; any failure goes through fail(), which closes the connection when it is lost
 * so the next open() reconnects.
 */
#include "department/server_connection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The schema files ride in this static library as resources. Q_INIT_RESOURCE
// declares the registration function where it is used: outside any namespace.
static void initSchemaResources()
{
    // A function-local static runs the registration once per process, even with several threads
    // calling at once.
    static const bool done = [] {
        Q_INIT_RESOURCE(department_schema);
        return true;
    }();
    Q_UNUSED(done);
}

namespace department {

namespace {

// SQLSTATEs after which the connection is gone: the 08 class (connection
// exceptions) and the server shutting down or crashing (57P01..57P03).
bool connectionLostState(const QString& state)
{
    return state.startsWith(u"08"_s) || state == u"57P01"_s || state == u"57P02"_s || state == u"57P03"_s;
}

enum class Probe { Resolved, NotFound, Refused, Unreachable, Open };

// Resolves the host and tries a TCP connection within the timeout, to say
// which step failed where libpq's message does not (it may be translated).
Probe probeAddress(const QString& host, int port, int timeoutSeconds)
{
    // A host starting with a slash is a socket directory for libpq, so only the directory's
    // existence is checked.
    if (host.startsWith(u'/'))
        return QDir(host).exists() ? Probe::Open : Probe::NotFound;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    // The port is passed as the service; a failed lookup or an empty result both count as
    // NotFound.
    if (::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0 || !found)
        return Probe::NotFound;
    // Starts as Unreachable; any address refusing sets Refused, and any address that connects ends
    // the loop with Open.
    Probe result = Probe::Unreachable;
    for (addrinfo* a = found; a && result != Probe::Open; a = a->ai_next) {
        // Non-blocking, so connect() returns EINPROGRESS at once and poll() below can enforce the
        // timeout.
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        int rc = ::connect(s, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            // A timeout of 0 or less still waits one second (1000 ms).
            rc = ::poll(&p, 1, qMax(1, timeoutSeconds) * 1000);
            if (rc == 1) {
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
                // The socket's pending error is put into errno so the ECONNREFUSED check below
                // sees an asynchronous refusal.
                errno = err;
                rc = err == 0 ? 0 : -1;
            } else {
                // poll() returning 0 (timed out) or failing is treated as a timeout.
                errno = ETIMEDOUT;
                rc = -1;
            }
        }
        if (rc == 0)
            result = Probe::Open;
        else if (errno == ECONNREFUSED)
            result = Probe::Refused;
        ::close(s);
    }
    ::freeaddrinfo(found);
    return result;
}

} // namespace

bool ServerError::transient() const
{
    switch (kind) {
    case ServerFailure::Refused:
    case ServerFailure::Unreachable:
    case ServerFailure::Lost:
    case ServerFailure::HostNotFound: // a name server that is down looks the same
        return true;
    // An empty SQLSTATE, where the server gave none, is counted as transient too.
    case ServerFailure::Other:
        // Serialisation failures, deadlocks, a server starting up or short of
        // resources pass by themselves.
        return sqlState.startsWith(u"40"_s) || sqlState.startsWith(u"53"_s) || sqlState == u"57P03"_s
               || sqlState.isEmpty();
    // Every other kind (access rules, passwords, missing database, TLS, schema mismatches) is not
    // transient.
    default:
        return false;
    }
}

QString failureText(const ServerError& e, const ServerSettings& s)
{
    // Host " ward " on port 5432 gives "ward:5432".
    const QString where = s.host.trimmed() + u':' + QString::number(s.port);
    switch (e.kind) {
    case ServerFailure::None:
        return {};
    case ServerFailure::HostNotFound:
        return u"找不到科室服务器的主机“%1”，请检查主机名或网络。"_s.arg(s.host.trimmed());
    case ServerFailure::Refused:
        return u"科室服务器 %1 拒绝连接：服务器没有运行，或端口不对。"_s.arg(where);
    case ServerFailure::Unreachable:
        return u"连接科室服务器 %1 超时：网络不通，或被防火墙挡住。"_s.arg(where);
    case ServerFailure::NotAllowed:
        return u"科室服务器不允许本机连接，请管理员在服务器的访问规则（pg_hba.conf）中放行本机。"_s;
    case ServerFailure::NoPassword:
        return u"科室服务器要求密码，请在设置页填写密码。"_s;
    case ServerFailure::WrongPassword:
        return u"科室服务器的用户名“%1”或密码不对。"_s.arg(s.user.trimmed());
    case ServerFailure::NoDatabase:
        return u"科室服务器上没有数据库“%1”。"_s.arg(s.database.trimmed());
    case ServerFailure::TlsFailed:
        return u"无法与科室服务器建立加密连接（TLS 方式 %1）：%2"_s.arg(s.tlsMode, e.detail.trimmed());
    case ServerFailure::ForeignSchema:
        return u"数据库“%1”里已有别的表，不是科室服务器的数据库。"_s.arg(s.database.trimmed());
    case ServerFailure::NewerSchema:
        return u"科室服务器的数据库结构是第 %1 版，本程序只认识到第 %2 版，请先升级本工作站。"_s.arg(e.serverVersion)
            .arg(knownSchemaVersion());
    case ServerFailure::Lost:
        return u"与科室服务器的连接中断了。"_s;
    case ServerFailure::Other:
        break;
    }
    // Other ends here, showing the server's or libpq's own words.
    return u"科室服务器出错：%1"_s.arg(e.detail.trimmed());
}

// Takes ownership of r; it is cleared with PQclear when this object is destroyed or assigned over.
QueryResult::QueryResult(pg_result* r)
    : m_result(r)
{
}

QueryResult::~QueryResult()
{
    if (m_result)
        PQclear(m_result);
}

QueryResult::QueryResult(QueryResult&& o) noexcept
    : m_result(o.m_result)
{
    // The source is emptied so only one object ever clears the result.
    o.m_result = nullptr;
}

QueryResult& QueryResult::operator=(QueryResult&& o) noexcept
{
    // Guarding self-move keeps the result from being cleared and then kept.
    if (this != &o) {
        if (m_result)
            PQclear(m_result);
        m_result = o.m_result;
        o.m_result = nullptr;
    }
    return *this;
}

int QueryResult::rows() const { return m_result ? PQntuples(m_result) : 0; }

bool QueryResult::isNull(int row, int column) const
{
    // No result, a row or column past the end, and a NULL value all read as NULL, so text() gives
    // an empty string and number() 0.
    return !m_result || row >= rows() || column >= PQnfields(m_result) || PQgetisnull(m_result, row, column);
}

QString QueryResult::text(int row, int column) const
{
    return isNull(row, column) ? QString() : QString::fromUtf8(PQgetvalue(m_result, row, column));
}

// Parses the text; NULL or non-numeric text gives 0.
qlonglong QueryResult::number(int row, int column) const { return text(row, column).toLongLong(); }

QByteArray QueryResult::bytes(int row, int column) const
{
    if (isNull(row, column))
        return {};
    // The length comes from PQgetlength, so binary values holding zero bytes come back whole.
    return QByteArray(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

// PQcmdTuples gives an empty string for statements that change no rows, which converts to 0.
int QueryResult::changed() const { return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : 0; }

ServerConnection::ServerConnection() = default;

ServerConnection::~ServerConnection() { close(); }

void ServerConnection::close()
{
    if (m_conn)
        PQfinish(m_conn);
    // Resetting the pointer makes a second close(), and the destructor after close(), do nothing.
    m_conn = nullptr;
}

// A handle whose status is not CONNECTION_OK counts as closed.
bool ServerConnection::isOpen() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

ServerError classifyConnectFailure(const ServerSettings& s, const QString& message, bool usedPassword,
                                   bool needsPassword, int timeoutSeconds)
{
    ServerError e;
    e.detail = message;
    // The server's own words, in English or Chinese depending on its
    // settings; a quoted database name with "does not exist" is the one
    // message that follows a successful password check.
    const bool noDatabase = (message.contains(u"does not exist"_s) || message.contains(u"不存在"_s))
                            && message.contains(u'"' + s.database.trimmed() + u'"');
    // The order matters: access rules first, then a missing database (the one failure that can
    // follow a good password), and only then the password checks.
    if (message.contains(u"pg_hba.conf"_s))
        e.kind = ServerFailure::NotAllowed;
    else if (noDatabase)
        e.kind = ServerFailure::NoDatabase;
    else if (needsPassword)
        e.kind = ServerFailure::NoPassword;
    else if (usedPassword || message.contains(u"password authentication failed"_s)
             || message.contains(u"口令认证失败"_s) || message.contains(u"密码认证失败"_s))
        e.kind = ServerFailure::WrongPassword;
    else if (message.contains(u"SSL"_s) && !message.contains(u"Connection refused"_s))
        e.kind = ServerFailure::TlsFailed;
    // The message told what failed, so no probe is made.
    if (e.kind != ServerFailure::None)
        return e;
    switch (probeAddress(s.host.trimmed(), s.port, timeoutSeconds)) {
    case Probe::NotFound:
        e.kind = ServerFailure::HostNotFound;
        break;
    case Probe::Refused:
        e.kind = ServerFailure::Refused;
        break;
    case Probe::Unreachable:
        e.kind = ServerFailure::Unreachable;
        break;
    case Probe::Resolved:
    case Probe::Open:
        // Reachable, yet refused for a reason of its own (starting up,
        // too many connections): said in the server's words.
        e.kind = ServerFailure::Other;
        break;
    }
    return e;
}

ServerError ServerConnection::open(const ServerSettings& settings, int timeoutSeconds, bool schema)
{
    // An open connection is returned as is; the schema is not checked again.
    if (isOpen())
        return {};
    // Frees a handle left broken by a lost connection before making a new one.
    close();
    auto params = settings.connectionParameters(timeoutSeconds);
    // Statements never hang the worker for ever; a whole picture upload
    // takes well under this.
    params.push_back({"options", "-c statement_timeout=120000 -c lock_timeout=60000"});
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : params) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    // PQconnectdbParams reads both arrays up to a null entry; the pointers stay valid because
    // params lives until the call returns.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!m_conn)
        return {ServerFailure::Other, u"out of memory"_s, {}, 0};
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The message is read before close(), which frees the handle that owns it.
        const ServerError e = classifyConnectFailure(settings, QString::fromUtf8(PQerrorMessage(m_conn)),
                                                     PQconnectionUsedPassword(m_conn) != 0,
                                                     PQconnectionNeedsPassword(m_conn) != 0, timeoutSeconds);
        close();
        return e;
    }
    if (!schema)
        return {};
    // Rooms connecting at once bring the schema up one after the other.
    ServerError e = exec("BEGIN");
    if (e.ok())
        e = exec("SELECT pg_advisory_xact_lock(7301001)");
    QueryResult r;
    if (e.ok())
        e = exec("SELECT to_regclass('schema_version') IS NOT NULL, to_regclass('examination') IS NOT NULL", {}, &r);
    int version = 0;
    if (e.ok()) {
        const bool versioned = r.text(0, 0) == u"t"_s;
        // An examination table without schema_version is taken as another program's database.
        if (!versioned && r.text(0, 1) == u"t"_s) {
            e = {ServerFailure::ForeignSchema, {}, {}, 0};
        } else if (versioned) {
            QueryResult v;
            // An empty schema_version table gives version 0 through coalesce.
            e = exec("SELECT coalesce(max(version), 0) FROM schema_version", {}, &v);
            version = int(v.number(0, 0));
        } else {
            // A fresh database gets the version table and stays at version 0, so every schema file
            // is applied below.
            e = exec("CREATE TABLE schema_version (version integer PRIMARY KEY, "
                     "applied_at timestamptz NOT NULL DEFAULT now())");
        }
    }
    if (e.ok() && version > knownSchemaVersion())
        e = {ServerFailure::NewerSchema, {}, {}, version};
    // With the server at version 2 and this program knowing 4, files 0003_*.sql and 0004_*.sql
    // run, each followed by its version row, all inside the transaction begun above.
    for (int next = version + 1; e.ok() && next <= knownSchemaVersion(); ++next) {
        const QStringList files = QDir(u":/department/schema"_s)
                                      .entryList({u"%1_*.sql"_s.arg(next, 4, 10, QChar(u'0'))}, QDir::Files);
        QFile f(u":/department/schema/"_s + files.value(0));
        // Each version needs exactly one file; none or several stop the upgrade.
        if (files.size() != 1 || !f.open(QIODevice::ReadOnly)) {
            e = {ServerFailure::Other, u"schema file %1 missing"_s.arg(next), {}, 0};
            break;
        }
        e = execScript(f.readAll());
        if (e.ok())
            e = exec("INSERT INTO schema_version (version) VALUES ($1)", {next});
    }
    if (e.ok())
        e = commit();
    // Closing on any failure ends the session, which drops the uncommitted transaction and its
    // lock.
    if (!e.ok())
        close();
    return e;
}

ServerError ServerConnection::fail(const QString& detail, const QString& sqlState)
{
    ServerError e;
    e.detail = detail;
    e.sqlState = sqlState;
    // A dead handle or a connection-lost SQLSTATE becomes Lost, and the connection closes so the
    // next open() reconnects.
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK || connectionLostState(sqlState)) {
        e.kind = ServerFailure::Lost;
        close();
    } else {
        e.kind = ServerFailure::Other;
    }
    return e;
}

ServerError ServerConnection::exec(const QByteArray& sql, const QVariantList& values, QueryResult* result,
                                   bool binaryResults)
{
    // After close() a statement fails at once as Lost, without touching libpq.
    if (!m_conn)
        return {ServerFailure::Lost, {}, {}, 0};
    // storage keeps each value's bytes alive until PQexecParams has sent them; pointers and
    // lengths point into it.
    std::vector<QByteArray> storage(size_t(values.size()));
    std::vector<const char*> pointers(size_t(values.size()));
    std::vector<int> lengths(size_t(values.size())), formats(size_t(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        QByteArray& b = storage[size_t(i)];
        bool null = v.isNull();
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            b = v.toByteArray();
            // Format 1 sends the bytes as binary for bytea; every other parameter keeps format 0,
            // text.
            formats[size_t(i)] = 1;
            null = false; // an empty picture is no picture, but never NULL here
            break;
        case QMetaType::QDateTime:
            // Sent without a time zone, to the millisecond; an invalid date and time is sent as
            // NULL instead.
            b = v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s).toUtf8();
            null = !v.toDateTime().isValid();
            break;
        case QMetaType::QDate:
            b = v.toDate().toString(Qt::ISODate).toUtf8();
            null = !v.toDate().isValid();
            break;
        case QMetaType::QString:
            b = v.toString().toUtf8();
            null = false;
            break;
        // Numbers and other types go as their text form; a null QVariant of these types stays
        // NULL.
        default:
            b = v.toString().toUtf8();
            break;
        }
        pointers[size_t(i)] = null ? nullptr : b.constData();
        lengths[size_t(i)] = int(b.size());
    }
    // No parameter types are given, so the server infers each from the statement.
    PGresult* r = PQexecParams(m_conn, sql.constData(), int(values.size()), nullptr, pointers.data(), lengths.data(),
                               formats.data(), binaryResults ? 1 : 0);
    // A null result from libpq is handled as a fatal error.
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const QString state = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        // The result's message is used when it has one, otherwise the connection's.
        const QString message = r && PQresultErrorMessage(r)[0] ? QString::fromUtf8(PQresultErrorMessage(r))
                                                                  : QString::fromUtf8(PQerrorMessage(m_conn));
        if (r)
            PQclear(r);
        return fail(message, state);
    }
    // The result's ownership passes to the caller's QueryResult; without one it is cleared here.
    if (result)
        *result = QueryResult(r);
    else
        PQclear(r);
    return {};
}

ServerError ServerConnection::execScript(const QByteArray& sql)
{
    if (!m_conn)
        return {ServerFailure::Lost, {}, {}, 0};
    // PQexec is used because it accepts several statements in one string, which PQexecParams does
    // not.
    PGresult* r = PQexec(m_conn, sql.constData());
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const QString state = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString message = QString::fromUtf8(PQerrorMessage(m_conn));
        if (r)
            PQclear(r);
        return fail(message, state);
    }
    PQclear(r);
    return {};
}

void ServerConnection::rollback()
{
    // Only on a working connection; the ROLLBACK's own error is ignored.
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        exec("ROLLBACK");
}

int knownSchemaVersion()
{
    // Registers the resources first; open() calls this before it lists the schema directory, so
    // the files are there when read.
    initSchemaResources();
    // The version is the number of .sql files: four files give version 4.
    return int(QDir(u":/department/schema"_s).entryList({u"*.sql"_s}, QDir::Files).size());
}

} // namespace department
