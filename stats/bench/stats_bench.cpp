// The statistics' part of ultrasound-bench:
//
//   ultrasound-bench generate N FILE.edb   files texts composed from random
//                                          selections of the findings catalog
//   ultrasound-bench stats FILE.edb        times every grouping over the last
//                                          month, the last year and ten years
//
// `stats` prints one line per grouping and period: the statistics as the
// page works them out (this period and the one before, counted in SQL, read
// by the impression rule) and, beside it, a bare SQL GROUP BY of the same
// rows reading the same impression texts.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#include "records/bench/bench_extensions.h"
#include "records/record_file.h"
#include "records/record_schema.h"
#include "report/findings_catalog.h"
#include "report/quick_compose.h"
#include "stats/impression_reading.h"
#include "stats/statistics.h"
#include "stats/stats_query.h"

using namespace Qt::StringLiterals;

namespace {

namespace rg = report::region;

// Each line is printed as UTF-8 and flushed at once, so the output shows while the long timings
// run.
void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Composed sample texts

enum class Who { Anyone, Women, Men };

// A kind of examination: its relative weight in the random draw, who may have it, and the regions
// it ticks.
struct ExamKind {
    int weight;
    Who who;
    QList<int> regions;
};

const QList<ExamKind>& examKinds()
{
    // The weights add up to 100 over all kinds; the kinds that fit a man weigh 36+14+8+6+4+3 = 71,
    // and those that fit a woman weigh 92.
    static const QList<ExamKind> kinds = {
        {36, Who::Anyone, {rg::Liver, rg::Gallbladder, rg::Pancreas, rg::Spleen, rg::RightKidney, rg::LeftKidney}},
        {14, Who::Anyone, {rg::Thyroid}},
        {10, Who::Women, {rg::RightBreast, rg::LeftBreast}},
        {12, Who::Women, {rg::Uterus, rg::RightAdnexa, rg::LeftAdnexa}},
        {8, Who::Men, {rg::RightKidney, rg::LeftKidney, rg::Bladder, rg::Prostate}},
        {6, Who::Anyone, {rg::Carotid}},
        {4, Who::Women, {rg::EarlyPregnancy}},
        {3, Who::Women, {rg::MidLatePregnancy}},
        {4, Who::Anyone, {rg::RightLeg, rg::LeftLeg}},
        {3, Who::Anyone, {rg::Appendix}},
    };
    return kinds;
}

// About 45 of 100 examinations are normal, as in a general department.
constexpr int kAbnormalPercent = 55;

void composeSampleTexts(app::Examination& e, QRandomGenerator& rng)
{
    // Any sex other than Male, an unknown one included, counts as a woman here.
    const bool woman = e.sex != app::Sex::Male;
    QList<const ExamKind*> fitting;
    int weights = 0;
    for (const ExamKind& k : examKinds()) {
        // Women-only kinds fit when woman is true, and men-only kinds when it is false.
        if (k.who == Who::Anyone || (k.who == Who::Women) == woman) {
            fitting << &k;
            weights += k.weight;
        }
    }
    // Weighted draw: pick falls in [0, weights) and is reduced by each kind's weight until it
    // lands inside one; for a man, a pick of 40 passes the abdomen's 36, leaving 4, and lands in
    // the thyroid.
    int pick = int(rng.bounded(weights));
    // This is only the starting value; since pick is below the sum of the weights, the loop stops
    // on one of the kinds.
    const ExamKind* kind = fitting.first();
    for (const ExamKind* k : std::as_const(fitting)) {
        if (pick < k->weight) {
            kind = k;
            break;
        }
        pick -= k->weight;
    }

    report::SelectionState selection;
    // Every region of the kind is ticked; a normal examination stops here, with no disease codes.
    for (int r : kind->regions)
        selection[r].ticked = true;
    if (int(rng.bounded(100)) < kAbnormalPercent) {
        // One or two regions with one disease each (now and then two).
        const int regions = kind->regions.size() > 1 && rng.bounded(4) == 0 ? 2 : 1;
        for (int n = 0; n < regions; ++n) {
            const int r = kind->regions.at(int(rng.bounded(int(kind->regions.size()))));
            const report::OrganTemplate* organ = report::organTemplate(r);
            // A region without an organ template, or whose template has no diseases, adds no
            // codes.
            if (!organ || organ->diseases.isEmpty())
                continue;
            // One draw in five takes a second disease; a repeated code is not added twice, so the
            // region may still end with one.
            const int diseases = rng.bounded(5) == 0 ? 2 : 1;
            for (int d = 0; d < diseases; ++d) {
                const QChar code = organ->diseases.at(int(rng.bounded(int(organ->diseases.size())))).code;
                if (!selection[r].codes.contains(code))
                    selection[r].codes += code;
            }
        }
    }
    const bool colour = rng.bounded(5) != 0; // four in five are colour Doppler reports
    // All three texts come from the same selection and colour choice, so the findings, impression
    // and remark agree.
    e.findings = report::quickDescription(selection, colour);
    e.impression = report::quickConclusion(selection, colour);
    e.remark = report::quickRemark(selection);
}

// ---------------------------------------------------------------------------
// Timing

double median(std::vector<double> v)
{
    // The upper median: for an even count, the larger of the two middle values; an empty list
    // gives 0.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A plain SQLite connection to the pair, as a bare reader.
class Bare {
public:
    explicit Bare(const QString& edb)
    {
        // The .edb is the main database, and its data file is attached as edt through a read-only
        // URI; the path is percent-encoded, keeping '/', so spaces or quotes in it break neither
        // the URI nor the SQL.
        sqlite3_open_v2(QFile::encodeName(edb).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        const QString edt = records::RecordFile::dataPathFor(edb);
        const QByteArray attach = u"ATTACH DATABASE 'file:%1?mode=ro' AS edt"_s
                                      .arg(QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(edt).absoluteFilePath(), "/")))
                                      .toUtf8();
        // A cache of 16000 KiB for the main database; a negative cache_size is counted in KiB.
        sqlite3_exec(m_db, "PRAGMA main.cache_size=-16000", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, attach.constData(), nullptr, nullptr, nullptr);
    }
    ~Bare() { sqlite3_close_v2(m_db); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // Runs the statement with two text values and steps through its rows.
    qint64 groups(const QByteArray& sql, const QString& from, const QString& to)
    {
        sqlite3_stmt* s = nullptr;
        // A statement that does not prepare yields -1.
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            return -1;
        const QByteArray a = from.toUtf8(), b = to.toUtf8();
        // The two values fill the ? placeholders in order, the start of the range and then its
        // end; SQLITE_TRANSIENT makes SQLite copy the bytes.
        sqlite3_bind_text(s, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        qint64 n = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            n += sqlite3_column_int64(s, 1);
        sqlite3_finalize(s);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
};

QString column(const QString& field)
{
    // Record fields live in columns named by position, so the field at index 0 is f1; an unknown
    // field gives an empty string.
    const auto& fields = records::recordFields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == field)
            return u"f%1"_s.arg(i + 1);
    }
    return {};
}

// The bare statement: the grouping alone, reading every impression text of
// the rows as the statistics must.
QByteArray bareSql(stats::Grouping g)
{
    namespace fn = records::fieldname;
    // The range filter and the date groupings both read the examination time column.
    const QString time = u"r."_s + column(fn::examTime());
    QString key;
    switch (g) {
    case stats::Grouping::ExaminingDoctor: key = u"r."_s + column(fn::examiningDoctor()); break;
    case stats::Grouping::ReferringDoctor: key = u"r."_s + column(fn::referringDoctor()); break;
    case stats::Grouping::Department: key = u"r."_s + column(fn::department()); break;
    // Every other grouping is a date bucket of that column, in the SQLite dialect the statistics
    // also use.
    default: key = stats::dialectOf(stats::Engine::SQLite).dateBucket(g, time); break;
    }
    // SUM(length(...)) makes SQLite read each row's impression text from the attached data file
    // through the LEFT JOIN; the range is half-open, with the start included and the end excluded.
    return u"SELECT %1, COUNT(*), SUM(length(d.%2)) FROM records r LEFT JOIN edt.data d ON d.id = r.id "
           "WHERE %3 >= ? AND %3 < ? GROUP BY 1"_s
        .arg(key, column(fn::impression()), time)
        .toUtf8();
}

// The machine's load, printed before and after: figures of a busy machine
// are read beside it.
void sayLoad()
{
    // Where this file cannot be opened, nothing is printed; its first three fields are the 1-, 5-
    // and 15-minute load averages.
    QFile f(u"/proc/loadavg"_s);
    if (f.open(QIODevice::ReadOnly))
        say(u"load average: "_s + QString::fromLatin1(f.readAll()).section(u' ', 0, 2));
}

struct Period {
    QString name;
    stats::RangeKind kind;
    stats::DateRange range;
};

int statsFigures(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        say(u"no such database: "_s + path);
        return 1;
    }
    // The last examination's day sets the periods.
    QDate last;
    {
        // Opened read-only in its own scope, so it is closed again before the timings start.
        auto file = records::RecordFile::open(path, records::RecordFile::Sharing::ReadOnly);
        if (!file) {
            say(u"cannot open "_s + path);
            return 1;
        }
        // The largest examination time gives the last day; a file with no examinations gives an
        // invalid date, which is caught below.
        last = file->largestValue(records::fieldname::examTime()).toDateTime().date();
    }
    if (!last.isValid()) {
        say(u"no examinations in "_s + path);
        return 1;
    }
    using stats::RangeKind;
    // The month and the year are those containing the last day; for a last day in year Y, the ten
    // years run from 1 January of Y−9 to 31 December of Y.
    const QList<Period> periods = {
        {u"month"_s, RangeKind::ThisMonth, stats::rangeFor(RangeKind::ThisMonth, last)},
        {u"year"_s, RangeKind::ThisYear, stats::rangeFor(RangeKind::ThisYear, last)},
        {u"ten years"_s, RangeKind::Custom,
         stats::rangeFor(RangeKind::Custom, last, QDate(last.year() - 9, 1, 1), QDate(last.year(), 12, 31))},
    };
    // Each printed figure is the median of five runs.
    const int runs = 5;
    constexpr int groupings = stats::GroupingCount;

    // The bare reads first: the statistics' connection then holds the pair.
    std::vector<double> bare[groupings][3];
    {
        Bare b(path);
        for (int g = 0; g < groupings; ++g) {
            const QByteArray sql = bareSql(stats::Grouping(g));
            for (int p = 0; p < periods.size(); ++p) {
                const stats::DateRange now = periods.at(p).range;
                // The period before, as the statistics compare against it, is timed together with
                // the current one in each run.
                const stats::DateRange before = stats::previousRange(now, periods.at(p).kind);
                for (int r = 0; r < runs; ++r) {
                    QElapsedTimer t;
                    t.start();
                    // The end is passed as the day after the last day, to match the half-open `<
                    // ?` of the statement.
                    b.groups(sql, now.first.toString(Qt::ISODate), now.last.addDays(1).toString(Qt::ISODate));
                    b.groups(sql, before.first.toString(Qt::ISODate), before.last.addDays(1).toString(Qt::ISODate));
                    // Nanoseconds to milliseconds.
                    bare[g][p].push_back(t.nsecsElapsed() / 1e6);
                }
            }
        }
    }

    // Opened with the default sharing only after the bare connection has closed.
    auto file = records::RecordFile::open(path);
    if (!file) {
        say(u"cannot open "_s + path);
        return 1;
    }
    say(u"%1 records; last examination %2"_s.arg(file->count()).arg(last.toString(Qt::ISODate)));
    sayLoad();
    const stats::StatsQuery query(stats::Engine::SQLite, stats::recordFileSource(*file));
    const stats::ImpressionReader& reader = stats::ImpressionReader::catalog();
    for (int g = 0; g < groupings; ++g) {
        for (int p = 0; p < periods.size(); ++p) {
            stats::StatsRequest request;
            request.kind = periods.at(p).kind;
            request.range = periods.at(p).range;
            request.grouping = stats::Grouping(g);
            std::vector<double> ours;
            stats::Statistics s;
            // The same Statistics object is reused for every run.
            for (int r = 0; r < runs; ++r) {
                QElapsedTimer t;
                t.start();
                stats::computeStatistics(query, reader, request, s);
                ours.push_back(t.nsecsElapsed() / 1e6);
            }
            const QString what = u"statistics, %1, %2"_s.arg(stats::groupingCaption(request.grouping), periods.at(p).name);
            // The label is left-aligned and padded to 30 characters; our time is right-aligned in
            // 8 characters with one decimal.
            say(u"%1   %2 ms   (bare SQL GROUP BY of the same rows: %3 ms)"_s.arg(what, -30)
                    .arg(median(ours), 8, 'f', 1)
                    .arg(median(bare[g][p]), 0, 'f', 1));
            // The counts are printed only for the first grouping, once for each period.
            if (g == 0)
                say(u"    %1 examinations, %2 positive (%3), %4 groups, %5 phrases; before: %6"_s.arg(s.total.count)
                        .arg(s.total.positive)
                        .arg(stats::percentText(s.total.positive, s.total.count))
                        .arg(s.groups.size())
                        .arg(s.phrases.size())
                        .arg(s.previousTotal.count));
        }
    }
    sayLoad();
    return 0;
}

// Runs once, during static initialisation, and registers the sample text composer, the command and
// its usage text with the bench.
[[maybe_unused]] const bool registered = [] {
    bench::Extensions& e = bench::extensions();
    e.sampleTexts = composeSampleTexts;
    e.command = [](const QStringList& args) {
        // Only exactly "stats FILE" is handled here; any other arguments return -1.
        if (args.size() == 3 && args.at(1) == u"stats"_s)
            return statsFigures(args.at(2));
        return -1;
    };
    e.usage = u" | ultrasound-bench stats FILE.edb"_s;
    return true;
}();

} // namespace
