/*
 * Turns the grouped rows of two periods into the statistics page's figures and text tables.
 * computeStatistics queries the requested range and the range before it, then folds both row lists
 * through one ImpressionReader. A reading cache is shared across both periods. It then lays out
 * the group figures (time buckets paired by position, or other groups merged and ranked) and the
 * most frequent phrases. groupTable, phraseTable and statisticsCaption only format a finished
 * Statistics, with percentText and changeText for the numbers.
 */
#include "stats/statistics.h"

#include <QHash>

#include <algorithm>

#include "stats/impression_reading.h"
#include "stats/stats_query.h"

using namespace Qt::StringLiterals;

namespace stats {

namespace {

// The date buckets of a time grouping that cover the range, in order.
QStringList bucketsOf(Grouping g, const DateRange& range)
{
    QStringList out;
    // An invalid range gives no buckets, so a time table then has only its header and total rows.
    if (!range.isValid())
        return out;
    if (g == Grouping::Day) {
        // Both ends are inclusive.
        for (QDate d = range.first; d <= range.last; d = d.addDays(1))
            out << d.toString(u"yyyy-MM-dd"_s);
    } else if (g == Grouping::Month) {
        // Starting at the first of the first month means a range that begins mid-month still gets
        // that month. Example: 2024-01-31 to 2024-03-01 gives "2024-01", "2024-02" and "2024-03".
        for (QDate d(range.first.year(), range.first.month(), 1); d <= range.last; d = d.addMonths(1))
            out << d.toString(u"yyyy-MM"_s);
    } else {
        for (int y = range.first.year(); y <= range.last.year(); ++y)
            out << QString::number(y);
    }
    return out;
}

// One period's sums: a Tally per group label, the overall Tally, and the number of examinations
// carrying each phrase, keyed by phrase index.
struct Period {
    QHash<QString, Tally> groups;
    Tally total;
    QHash<int, qint64> phrases;
};

// One period's rows folded: each distinct impression is read once.
void fold(const QList<StatsRow>& rows, const ImpressionReader& reader, QHash<QString, ImpressionReading>& readings,
          Period& out)
{
    for (const StatsRow& row : rows) {
        // The cache is keyed by the stored text and shared by both periods, so each distinct
        // impression is read once per request.
        auto it = readings.constFind(row.impression);
        if (it == readings.constEnd())
            it = readings.insert(row.impression, reader.read(row.impression));
        Tally& g = out.groups[row.group];
        // A row stands for row.count examinations with the same group and impression, so every sum
        // adds the count, not one.
        g.count += row.count;
        out.total.count += row.count;
        if (!it->normal) {
            g.positive += row.count;
            out.total.positive += row.count;
        }
        // A reading lists each phrase once, so a phrase gains at most row.count from a row.
        for (int p : it->phrases)
            out.phrases[p] += row.count;
    }
}

// Whole-number rounding of part * scale / whole, half away from zero.
qint64 roundedRatio(qint64 part, qint64 whole, qint64 scale)
{
    // Adding whole before dividing by 2 * whole adds one half before integer division floors.
    // Example: 1 of 8 at scale 1000 gives (2000 + 8) / 16 = 125, and 1 of 16 gives (2000 + 16) /
    // 32 = 63, so the half rounds up.
    return (part * scale * 2 + whole) / (whole * 2);
}

} // namespace

QString percentText(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return u"—"_s;
    // The result is in tenths of a percent: 125 prints as "12.5%" and 63 as "6.3%".
    const qint64 tenths = roundedRatio(part, whole, 1000);
    return u"%1.%2%"_s.arg(tenths / 10).arg(tenths % 10);
}

QString changeText(qint64 now, qint64 before)
{
    const qint64 d = now - before;
    // Negative numbers already carry their sign; zero prints as "0".
    return d > 0 ? u"+"_s + QString::number(d) : QString::number(d);
}

QString groupLabel(const QString& stored) { return stored.isEmpty() ? u"（未填）"_s : stored; }

bool computeStatistics(const StatsQuery& query, const ImpressionReader& reader, const StatsRequest& request,
                       Statistics& out)
{
    // The reset comes first, so after a failed query only request and previous are filled.
    out = Statistics{};
    out.request = request;
    out.previous = previousRange(request.range, request.kind);

    QList<StatsRow> rowsNow, rowsBefore;
    // Both periods must be read; if either query fails, the function returns false before any
    // figures are set.
    if (!query.rows(request.grouping, request.range, request.filters, rowsNow)
        || !query.rows(request.grouping, out.previous, request.filters, rowsBefore))
        return false;
    QHash<QString, ImpressionReading> readings;
    Period now, before;
    fold(rowsNow, reader, readings, now);
    fold(rowsBefore, reader, readings, before);
    out.total = now.total;
    out.previousTotal = before.total;

    if (isTimeGrouping(request.grouping)) {
        // Every bucket of the range, empty ones too; beside each the bucket
        // at the same place of the period before.
        const QStringList buckets = bucketsOf(request.grouping, request.range);
        // Buckets are paired by position: the i-th bucket of this range against the i-th of the
        // previous range. Previous buckets beyond this range's count are not shown. A bucket with
        // no partner gets hasBefore false and empty previous-period cells.
        const QStringList earlier = bucketsOf(request.grouping, out.previous);
        for (int i = 0; i < buckets.size(); ++i) {
            GroupFigures g;
            g.label = buckets.at(i);
            g.now = now.groups.value(g.label);
            g.hasBefore = i < earlier.size();
            if (g.hasBefore)
                g.before = before.groups.value(earlier.at(i));
            out.groups.append(g);
        }
    } else {
        // Every group of either period: a doctor who examined no one this
        // period still stands beside last period's figures.
        QStringList labels = now.groups.keys();
        for (auto it = before.groups.constBegin(); it != before.groups.constEnd(); ++it) {
            if (!now.groups.contains(it.key()))
                labels << it.key();
        }
        for (const QString& label : std::as_const(labels))
            out.groups.append({label, now.groups.value(label), before.groups.value(label), true});
        // Sorted by this period's count, then last period's count, both descending, then by label,
        // which makes the order total and repeatable.
        std::sort(out.groups.begin(), out.groups.end(), [](const GroupFigures& a, const GroupFigures& b) {
            if (a.now.count != b.now.count)
                return a.now.count > b.now.count;
            if (a.before.count != b.before.count)
                return a.before.count > b.before.count;
            return a.label < b.label;
        });
    }

    // Only phrases found in this period are ranked; a phrase seen only in the previous period is
    // not listed.
    QList<int> found = now.phrases.keys();
    // The most examinations come first; ties go by catalog index.
    std::sort(found.begin(), found.end(), [&](int a, int b) {
        const qint64 ca = now.phrases.value(a), cb = now.phrases.value(b);
        return ca != cb ? ca > cb : a < b;
    });
    for (int i = 0; i < found.size() && i < kTopPhrases; ++i) {
        const int p = found.at(i);
        // value() gives 0 when the phrase did not occur in the previous period.
        out.phrases.append({reader.phrases().at(p), now.phrases.value(p), before.phrases.value(p)});
    }
    return true;
}

QList<QStringList> groupTable(const Statistics& s)
{
    const bool time = isTimeGrouping(s.request.grouping);
    QList<QStringList> rows;
    rows << QStringList{time ? u"日期"_s : groupingCaption(s.request.grouping),
                        u"例数"_s, u"占比"_s, u"阳性例数"_s, u"阳性率"_s,
                        u"上期例数"_s, u"上期阳性率"_s, u"增减"_s};
    for (const GroupFigures& g : s.groups) {
        // Date buckets are shown as stored; other groups go through groupLabel, so an empty value
        // reads "（未填）".
        QStringList r{time ? g.label : groupLabel(g.label),
                      QString::number(g.now.count),
                      percentText(g.now.count, s.total.count),
                      QString::number(g.now.positive),
                      percentText(g.now.positive, g.now.count)};
        if (g.hasBefore)
            r << QString::number(g.before.count) << percentText(g.before.positive, g.before.count)
              << changeText(g.now.count, g.before.count);
        else
            r << QString() << QString() << QString();
        rows << r;
    }
    rows << QStringList{u"合计"_s,
                        QString::number(s.total.count),
                        percentText(s.total.count, s.total.count),
                        QString::number(s.total.positive),
                        percentText(s.total.positive, s.total.count),
                        QString::number(s.previousTotal.count),
                        percentText(s.previousTotal.positive, s.previousTotal.count),
                        changeText(s.total.count, s.previousTotal.count)};
    return rows;
}

QList<QStringList> phraseTable(const Statistics& s)
{
    QList<QStringList> rows;
    rows << QStringList{u"序号"_s, u"常见诊断短语"_s, u"例数"_s, u"占检查数"_s, u"上期例数"_s};
    for (int i = 0; i < s.phrases.size(); ++i) {
        const PhraseFigures& p = s.phrases.at(i);
        rows << QStringList{QString::number(i + 1), p.phrase, QString::number(p.now),
                            percentText(p.now, s.total.count), QString::number(p.before)};
    }
    return rows;
}

QString statisticsCaption(const Statistics& s)
{
    // Time groupings use their caption as it is; other groupings get "按" in front.
    QString text = u"统计期：%1（%2）；上期：%3；%4"_s.arg(rangeText(s.request.range),
                                                      rangeKindCaption(s.request.kind),
                                                      rangeText(s.previous),
                                                      isTimeGrouping(s.request.grouping)
                                                          ? groupingCaption(s.request.grouping)
                                                          : u"按"_s + groupingCaption(s.request.grouping));
    const QString filters = filtersText(s.request.filters);
    // The filter part is appended only when filtersText returns text.
    if (!filters.isEmpty())
        text += u"；"_s + filters;
    return text;
}

} // namespace stats
