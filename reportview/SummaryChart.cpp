#include "reportview/SummaryChart.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QBarSet>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace reportview {

namespace {

// Room on either side of a bar's name, in the chart's pixels: at least the axis's own.
constexpr qreal kLabelGap = 6;

} // namespace

SummaryChart::SummaryChart(QGraphicsItem* parent) : QChart(parent)
{
    legend()->setAlignment(Qt::AlignBottom);
    legend()->setShowToolTips(true);
    setAnimationOptions(QChart::NoAnimation);
    setBackgroundRoundness(0);
    // The hours' axis with a decimal comma ("0,8"), as every figure of the programs.
    setLocale(QLocale(QLocale::German, QLocale::Germany));
    setLocalizeNumbers(true);
    connect(this, &QChart::plotAreaChanged, this, &SummaryChart::placePeriodLabels);
}

SummaryChart::~SummaryChart() = default;

QString SummaryChart::ShortPeriodName(QDate start, records::SummaryPeriod kind)
{
    switch (kind) {
    case records::SummaryPeriod::Day:
        return start.toString(QStringLiteral("dd.MM."));
    case records::SummaryPeriod::Week:
        return records::PeriodLabel(start, kind).section(QLatin1Char('/'), 0, 0);
    case records::SummaryPeriod::Month:
        break;
    }
    return records::PeriodLabel(start, kind);
}

void SummaryChart::setSummary(const records::TimeSummary& summary, const std::vector<records::KeyColumn>& keys,
                              const QStringList& keyLabels)
{
    removeAllSeries();
    for (QAbstractAxis* axis : axes()) {
        removeAxis(axis);
        delete axis;
    }

    series_ = new QStackedBarSeries;
    periods_.clear();
    shortNames_.clear();
    const auto periods = static_cast<qsizetype>(summary.rows().size());
    const bool drawn = periods <= kMaxBars;
    setTitle(drawn ? QString() : TooManyPeriodsText(periods));
    const std::vector<records::SummaryRow> none;
    const std::vector<records::SummaryRow>& rows = drawn ? summary.rows() : none;
    double highest = 0;
    for (const records::SummaryRow& row : rows) {
        periods_ << records::PeriodLabel(row.start, summary.kind());
        shortNames_ << ShortPeriodName(row.start, summary.kind());
        highest = std::max(highest, static_cast<double>(row.seconds) / 3600.0);
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        auto* set = new QBarSet(keyLabels.value(static_cast<qsizetype>(k)));
        const std::size_t index = static_cast<std::size_t>(keys[k].code - 1);
        for (const records::SummaryRow& row : rows)
            set->append(static_cast<double>(row.keySeconds[index]) / 3600.0);
        series_->append(set);
    }
    addSeries(series_);

    periodAxis_ = new QCategoryAxis;
    periodAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    periodAxis_->setRange(-0.5, std::max<qsizetype>(1, periods_.size()) - 0.5);
    periodAxis_->setGridLineVisible(false);
    addAxis(periodAxis_, Qt::AlignBottom);
    series_->attachAxis(periodAxis_);
    labelStep_ = 0;
    upright_ = false;
    placePeriodLabels(plotArea());

    hoursAxis_ = new QValueAxis;
    hoursAxis_->setTitleText(QStringLiteral("Stunden"));
    // Localised (setLocalizeNumbers), a "%g" without precision shows no label at all; four
    // significant digits show every nice tick up to 9999 hours as it is.
    hoursAxis_->setLabelFormat(QStringLiteral("%.4g"));
    // Whole hours at least, so an empty or short summary keeps a readable scale.
    hoursAxis_->setRange(0, std::max(1.0, std::ceil(highest)));
    hoursAxis_->applyNiceNumbers();
    addAxis(hoursAxis_, Qt::AlignLeft);
    series_->attachAxis(hoursAxis_);
}

QString SummaryChart::TooManyPeriodsText(qsizetype periods)
{
    return QStringLiteral("%1 Zeiträume sind zu viele für ein Diagramm.").arg(periods);
}

void SummaryChart::placePeriodLabels(const QRectF& plot)
{
    // Before the first layout there is no plot area and no bar is named yet: how many can
    // be depends on the width. The axis gives each name an equal share of its width, less
    // padding, and cuts what is wider to "...".
    const qreal width = plot.width();
    if (!periodAxis_ || periods_.isEmpty() || width <= 0)
        return;
    auto share = [width](qsizetype names) { return width / static_cast<qreal>(names + 1) - 2 * kLabelGap; };
    const QFontMetricsF metrics(periodAxis_->labelsFont());
    qreal widest = 0;
    for (const QString& period : periods_)
        widest = std::max(widest, metrics.horizontalAdvance(period));
    bool upright = false;
    int step = 1;
    if (share(periods_.size()) < widest) {
        upright = true;
        const qreal room = metrics.height() + 2;
        while (step < periods_.size() && share((periods_.size() + step - 1) / step) < room)
            ++step;
    }
    if (step == labelStep_ && upright == upright_)
        return;
    labelStep_ = step;
    upright_ = upright;
    for (const QString& label : periodAxis_->categoriesLabels())
        periodAxis_->remove(label);
    // Upright, the short names: the axis gets only so much of a low chart's height.
    QSet<QString> names;
    for (qsizetype i = 0; i < periods_.size(); i += step) {
        const QString& name = upright && !names.contains(shortNames_[i]) ? shortNames_[i] : periods_[i];
        periodAxis_->append(name, static_cast<qreal>(i));
        names.insert(name);
    }
    periodAxis_->setLabelsAngle(upright ? -90 : 0);
}

void SummaryChart::Render(QPainter& painter, const QRectF& target, const QSizeF& layoutSize,
                          const records::TimeSummary& summary, const std::vector<records::KeyColumn>& keys, const QStringList& keyLabels)
{
    QGraphicsScene scene;
    auto* chart = new SummaryChart; // the scene's
    scene.addItem(chart);
    chart->setBackgroundVisible(false);
    chart->setSummary(summary, keys, keyLabels);
    chart->setGeometry(QRectF(QPointF(0, 0), layoutSize));
    // Without a view nothing lays the chart out before it draws.
    // Again while it changes: a layout may turn the period names upright or shrink them.
    for (int pass = 0; pass < 3 && chart->layout(); ++pass)
        chart->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), layoutSize));
    scene.render(&painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
}

QChartView* SummaryChart::MakeView(QWidget* parent, SummaryChart** chart)
{
    *chart = new SummaryChart;
    (*chart)->setObjectName(QStringLiteral("summaryChartData"));
    auto* view = new QChartView(*chart, parent); // takes the chart
    view->setObjectName(QStringLiteral("summaryChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(150);
    return view;
}

} // namespace reportview
