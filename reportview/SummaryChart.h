#pragma once
// The bar chart of a summary: one bar per period, stacked of the keys' working hours; the
// keys named in the legend, the periods along the bottom axis, hours up the value axis.
// The same chart serves the window and, drawn into a page's rectangle, paper and PDF.
//
// The bars stand at 0, 1, 2, ... of the period axis. Their names lie flat under them while
// they fit, else they stand upright in short ("07.12."), and where even that would overlap
// only every second, third, ... bar is named, so the names that show are whole and legible.
#include "records/SummaryColumns.h"
#include "records/TimeSummary.h"

#include <QChart>
#include <QStringList>

class QCategoryAxis;
class QChartView;
class QWidget;
class QPainter;
class QStackedBarSeries;
class QValueAxis;

namespace reportview {

class SummaryChart : public QChart {
    Q_OBJECT
public:
    explicit SummaryChart(QGraphicsItem* parent = nullptr);
    ~SummaryChart() override;

    // The most bars a chart draws: more than a year of working days, and still each bar a
    // few pixels wide. A summary of more periods (only a damaged or crafted file has so
    // many days) shows no bars but says so in the chart's title, which keeps the chart's
    // cost bounded whatever the file holds.
    static constexpr qsizetype kMaxBars = 400;
    static QString TooManyPeriodsText(qsizetype periods);

    // Shows `summary`: per period one bar, of one segment per key of `keys` in that order,
    // each key's segments a set named by its entry of `keyLabels` (the table's header).
    void setSummary(const records::TimeSummary& summary, const std::vector<records::KeyColumn>& keys, const QStringList& keyLabels);

    QStackedBarSeries* series() const { return series_; }
    // The names of the bars, in order; and the axis with those of them it shows.
    const QStringList& periods() const { return periods_; }
    QCategoryAxis* periodAxis() const { return periodAxis_; }

    // A period's name where room is short, the start of its full name: "07.12.", "KW 50",
    // and the month as in full, "12.2026".
    static QString ShortPeriodName(QDate start, records::SummaryPeriod kind);

    // Draws a chart of `summary` into `target` (the painter's units), laid out as on a
    // screen of `layoutSize` pixels and scaled to fit: its texts stay text.
    // A new chart in a view of its own on `parent`, as both Auswertung windows show it: the
    // view ("summaryChart") owns the chart ("summaryChartData"), which *chart is set to.
    static QChartView* MakeView(QWidget* parent, SummaryChart** chart);
    static void Render(QPainter& painter, const QRectF& target, const QSizeF& layoutSize, const records::TimeSummary& summary,
                       const std::vector<records::KeyColumn>& keys, const QStringList& keyLabels);

private:
    // Names the bars as the plot area's width lets them be named.
    void placePeriodLabels(const QRectF& plot);

    QStackedBarSeries* series_ = nullptr;
    QCategoryAxis* periodAxis_ = nullptr;
    QValueAxis* hoursAxis_ = nullptr;
    QStringList periods_;
    QStringList shortNames_;
    int labelStep_ = 0;
    bool upright_ = false;
};

} // namespace reportview
