#pragma once
// The chart of the statistics page: the one chart routine painted on the
// screen.

#include <QWidget>

#include "stats/stats_chart.h"

namespace stats {

class StatsChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatsChartWidget(QWidget* parent = nullptr);
    void setChart(ChartData chart);
    const ChartData& chart() const { return m_chart; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartData m_chart;
};

} // namespace stats
