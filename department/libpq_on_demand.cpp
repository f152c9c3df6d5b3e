#include "department/libpq_on_demand.h"

#include <libpq-fe.h>

#include "app/modules.h"

using namespace Qt::StringLiterals;

namespace {

// The entry points of the library this program calls.
#define UW_LIBPQ_ENTRIES(X)                                                                                            \
    X(PQconnectdbParams)                                                                                               \
    X(PQconnectStartParams)                                                                                            \
    X(PQconnectPoll)                                                                                                   \
    X(PQsocket)                                                                                                        \
    X(PQgetCancel)                                                                                                     \
    X(PQcancel)                                                                                                        \
    X(PQfreeCancel)                                                                                                    \
    X(PQfinish)                                                                                                        \
    X(PQstatus)                                                                                                        \
    X(PQerrorMessage)                                                                                                  \
    X(PQconnectionNeedsPassword)                                                                                       \
    X(PQconnectionUsedPassword)                                                                                        \
    X(PQexec)                                                                                                          \
    X(PQexecParams)                                                                                                    \
    X(PQresultStatus)                                                                                                  \
    X(PQresultErrorMessage)                                                                                            \
    X(PQresultErrorField)                                                                                              \
    X(PQntuples)                                                                                                       \
    X(PQnfields)                                                                                                       \
    X(PQcmdTuples)                                                                                                     \
    X(PQgetvalue)                                                                                                      \
    X(PQgetlength)                                                                                                     \
    X(PQgetisnull)                                                                                                     \
    X(PQclear)

// The library as loaded (once, on first use): all its entry points, or none
// and the reason.
struct Library {
#define UW_LIBPQ_POINTER(name) decltype(&::name) name = nullptr;
    UW_LIBPQ_ENTRIES(UW_LIBPQ_POINTER)
#undef UW_LIBPQ_POINTER
    QString problem;
    QByteArray problemUtf8; // what PQerrorMessage says when there is no library
};

Library load()
{
    Library lib;
    const char* const soname = "libpq.so.5";
    // The library's own symbols stay its own; the stand-ins below are the
    // only ones this program sees.
    QString reason;
#define UW_LIBPQ_RESOLVE(name)                                                                                         \
    if (reason.isEmpty())                                                                                              \
        lib.name = reinterpret_cast<decltype(&::name)>(app::modules::resolveSystem(u"pq"_s, 5, #name, &reason));
    UW_LIBPQ_ENTRIES(UW_LIBPQ_RESOLVE)
#undef UW_LIBPQ_RESOLVE
    if (!reason.isEmpty()) {
        // Half a library is no library: every call then fails the same way.
        lib = Library{};
        lib.problem = u"无法载入连接科室服务器所需的程序库 %1（%2），请安装后重新启动工作站。"_s.arg(
            QLatin1StringView(soname), reason);
        lib.problemUtf8 = lib.problem.toUtf8() + '\n';
    }
    return lib;
}

const Library& library()
{
    static const Library lib = load();
    return lib;
}

} // namespace

namespace department {

QString serverLibraryProblem()
{
    return library().problem;
}

} // namespace department

// The stand-ins. Without the library no connection or result can exist, so
// they answer as the library does for a missing one.
extern "C" {

PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expandDbname)
{
    const auto f = library().PQconnectdbParams;
    return f ? f(keywords, values, expandDbname) : nullptr;
}

PGconn* PQconnectStartParams(const char* const* keywords, const char* const* values, int expandDbname)
{
    const auto f = library().PQconnectStartParams;
    return f ? f(keywords, values, expandDbname) : nullptr;
}

PostgresPollingStatusType PQconnectPoll(PGconn* conn)
{
    const auto f = library().PQconnectPoll;
    return f ? f(conn) : PGRES_POLLING_FAILED;
}

int PQsocket(const PGconn* conn)
{
    const auto f = library().PQsocket;
    return f ? f(conn) : -1;
}

PGcancel* PQgetCancel(PGconn* conn)
{
    const auto f = library().PQgetCancel;
    return f ? f(conn) : nullptr;
}

int PQcancel(PGcancel* cancel, char* errbuf, int errbufsize)
{
    const auto f = library().PQcancel;
    return f ? f(cancel, errbuf, errbufsize) : 0;
}

void PQfreeCancel(PGcancel* cancel)
{
    if (const auto f = library().PQfreeCancel)
        f(cancel);
}

void PQfinish(PGconn* conn)
{
    if (const auto f = library().PQfinish)
        f(conn);
}

ConnStatusType PQstatus(const PGconn* conn)
{
    const auto f = library().PQstatus;
    return f ? f(conn) : CONNECTION_BAD;
}

char* PQerrorMessage(const PGconn* conn)
{
    const auto f = library().PQerrorMessage;
    return f ? f(conn) : const_cast<char*>(library().problemUtf8.constData());
}

int PQconnectionNeedsPassword(const PGconn* conn)
{
    const auto f = library().PQconnectionNeedsPassword;
    return f ? f(conn) : 0;
}

int PQconnectionUsedPassword(const PGconn* conn)
{
    const auto f = library().PQconnectionUsedPassword;
    return f ? f(conn) : 0;
}

PGresult* PQexec(PGconn* conn, const char* query)
{
    const auto f = library().PQexec;
    return f ? f(conn, query) : nullptr;
}

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat)
{
    const auto f = library().PQexecParams;
    return f ? f(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat) : nullptr;
}

ExecStatusType PQresultStatus(const PGresult* res)
{
    const auto f = library().PQresultStatus;
    return f ? f(res) : PGRES_FATAL_ERROR;
}

char* PQresultErrorMessage(const PGresult* res)
{
    const auto f = library().PQresultErrorMessage;
    return f ? f(res) : const_cast<char*>("");
}

char* PQresultErrorField(const PGresult* res, int fieldcode)
{
    const auto f = library().PQresultErrorField;
    return f ? f(res, fieldcode) : nullptr;
}

int PQntuples(const PGresult* res)
{
    const auto f = library().PQntuples;
    return f ? f(res) : 0;
}

int PQnfields(const PGresult* res)
{
    const auto f = library().PQnfields;
    return f ? f(res) : 0;
}

char* PQcmdTuples(PGresult* res)
{
    const auto f = library().PQcmdTuples;
    return f ? f(res) : const_cast<char*>("");
}

char* PQgetvalue(const PGresult* res, int row, int column)
{
    const auto f = library().PQgetvalue;
    return f ? f(res, row, column) : nullptr;
}

int PQgetlength(const PGresult* res, int row, int column)
{
    const auto f = library().PQgetlength;
    return f ? f(res, row, column) : 0;
}

int PQgetisnull(const PGresult* res, int row, int column)
{
    const auto f = library().PQgetisnull;
    return f ? f(res, row, column) : 1;
}

void PQclear(PGresult* res)
{
    if (const auto f = library().PQclear)
        f(res);
}

} // extern "C"
