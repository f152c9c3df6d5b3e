/*
 * Keeps a copy of the chart data and paints it. setChart stores the data and schedules a repaint.
 * Each paint fills the widget white, draws a one-pixel frame, turns on antialiasing and hands an
 * inset rectangle to paintChart with the widget's font.
 */
#include "stats/ui/stats_chart_widget.h"

#include <QPainter>

namespace stats {

StatsChartWidget::StatsChartWidget(QWidget* parent)
    : QWidget(parent)
{
    // Tells Qt that paintEvent covers every pixel, which holds because it fills the whole rect
    // before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatsChartWidget::setChart(ChartData chart)
{
    m_chart = std::move(chart);
    update();
}

void StatsChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0xc0, 0xc0, 0xc0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    paintChart(painter, QRectF(rect()).adjusted(8, 6, -8, -4), m_chart, font());
}

} // namespace stats
