/*
 * Builds chart data from finished Statistics and paints it with QPainter. chartOf chooses lines
 * for time groupings, and bars cut to the first kChartBarGroups groups otherwise. The current and
 * previous periods become two series, with NaN where the previous period has no value. paintChart
 * draws the title and legend, a value axis with round ticks from niceTicks, and category labels
 * thinned to fit, then the lines or bars. All painter changes sit between save() and restore(),
 * and every return path restores.
 */
#include "stats/stats_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/statistics.h"

using namespace Qt::StringLiterals;

namespace stats {

QList<double> niceTicks(double maximum, int wanted)
{
    // There is at least one interval. A zero, negative or NaN maximum is treated as 1 so the axis
    // still has a range.
    wanted = std::max(wanted, 1);
    if (!(maximum > 0))
        maximum = 1;
    const double raw = maximum / wanted;
    // The step is the first of 1, 2, 5 or 10 times this power of ten that is not smaller than raw.
    // Example: maximum 37 with wanted 5 gives raw 7.4, power 1 and step 10, so the ticks are 0,
    // 10, 20, 30, 40.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= raw)
            break;
    }
    // Example: maximum 2 with wanted 5 gives raw 0.4, power 0.1 and step 0.5, which is raised here
    // to 1, so the ticks are 0, 1, 2.
    step = std::max(step, 1.0); // counts: whole steps
    QList<double> ticks;
    // Ticks stop at the first one that reaches maximum, so the last tick is at least maximum and
    // at least 1.
    for (double v = 0; ticks.isEmpty() || ticks.last() < maximum; v += step)
        ticks << v;
    return ticks;
}

ChartData chartOf(const Statistics& s)
{
    ChartData c;
    c.valueAxis = u"例数"_s;
    c.lines = isTimeGrouping(s.request.grouping);
    const QColor now(0x2e, 0x6d, 0xb4), before(0xb0, 0xb8, 0xc4);
    ChartSeries current{u"本期"_s, {}, now};
    ChartSeries previous{u"上期"_s, {}, c.lines ? QColor(0xe0, 0x8a, 0x2c) : before};
    // computeStatistics sorts non-time groups busiest first, so the bars show the largest groups.
    const int shown = c.lines ? int(s.groups.size()) : std::min<int>(int(s.groups.size()), kChartBarGroups);
    for (int i = 0; i < shown; ++i) {
        const GroupFigures& g = s.groups.at(i);
        c.labels << (c.lines ? g.label : groupLabel(g.label));
        current.values << double(g.now.count);
        // NaN marks a bucket with no counterpart in the previous period; paintChart leaves a gap
        // there.
        previous.values << (g.hasBefore ? double(g.before.count) : std::numeric_limits<double>::quiet_NaN());
    }
    c.series << current << previous;
    c.title = u"%1检查例数"_s.arg(c.lines ? groupingCaption(s.request.grouping) : u"各"_s + groupingCaption(s.request.grouping));
    // The title gives the shown count only when groups were cut off.
    if (!c.lines && s.groups.size() > shown)
        c.title += u"（前%1名）"_s.arg(shown);
    return c;
}

namespace {

// Values are rounded to whole numbers for the axis labels and the bar counts.
QString tickText(double v) { return QString::number(qint64(std::llround(v))); }

} // namespace

void paintChart(QPainter& painter, const QRectF& area, const ChartData& chart, const QFont& font)
{
    painter.save();
    painter.setFont(font);
    // The metrics are taken on the painter's device, so text sizes match the screen or printer
    // being drawn on.
    const QFontMetricsF fm(font, painter.device());
    const double line = fm.height();
    // Stroke widths, gaps and offsets below are all multiples of the line height, so the chart
    // scales with the font.
    const double unit = line / 14.0; // thin strokes in proportion to the text
    QPen axisPen(QColor(0x40, 0x40, 0x40), unit);
    QPen gridPen(QColor(0xd8, 0xd8, 0xd8), unit);

    // Title, then the legend on its right.
    painter.setPen(Qt::black);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, chart.title);
    painter.setFont(font);
    // The legend is laid out from the right edge leftwards, last series first. Read left to right,
    // it shows each swatch before its name, in series order. The 1.2-line step leaves a 0.3-line
    // gap between a 0.9-line swatch and its name.
    double lx = area.right();
    for (qsizetype k = chart.series.size() - 1; k >= 0; --k) {
        const ChartSeries& s = chart.series.at(k);
        const double w = fm.horizontalAdvance(s.name);
        lx -= w;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(lx, area.top(), w, line), Qt::AlignVCenter, s.name);
        lx -= line * 1.2;
        painter.fillRect(QRectF(lx, area.top() + line * 0.25, line * 0.9, line * 0.5), s.colour);
        lx -= line * 0.8;
    }

    // NaN values are skipped so a missing previous value cannot set the scale.
    double maximum = 0;
    for (const ChartSeries& s : chart.series) {
        for (double v : s.values) {
            if (!std::isnan(v))
                maximum = std::max(maximum, v);
        }
    }
    const QList<double> ticks = niceTicks(maximum);
    // niceTicks ends at or above 1, so top is positive and yOf never divides by zero.
    const double top = ticks.last();

    double labelWidth = fm.horizontalAdvance(chart.valueAxis);
    for (double t : ticks)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(tickText(t)));
    // Below the title row and the axis title, with room for the top tick's
    // text and the count above the tallest bar.
    const QRectF plot(area.left() + labelWidth + line * 0.5, area.top() + line * 3.0,
                      area.width() - labelWidth - line * 1.0, area.height() - line * 4.6);
    // When the area is too small for a plot, only the title and legend are drawn.
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    // Value 0 maps to the plot's bottom edge and top to its top edge.
    auto yOf = [&](double v) { return plot.bottom() - plot.height() * v / top; };

    // Value axis with its round ticks and grid lines.
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top() + line * 1.2, labelWidth + line, line), Qt::AlignLeft | Qt::AlignVCenter,
                     chart.valueAxis);
    for (double t : ticks) {
        const double y = yOf(t);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter,
                         tickText(t));
    }
    painter.setPen(axisPen);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    const int n = int(chart.labels.size());
    // With no categories, an explanatory text is drawn in the plot instead.
    if (n == 0) {
        painter.setPen(Qt::darkGray);
        painter.drawText(plot, Qt::AlignCenter, u"此期间没有检查"_s);
        painter.restore();
        return;
    }
    // Each category gets an equal slot; points are centred in it and bars are laid inside it.
    const double slot = plot.width() / n;

    // Category labels: as many as fit side by side, evenly spaced.
    double widest = 0;
    for (const QString& l : chart.labels)
        widest = std::max(widest, fm.horizontalAdvance(l));
    const int every = std::max(1, int(std::ceil((widest + line * 0.5) / slot)));
    painter.setPen(Qt::black);
    for (int i = 0; i < n; i += every) {
        const double cx = plot.left() + slot * (i + 0.5);
        // The box is at least as wide as the widest label, and text still too long is elided.
        const double w = std::max(slot * every, widest + line * 0.5);
        painter.drawText(QRectF(cx - w / 2, plot.bottom() + line * 0.2, w, line), Qt::AlignHCenter | Qt::AlignTop,
                         fm.elidedText(chart.labels.at(i), Qt::ElideRight, w));
    }

    if (chart.lines) {
        // One line per series, points where a value exists.
        for (const ChartSeries& s : chart.series) {
            QPainterPath path;
            // A NaN ends the current stroke, so the next value starts a new subpath with moveTo
            // instead of being joined across the gap.
            bool open = false;
            for (int i = 0; i < n && i < s.values.size(); ++i) {
                const double v = s.values.at(i);
                if (std::isnan(v)) {
                    open = false;
                    continue;
                }
                const QPointF p(plot.left() + slot * (i + 0.5), yOf(v));
                if (open)
                    path.lineTo(p);
                else
                    path.moveTo(p);
                open = true;
            }
            painter.setPen(QPen(s.colour, unit * 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            // Dots are drawn only when slots are wider than 0.6 of a line, so crowded charts show
            // a plain line.
            if (slot > line * 0.6) {
                painter.setBrush(s.colour);
                for (int i = 0; i < n && i < s.values.size(); ++i) {
                    if (!std::isnan(s.values.at(i)))
                        painter.drawEllipse(QPointF(plot.left() + slot * (i + 0.5), yOf(s.values.at(i))), unit * 2.5,
                                            unit * 2.5);
                }
            }
        }
    } else {
        // Bars side by side within each group's slot, the count above.
        const int k = std::max(1, int(chart.series.size()));
        // The series share 80% of the slot, which leaves 10% on each side.
        const double barWidth = slot * 0.8 / k;
        for (int si = 0; si < chart.series.size(); ++si) {
            const ChartSeries& s = chart.series.at(si);
            for (int i = 0; i < n && i < s.values.size(); ++i) {
                const double v = s.values.at(i);
                if (std::isnan(v))
                    continue;
                // Series si sits si bar widths to the right of the slot's inner margin.
                const double x = plot.left() + slot * i + slot * 0.1 + barWidth * si;
                const QRectF bar(x, yOf(v), barWidth, plot.bottom() - yOf(v));
                painter.fillRect(bar, s.colour);
                // Only the first series gets a count above its bar, and only when the text is
                // narrower than 1.6 bar widths. The text box is three bars wide and centred on the
                // bar.
                if (si == 0 && fm.horizontalAdvance(tickText(v)) < barWidth * 1.6) {
                    painter.setPen(Qt::black);
                    painter.drawText(QRectF(x - barWidth, bar.top() - line, barWidth * 3, line),
                                     Qt::AlignHCenter | Qt::AlignBottom, tickText(v));
                }
            }
        }
    }
    // Restores the caller's font, pen and brush.
    painter.restore();
}

} // namespace stats
