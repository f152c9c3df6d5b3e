#pragma once
// The statistics' one reading of the record database: examinations of a
// period counted in SQL by group and impression text, handed back as plain
// rows. Everything else (normal or positive, phrases, the previous period)
// is worked out from those rows by the statistics, whatever the engine.
//
// The engine seam: the statement is built for an engine's dialect (today
// SQLite's; the department server adds PostgreSQL's) and run through a
// RowSource, which for the record database is RecordFile::select. Fields
// are written as {name} and the tables as {from}, as RecordFile::select takes
// them; a server source maps them to its own columns.

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

#include "stats/stats_request.h"

namespace records {
class RecordFile;
}

namespace stats {

enum class Engine { SQLite };

// The pieces of SQL that differ between engines.
struct Dialect {
    // The bucket of a stored date-time for a time grouping: "2024-03-05",
    // "2024-03" or "2024".
    QString (*dateBucket)(Grouping grouping, const QString& timeColumn);
    // An age text as whole years (0 for no number).
    QString (*ageNumber)(const QString& ageColumn);
    // True when column holds the bound text somewhere.
    QString (*containsBound)(const QString& column);
};
const Dialect& dialectOf(Engine engine);

struct StatsRow {
    QString group;      // the doctor, department or date bucket
    QString impression; // the stored impression text
    qint64 count = 0;
};

using RowVisitor = std::function<bool(const QVariantList& row)>;
using RowSource = std::function<bool(const QString& statement, const QVariantList& values, const RowVisitor& visit)>;

// The record database as a row source (RecordFile::select).
RowSource recordFileSource(const records::RecordFile& file);

class StatsQuery {
public:
    StatsQuery(Engine engine, RowSource source);

    // The examinations of the days in range that pass the filters, counted
    // by (group, impression). False when the database could not be read.
    bool rows(Grouping grouping, const DateRange& range, const Filters& filters, QList<StatsRow>& out) const;

    // The statement rows() runs, with its values; fields as {name}.
    QString statement(Grouping grouping, const DateRange& range, const Filters& filters, QVariantList& values) const;
    // The WHERE part alone (range and filters), for comparisons.
    QString condition(const DateRange& range, const Filters& filters, QVariantList& values) const;
    // The grouping's expression.
    QString groupExpression(Grouping grouping) const;

private:
    const Dialect& m_dialect;
    RowSource m_source;
};

} // namespace stats
