#pragma once
// Running statements on the record-file connection: a cached statement in
// use, plain statement text, and the compiled form of a condition. Internal
// to the record-file engine.

#include <QString>
#include <QVariantList>

#include <sqlite3.h>

#include "records/record_file.h"
#include "records/record_values.h"

namespace records {

// A condition as a WHERE expression with its bound values; tables: the
// TableSet of the data file's tables it reads (the statement must join them).
struct RecordFile::Compiled {
    QString sql;
    QVariantList params;
    int tables = detail::RecordTable;
};

namespace detail {

// A cached statement in use: reset and unbound when it goes out of scope.
class Query {
public:
    explicit Query(sqlite3_stmt* s) : m_s(s) {}
    ~Query()
    {
        if (m_s) {
            sqlite3_reset(m_s);
            sqlite3_clear_bindings(m_s);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    explicit operator bool() const { return m_s != nullptr; }
    sqlite3_stmt* get() const { return m_s; }
    void bind(int i, const QVariant& v) { bindValue(m_s, i, v); }
    void bindAll(const QVariantList& values, int first = 1)
    {
        for (int i = 0; i < values.size(); ++i)
            bindValue(m_s, first + i, values.at(i));
    }
    int step() { return sqlite3_step(m_s); }
    bool run()
    {
        const int rc = sqlite3_step(m_s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    qint64 int64(int col) const { return sqlite3_column_int64(m_s, col); }

private:
    sqlite3_stmt* m_s;
};

bool rawExec(sqlite3* db, const QString& sql);

// Adds contains(text, part) to the connection: instr(text, part) > 0 as a
// search of the bytes by the standard library (a part of UTF-8 text is
// found at a character's start or not at all), without instr's call of a
// comparison at every character; NULL when either is NULL, as instr.
bool addContainsFunction(sqlite3* db);

} // namespace detail
} // namespace records
