#include "readout/ui/SummaryView.h"

#include "reportview/PeriodChoice.h"

#include "readout/core/CHLminiDDoc.h"
#include "reportview/SummaryChart.h"

#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hlminid {

namespace {

// The chart on paper is laid out as on a screen this wide, then scaled to the page: its
// texts keep the size they have beside the bars in the window.
constexpr qreal kChartLayoutWidth = 900;

} // namespace

SummaryView::SummaryView(CHLminiDDoc* document, QWidget* parent) : docview::View(document, parent)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("summaryPage"));

    auto* periodLabel = new QLabel(QStringLiteral("&Zeitraum:"), page);
    periodChoice_ = reportview::PeriodChoice::Make(page);
    periodLabel->setBuddy(periodChoice_);

    // Alt+D and Alt+A belong to the menus "&Datei" and "&Ansicht": the window's own
    // mnemonics keep clear of the menu bar's.
    auto* durationLabel = new QLabel(QStringLiteral("Da&uer:"), page);
    durationChoice_ = new QComboBox(page);
    durationChoice_->setObjectName(QStringLiteral("durationChoice"));
    durationChoice_->addItem(QStringLiteral("Stunden:Minuten"), static_cast<int>(records::DurationStyle::HoursMinutes));
    durationChoice_->addItem(QStringLiteral("Minuten"), static_cast<int>(records::DurationStyle::Minutes));
    durationChoice_->setToolTip(QStringLiteral("Stunden:Minuten (h:mm) oder Minuten mit Hundertsteln (wie die Liste)"));
    durationLabel->setBuddy(durationChoice_);

    auto* choices = new QHBoxLayout;
    choices->addWidget(periodLabel);
    choices->addWidget(periodChoice_);
    choices->addSpacing(16);
    choices->addWidget(durationLabel);
    choices->addWidget(durationChoice_);
    choices->addStretch(1);

    // Rows as high as a line of text and a little air, not the header's default.
    const int rowHeight = fontMetrics().height() + 6;
    const auto compact = [rowHeight](QTableWidget* table) {
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        table->verticalHeader()->setMinimumSectionSize(rowHeight);
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    };
    table_ = new QTableWidget(page);
    table_->setObjectName(QStringLiteral("summaryTable"));
    compact(table_);
    table_->setAlternatingRowColors(true);
    // The sums row below carries the horizontal scroll bar for both.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // "Summe" in a row of its own under the periods, so it never scrolls out of sight.
    sums_ = new QTableWidget(page);
    sums_->setObjectName(QStringLiteral("summaryTotals"));
    compact(sums_);
    sums_->horizontalHeader()->hide();
    sums_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sums_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Where the periods have their vertical scroll bar, the sums row keeps the same room
    // empty, so that both show their columns at the same places.
    sumsMargin_ = new QWidget(page);
    sumsMargin_->setFixedWidth(table_->verticalScrollBar()->sizeHint().width());
    sumsMargin_->hide();
    connect(table_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { sumsMargin_->setVisible(maximum > 0); });
    connect(sums_->horizontalScrollBar(), &QScrollBar::valueChanged, table_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, sums_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(sums_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this, rowHeight](int, int maximum) {
        const int bar = maximum > 0 ? sums_->horizontalScrollBar()->sizeHint().height() : 0;
        sums_->setFixedHeight(rowHeight + 2 * sums_->frameWidth() + bar);
    });
    sums_->setFixedHeight(rowHeight + 2 * sums_->frameWidth());
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { sums_->setColumnWidth(column, width); });

    auto* sumsLine = new QHBoxLayout;
    sumsLine->setContentsMargins(0, 0, 0, 0);
    sumsLine->setSpacing(0);
    sumsLine->addWidget(sums_);
    sumsLine->addWidget(sumsMargin_);
    auto* tablePart = new QWidget(page);
    tablePart->setObjectName(QStringLiteral("summaryTablePart"));
    auto* tableLayout = new QVBoxLayout(tablePart);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    tableLayout->addWidget(table_, 1);
    tableLayout->addLayout(sumsLine);
    // A period and the sums at the least.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() + rowHeight + 2 * table_->frameWidth());

    chartView_ = reportview::SummaryChart::MakeView(page, &chart_);

    auto* splitter = splitter_ = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(QStringLiteral("summarySplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(tablePart);
    splitter->addWidget(chartView_);
    // A taller window gives its height to the chart; the table keeps what its rows ask.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { splitterMoved_ = true; });

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(choices);
    layout->addWidget(splitter, 1);

    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(page);
    page->setBackgroundRole(QPalette::Window);
    page->setAutoFillBackground(true);
    setFocusProxy(periodChoice_);

    connect(periodChoice_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setPeriod(static_cast<records::SummaryPeriod>(periodChoice_->itemData(index).toInt())); });
    connect(durationChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        setDurationStyle(static_cast<records::DurationStyle>(durationChoice_->itemData(index).toInt()));
    });
    if (document)
        connect(document, &docview::Document::viewsNeedUpdate, this, &SummaryView::scheduleRefresh);
    refresh();
}

SummaryView::~SummaryView() = default;

CHLminiDDoc* SummaryView::doc() const { return static_cast<CHLminiDDoc*>(document()); }

void SummaryView::setPeriod(records::SummaryPeriod period)
{
    if (period == period_)
        return;
    period_ = period;
    periodChoice_->setCurrentIndex(periodChoice_->findData(static_cast<int>(period)));
    refresh();
}

void SummaryView::setDurationStyle(records::DurationStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    durationChoice_->setCurrentIndex(durationChoice_->findData(static_cast<int>(style)));
    refresh();
}

void SummaryView::scheduleRefresh()
{
    // The document may change more than once in one step (a read, then its events decoded):
    // the numbers are taken once, from what it holds when the step is done.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPending_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void SummaryView::refresh()
{
    if (!doc())
        return;
    summary_ = records::TimeSummary::FromImage(doc()->image(), period_, std::time(nullptr));
    keys_ = records::KeyColumnsOf(doc()->image(), summary_);
    const reports::SummaryTable table(summary_, keys_, style_, records::StateColumnsOf(doc()->image()));
    cells_ = table.cells();
    roundingNote_ = table.roundingNote();
    printed_ = reportview::SummaryPrintLayout();
    fillTable(table);
    chart_->setSummary(summary_, keys_, keyLabels());
    update();
}

void SummaryView::fillTable(const reports::SummaryTable& table)
{
    const std::vector<QStringList>& cells = table.cells();
    const auto columns = static_cast<int>(cells.front().size());
    const auto itemOf = [](const QString& text, qsizetype column) {
        auto* item = new QTableWidgetItem(text.trimmed());
        item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    table_->clear();
    table_->setColumnCount(columns);
    table_->setRowCount(static_cast<int>(cells.size() - 2));
    table_->setHorizontalHeaderLabels(cells.front());
    for (std::size_t r = 1; r + 1 < cells.size(); ++r)
        for (qsizetype c = 0; c < cells[r].size(); ++c)
            table_->setItem(static_cast<int>(r - 1), static_cast<int>(c), itemOf(cells[r][c], c));

    sums_->clear();
    sums_->setColumnCount(columns);
    sums_->setRowCount(1);
    const QStringList& sums = cells.back();
    for (qsizetype c = 0; c < sums.size(); ++c) {
        QTableWidgetItem* item = itemOf(sums[c], c);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        item->setToolTip(table.roundingNote());
        sums_->setItem(0, static_cast<int>(c), item);
    }
    matchColumns();
    fitSplitter();
}

void SummaryView::matchColumns()
{
    table_->resizeColumnsToContents();
    sums_->resizeColumnsToContents();
    for (int c = 0; c < table_->columnCount(); ++c) {
        const int width = std::max(table_->columnWidth(c), sums_->columnWidth(c));
        table_->setColumnWidth(c, width);
        sums_->setColumnWidth(c, width);
    }
}

void SummaryView::fitSplitter()
{
    const int height = splitter_->height();
    if (splitterMoved_ || height <= 0)
        return;
    const int rows = table_->horizontalHeader()->sizeHint().height() + table_->verticalHeader()->length() +
                     2 * table_->frameWidth() + sums_->height();
    const int table = std::min(rows, height / 2);
    splitter_->setSizes({table, height - table});
}

void SummaryView::resizeEvent(QResizeEvent* event)
{
    docview::View::resizeEvent(event);
    // The splitter takes its new height when the page's layout runs, after this.
    QMetaObject::invokeMethod(this, [this] { fitSplitter(); }, Qt::QueuedConnection);
}

QStringList SummaryView::keyLabels() const
{
    // The header's key columns follow "Zeitraum".
    return cells_.empty() ? QStringList() : cells_.front().mid(1, static_cast<qsizetype>(keys_.size()));
}

QString SummaryView::heading() const
{
    const QString title = doc() ? doc()->title() : QString();
    return QStringLiteral("Auswertung je %1: %2").arg(records::PeriodName(period_), title);
}

QSize SummaryView::sizeHint() const
{
    // As wide as the table's columns, within what leaves room for the listing beside it.
    const int columns = table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                        table_->verticalScrollBar()->sizeHint().width() + 24;
    return QSize(std::clamp(columns, 640, 900), 640);
}

void SummaryView::paintEvent(QPaintEvent*) {}

QString SummaryView::pageFooter() const { return doc() ? doc()->printName() : QString(); }

const reportview::SummaryPrintLayout& SummaryView::layoutFor(QPainter& painter)
{
    if (printed_.device != painter.device())
        printed_ = reportview::SummaryPrintLayout::Make(cells_, !roundingNote_.isEmpty(), painter, painter.device()->height());
    return printed_;
}

std::vector<docview::View::PageBand> SummaryView::paginate(QPainter& painter, int pageHeight)
{
    // The pages as the layout breaks them for the room a page has; the layout is kept for
    // drawing the pages of this printout.
    printed_ = reportview::SummaryPrintLayout::Make(cells_, !roundingNote_.isEmpty(), painter, pageHeight);
    return printed_.pages();
}

void SummaryView::draw(QPainter& painter)
{
    const reportview::SummaryPrintLayout& layout = layoutFor(painter);
    layout.drawTable(painter, heading(), cells_, roundingNote_);
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
    const bool chartMeetsClip =
        clip.isNull() || (layout.chart.top() < clip.bottom() + 1 && layout.chart.bottom() + 1 > clip.top());
    if (chartMeetsClip) {
        const QSizeF layoutSize(kChartLayoutWidth, kChartLayoutWidth * layout.chart.height() / layout.chart.width());
        reportview::SummaryChart::Render(painter, layout.chart, layoutSize, summary_, keys_, keyLabels());
    }
}

} // namespace hlminid
