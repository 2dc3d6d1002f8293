#include "readout/ui/SummaryChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace hlminid {

namespace {

// Beyond this many bars their names would run into each other lying flat.
constexpr qsizetype kFlatLabels = 10;

} // namespace

SummaryChart::SummaryChart(QGraphicsItem* parent) : QChart(parent)
{
    legend()->setAlignment(Qt::AlignBottom);
    legend()->setShowToolTips(true);
    setAnimationOptions(QChart::NoAnimation);
    // The window shows it on its own background; paper is white either way.
    setBackgroundRoundness(0);
}

SummaryChart::~SummaryChart() = default;

void SummaryChart::setSummary(const TimeSummary& summary, const std::vector<KeyColumn>& keys,
                              const QStringList& keyLabels)
{
    removeAllSeries();
    for (QAbstractAxis* axis : axes()) {
        removeAxis(axis);
        delete axis;
    }

    series_ = new QStackedBarSeries;
    double highest = 0;
    for (const SummaryRow& row : summary.rows())
        highest = std::max(highest, static_cast<double>(row.seconds) / 3600.0);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        auto* set = new QBarSet(keyLabels.value(static_cast<qsizetype>(k)));
        const std::size_t index = static_cast<std::size_t>(keys[k].code - 1);
        for (const SummaryRow& row : summary.rows())
            set->append(static_cast<double>(row.keySeconds[index]) / 3600.0);
        series_->append(set);
    }
    addSeries(series_);

    periodAxis_ = new QBarCategoryAxis;
    QStringList periods;
    for (const SummaryRow& row : summary.rows())
        periods << PeriodLabel(row.start, summary.kind());
    periodAxis_->append(periods);
    // Many bars, or bars too narrow for their names lying flat: the names stand upright,
    // whole, rather than cut to "30.11.20...".
    if (periods.size() > kFlatLabels)
        periodAxis_->setLabelsAngle(-90);
    connect(periodAxis_, &QAbstractAxis::labelsTruncatedChanged, periodAxis_, [axis = periodAxis_](bool truncated) {
        if (truncated && axis->labelsAngle() == 0)
            axis->setLabelsAngle(-90);
    });
    addAxis(periodAxis_, Qt::AlignBottom);
    series_->attachAxis(periodAxis_);

    hoursAxis_ = new QValueAxis;
    hoursAxis_->setTitleText(QStringLiteral("Stunden"));
    hoursAxis_->setLabelFormat(QStringLiteral("%g"));
    // Whole hours at least, so an empty or short summary keeps a readable scale.
    hoursAxis_->setRange(0, std::max(1.0, std::ceil(highest)));
    hoursAxis_->applyNiceNumbers();
    addAxis(hoursAxis_, Qt::AlignLeft);
    series_->attachAxis(hoursAxis_);
}

void SummaryChart::Render(QPainter& painter, const QRectF& target, const QSizeF& layoutSize,
                          const TimeSummary& summary, const std::vector<KeyColumn>& keys, const QStringList& keyLabels)
{
    QGraphicsScene scene;
    auto* chart = new SummaryChart; // the scene's
    scene.addItem(chart);
    chart->setBackgroundVisible(false);
    chart->setSummary(summary, keys, keyLabels);
    chart->setGeometry(QRectF(QPointF(0, 0), layoutSize));
    // Without a view nothing lays the chart out before it draws.
    // Twice: the first layout may turn the period names upright, which needs another.
    for (int pass = 0; pass < 2 && chart->layout(); ++pass)
        chart->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), layoutSize));
    scene.render(&painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
}

} // namespace hlminid
