#pragma once
// Our own small chart: bars for groups, lines for time, a value axis with
// ticks at round numbers and Chinese labels. One routine paints the chart on
// the screen, the printed page and the PDF; it takes its sizes from the
// font it is given, so it draws alike in pixels and in 0.01 mm.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace stats {

struct Statistics;

struct ChartSeries {
    QString name;         // in the legend
    QList<double> values; // one per label; a missing value is NaN
    QColor colour;
};

struct ChartData {
    QString title;
    QString valueAxis;    // "例数"
    QStringList labels;   // along the bottom
    QList<ChartSeries> series;
    bool lines = false;   // lines (time) rather than bars (groups)
};

// Round tick values from 0 up to at least maximum, about `wanted` steps of
// 1, 2 or 5 times a power of ten (whole numbers: counts).
QList<double> niceTicks(double maximum, int wanted = 5);

// Groups beyond this many are left out of a bar chart (the table has all).
constexpr int kChartBarGroups = 15;

// The chart of the statistics: examinations per group this period and the
// period before.
ChartData chartOf(const Statistics& s);

void paintChart(QPainter& painter, const QRectF& area, const ChartData& chart, const QFont& font);

} // namespace stats
