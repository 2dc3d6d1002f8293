#include "readout/ui/SummaryView.h"

#include "readout/core/CHLminiDDoc.h"
#include "readout/ui/SummaryChart.h"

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

QString periodWord(SummaryPeriod period)
{
    switch (period) {
    case SummaryPeriod::Day:
        return QStringLiteral("Tag");
    case SummaryPeriod::Week:
        return QStringLiteral("Woche");
    case SummaryPeriod::Month:
        return QStringLiteral("Monat");
    }
    return QString();
}

} // namespace

SummaryView::SummaryView(CHLminiDDoc* document, QWidget* parent) : docview::ScrollView(document, parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("summaryPage"));

    auto* periodLabel = new QLabel(QStringLiteral("&Zeitraum:"), page);
    periodChoice_ = new QComboBox(page);
    periodChoice_->setObjectName(QStringLiteral("periodChoice"));
    for (const SummaryPeriod period : {SummaryPeriod::Day, SummaryPeriod::Week, SummaryPeriod::Month})
        periodChoice_->addItem(periodWord(period), static_cast<int>(period));
    periodLabel->setBuddy(periodChoice_);

    // Alt+D and Alt+A belong to the menus "&Datei" and "&Ansicht": the window's own
    // mnemonics keep clear of the menu bar's.
    auto* durationLabel = new QLabel(QStringLiteral("Da&uer:"), page);
    durationChoice_ = new QComboBox(page);
    durationChoice_->setObjectName(QStringLiteral("durationChoice"));
    durationChoice_->addItem(QStringLiteral("Stunden:Minuten"), static_cast<int>(DurationStyle::HoursMinutes));
    durationChoice_->addItem(QStringLiteral("Minuten"), static_cast<int>(DurationStyle::Minutes));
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

    chart_ = new SummaryChart;
    chart_->setObjectName(QStringLiteral("summaryChartData"));
    chartView_ = new QChartView(chart_, page); // takes the chart
    chartView_->setObjectName(QStringLiteral("summaryChart"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(150);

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

    setViewport(page);
    page->setBackgroundRole(QPalette::Window);
    page->setAutoFillBackground(true);
    setFocusProxy(periodChoice_);

    connect(periodChoice_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setPeriod(static_cast<SummaryPeriod>(periodChoice_->itemData(index).toInt())); });
    connect(durationChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        setDurationStyle(static_cast<DurationStyle>(durationChoice_->itemData(index).toInt()));
    });
    if (document)
        connect(document, &docview::Document::viewsNeedUpdate, this, &SummaryView::scheduleRefresh);
    refresh();
}

SummaryView::~SummaryView() = default;

CHLminiDDoc* SummaryView::doc() const { return static_cast<CHLminiDDoc*>(document()); }

void SummaryView::setPeriod(SummaryPeriod period)
{
    if (period == period_)
        return;
    period_ = period;
    periodChoice_->setCurrentIndex(periodChoice_->findData(static_cast<int>(period)));
    refresh();
}

void SummaryView::setDurationStyle(DurationStyle style)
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
    summary_ = TimeSummary::FromImage(doc()->image(), period_, std::time(nullptr));
    keys_ = KeyColumnsOf(doc()->image(), summary_);
    const SummaryTable table(summary_, keys_, style_, StateColumnsOf(doc()->image()));
    cells_ = table.cells();
    roundingNote_ = table.roundingNote();
    printed_ = PrintLayout();
    fillTable(table);
    chart_->setSummary(summary_, keys_, keyLabels());
    viewport()->update();
}

void SummaryView::fillTable(const SummaryTable& table)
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
    docview::ScrollView::resizeEvent(event);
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
    return QStringLiteral("Auswertung je %1: %2").arg(periodWord(period_), title);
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

SummaryView::PrintLayout SummaryView::printLayout(QPainter& painter, int pageHeight) const
{
    PrintLayout layout;
    const QPaintDevice* device = painter.device();
    layout.device = device;
    layout.pageHeight = pageHeight;
    const int width = device->width();
    layout.font = painter.font();
    std::vector<int> widths;
    int gap = 0;
    // A font that leaves the widest row wider than the page is made smaller in proportion;
    // text widths follow the size closely, so two steps at most are needed.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QFontMetrics metrics(layout.font, device);
        widths.assign(cells_.empty() ? 0 : static_cast<std::size_t>(cells_.front().size()), 0);
        for (const QStringList& row : cells_)
            for (qsizetype c = 0; c < row.size(); ++c)
                widths[static_cast<std::size_t>(c)] =
                    std::max(widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(row[c].trimmed()));
        gap = metrics.horizontalAdvance(QStringLiteral("   "));
        int total = 0;
        for (const int w : widths)
            total += w + gap;
        layout.lineHeight = metrics.height() * 5 / 4;
        if (total <= width || layout.font.pointSizeF() <= 4)
            break;
        layout.font.setPointSizeF(std::max(4.0, layout.font.pointSizeF() * width / total * 0.97));
    }
    int x = layout.tableLeft;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        x += widths[c] + (c == 0 ? 0 : gap);
        layout.columnRight.push_back(x);
    }
    // The heading, an empty line, the header, the periods, a third of a line, "Summe", the
    // rounding note. A row that the page's end would cut begins a new page, below the header
    // drawn again.
    const int lh = layout.lineHeight;
    int pageTop = 0;
    layout.pageTops.push_back(pageTop);
    layout.rowTops.push_back(0);
    int y = 2 * lh;
    const std::size_t rows = cells_.size() + (roundingNote_.isEmpty() ? 0 : 1);
    for (std::size_t r = 0; r < rows; ++r) {
        // A third of a line apart: the sums from the periods, the note from the sums.
        const int extra = (r + 1 == cells_.size() && r > 0) || r == cells_.size() ? lh / 3 : 0;
        if (r > 0 && y + extra + lh > pageTop + pageHeight && y > pageTop) {
            pageTop = y;
            layout.pageTops.push_back(pageTop);
            layout.headerRepeats.push_back(pageTop);
            y += lh;
        }
        layout.rowTops.push_back(y + extra);
        y += lh;
    }
    // The chart below the table where it fits on the page, else on a page of its own.
    const int chartTop = layout.rowTops.back() + 2 * lh;
    const int chartHeight = std::min(width * 3 / 5, pageHeight * 9 / 10);
    layout.chart = QRect(0, chartTop, width, chartHeight);
    if (chartTop + chartHeight > pageTop + pageHeight)
        layout.pageTops.push_back(chartTop);
    return layout;
}

const SummaryView::PrintLayout& SummaryView::layoutFor(QPainter& painter)
{
    if (printed_.device != painter.device())
        printed_ = printLayout(painter, painter.device()->height());
    return printed_;
}

std::vector<docview::ScrollView::PageBand> SummaryView::paginate(QPainter& painter, int pageHeight)
{
    // The pages as the layout breaks them for the room a page has; the layout is kept for
    // drawing the pages of this printout.
    printed_ = printLayout(painter, pageHeight);
    const PrintLayout& layout = printed_;
    std::vector<PageBand> pages;
    for (std::size_t i = 0; i < layout.pageTops.size(); ++i) {
        const int top = layout.pageTops[i];
        pages.push_back({top, i + 1 < layout.pageTops.size() ? layout.pageTops[i + 1] : top + pageHeight});
    }
    return pages;
}

void SummaryView::draw(QPainter& painter)
{
    const PrintLayout& layout = layoutFor(painter);
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
    auto meets = [&](int top, int height) { return clip.isNull() || (top < clip.bottom() + 1 && top + height > clip.top()); };

    painter.save();
    painter.setFont(layout.font);
    const QFontMetrics metrics(layout.font, painter.device());
    const int lh = layout.lineHeight;
    const int ascent = metrics.ascent() + (lh - metrics.height()) / 2;
    if (meets(0, lh)) {
        QFont bold = layout.font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QPoint(layout.tableLeft, ascent), heading());
        painter.setFont(layout.font);
    }
    const auto drawRow = [&](const QStringList& row, int top) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString text = row[c].trimmed();
            const int right = layout.columnRight[static_cast<std::size_t>(c)];
            const int x = c == 0 ? layout.tableLeft : right - metrics.horizontalAdvance(text);
            painter.drawText(QPoint(x, top + ascent), text);
        }
    };
    const auto ruleUnderHeader = [&](int top) {
        painter.drawLine(layout.tableLeft, top + lh, layout.columnRight.back(), top + lh);
    };
    // Only the rows of this page are looked at: the rows' tops rise, so the first that
    // reaches into the clip is found by halving, and the loop ends below it.
    const auto rowsBegin = layout.rowTops.begin() + 1;
    const auto rowsEnd = layout.rowTops.end();
    const auto firstRow = clip.isNull() ? rowsBegin : std::lower_bound(rowsBegin, rowsEnd, clip.top() - lh + 1);
    for (auto at = firstRow; at != rowsEnd && (clip.isNull() || *at <= clip.bottom()); ++at) {
        const auto r = static_cast<std::size_t>(at - rowsBegin);
        const int top = *at;
        if (!meets(top, lh))
            continue;
        if (r == cells_.size()) {
            // The rounding note, under the sums.
            painter.drawText(QPoint(layout.tableLeft, top + ascent), roundingNote_);
            continue;
        }
        drawRow(cells_[r], top);
        // A rule under the header and above the sums.
        if (r == 0)
            ruleUnderHeader(top);
        if (r + 1 == cells_.size() && r > 0)
            painter.drawLine(layout.tableLeft, top - lh / 6, layout.columnRight.back(), top - lh / 6);
    }
    const auto firstRepeat = clip.isNull() ? layout.headerRepeats.begin()
                                           : std::lower_bound(layout.headerRepeats.begin(), layout.headerRepeats.end(),
                                                              clip.top() - lh + 1);
    for (auto at = firstRepeat; at != layout.headerRepeats.end() && (clip.isNull() || *at <= clip.bottom()); ++at) {
        if (meets(*at, lh)) {
            drawRow(cells_.front(), *at);
            ruleUnderHeader(*at);
        }
    }
    painter.restore();

    if (meets(layout.chart.top(), layout.chart.height())) {
        const QSizeF layoutSize(kChartLayoutWidth, kChartLayoutWidth * layout.chart.height() / layout.chart.width());
        SummaryChart::Render(painter, layout.chart, layoutSize, summary_, keys_, keyLabels());
    }
}

} // namespace hlminid
