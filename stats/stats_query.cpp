/*
 * Builds the single SQL statement behind the statistics and runs it through a row source. rows()
 * asks statement() for the text, and statement() joins groupExpression() with condition().
 * condition() appends its bound values to the caller's list in the same order as its placeholders,
 * so the text and the list must always be built together. The pieces that differ between engines
 * come from the Dialect picked in the constructor. Fields stay written as {name} for the source to
 * map.
 */
#include "stats/stats_query.h"

#include "records/record_file.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace stats {

namespace fn = records::fieldname;

namespace {

// Puts braces around a field name, the form the row source expects, so "x" becomes "{x}".
QString field(const QString& name) { return u"{"_s + name + u"}"_s; }

// Date-times are stored as text "yyyy-MM-ddTHH:mm:ss.zzz" (local time).
QString sqliteDateBucket(Grouping g, const QString& time)
{
    // These are prefix lengths of the stored text: 10 keeps "yyyy-MM-dd", 7 keeps "yyyy-MM" and 4
    // keeps "yyyy". Any other grouping also gets 4, but groupExpression only passes time
    // groupings.
    const int length = g == Grouping::Day ? 10 : g == Grouping::Month ? 7 : 4;
    return u"substr(%1, 1, %2)"_s.arg(time).arg(length);
}

// SQLite's CAST takes the leading digits of the text, so "3" gives 3 and a text with no number
// gives 0.
QString sqliteAgeNumber(const QString& age) { return u"CAST(%1 AS INTEGER)"_s.arg(age); }

// instr gives the 1-based position of the bound text, or 0 when it is absent, so "> 0" means the
// text occurs.
QString sqliteContains(const QString& column) { return u"instr(%1, ?) > 0"_s.arg(column); }

// A static table of function pointers, so references returned by dialectOf stay valid for the
// whole run.
const Dialect kSqlite{sqliteDateBucket, sqliteAgeNumber, sqliteContains};

// Stored age unit codes (年龄单位): 0 years, 1 months, 2 days.
constexpr int kYears = 0;

} // namespace

// The return after the switch only covers a value outside the enum, so a reference is still
// returned.
const Dialect& dialectOf(Engine engine)
{
    switch (engine) {
    case Engine::SQLite: return kSqlite;
    }
    return kSqlite;
}

RowSource recordFileSource(const records::RecordFile& file)
{
    // The file is captured by reference, so the returned source must not be used after file is
    // gone.
    return [&file](const QString& statement, const QVariantList& values, const RowVisitor& visit) {
        return file.select(statement, values, visit);
    };
}

StatsQuery::StatsQuery(Engine engine, RowSource source)
    : m_dialect(dialectOf(engine))
    , m_source(std::move(source))
{
}

QString StatsQuery::groupExpression(Grouping grouping) const
{
    switch (grouping) {
    case Grouping::ExaminingDoctor: return field(fn::examiningDoctor());
    case Grouping::ReferringDoctor: return field(fn::referringDoctor());
    case Grouping::Department: return field(fn::department());
    case Grouping::Day:
    case Grouping::Month:
    case Grouping::Year: return m_dialect.dateBucket(grouping, field(fn::examTime()));
    }
    return {};
}

QString StatsQuery::condition(const DateRange& range, const Filters& f, QVariantList& values) const
{
    // Whole days: from the first day's midnight up to the midnight after the
    // last (stored texts compare as dates).
    const QString time = field(fn::examTime());
    // The range is half-open on the text. For March 2024 the bounds are "2024-03-01" and
    // "2024-04-01". "2024-03-31T23:59:59.000" sorts below the upper bound because '3' < '4', and
    // "2024-03-01T00:00:00.000" sorts above the lower bound because it is longer.
    QString sql = u"%1 >= ? AND %1 < ?"_s.arg(time);
    values << range.first.toString(Qt::ISODate) << range.last.addDays(1).toString(Qt::ISODate);
    if (!f.department.isEmpty()) {
        sql += u" AND %1 = ?"_s.arg(field(fn::department()));
        values << f.department;
    }
    if (!f.examiningDoctor.isEmpty()) {
        sql += u" AND %1 = ?"_s.arg(field(fn::examiningDoctor()));
        values << f.examiningDoctor;
    }
    if (f.sex != Sex::Any) {
        sql += u" AND %1 = ?"_s.arg(field(fn::sex()));
        // Male binds 1 and female binds 2, as integers.
        values << QVariant(qlonglong(f.sex == Sex::Male ? 1 : 2));
    }
    if (f.ageBand != AgeBand::Any) {
        const QString unit = field(fn::ageUnit());
        const QString age = field(fn::age());
        const QString years = m_dialect.ageNumber(age);
        // Example for the infant band: age "6" with unit 1 passes; age "0" with unit 0 passes; an
        // empty age never passes.
        if (f.ageBand == AgeBand::Infant) {
            // Given in months or days, or "0" years; no age at all is no band.
            sql += u" AND %1 <> '' AND (%2 <> %3 OR %4 < 1)"_s.arg(age, unit).arg(kYears).arg(years);
        } else {
            // The rows follow the enum order Child, Young, Middle, Old. For Middle the index is 4
            // - 2 = 2, which gives {45, 59}.
            static const int bounds[][2] = {{1, 17}, {18, 44}, {45, 59}, {60, 100000}};
            const int* b = bounds[int(f.ageBand) - int(AgeBand::Child)];
            // Only ages in years fall into these bands, and BETWEEN includes both ends.
            sql += u" AND %1 = %2 AND %3 BETWEEN ? AND ?"_s.arg(unit).arg(kYears).arg(years);
            values << QVariant(qlonglong(b[0])) << QVariant(qlonglong(b[1]));
        }
    }
    if (f.reportType != ReportType::Any) {
        const QString cdfi = m_dialect.containsBound(field(fn::findings()));
        sql += f.reportType == ReportType::Colour ? u" AND "_s + cdfi : u" AND NOT ("_s + cdfi + u")"_s;
        // Both report types bind the same single value; BMode simply negates the test.
        values << u"CDFI"_s;
    }
    return sql;
}

QString StatsQuery::statement(Grouping grouping, const DateRange& range, const Filters& filters,
                              QVariantList& values) const
{
    const QString where = condition(range, filters, values);
    // "GROUP BY 1, 2" refers to the first two selected columns, so each (group, impression) pair
    // comes back once with its count.
    return u"SELECT %1, %2, COUNT(*) FROM {from} WHERE %3 GROUP BY 1, 2"_s.arg(
        groupExpression(grouping), field(fn::impression()), where);
}

// out is cleared even on failure. An invalid range returns true with no rows and never touches the
// source.
bool StatsQuery::rows(Grouping grouping, const DateRange& range, const Filters& filters, QList<StatsRow>& out) const
{
    out.clear();
    if (!range.isValid())
        return true;
    QVariantList values;
    const QString sql = statement(grouping, range, filters, values);
    return m_source(sql, values, [&out](const QVariantList& row) {
        // Shorter rows are skipped; returning true asks the source to continue.
        if (row.size() >= 3)
            out.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toLongLong()});
        return true;
    });
}

} // namespace stats
