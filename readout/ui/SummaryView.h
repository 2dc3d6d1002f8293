#pragma once
// The view of the "Auswertung" window: the working time of a readout per key and period
// (day, week, month), as a table (periods down, keys across, sums at the ends) and as a
// stacked bar chart of the same numbers. On the screen it is made of widgets, with the
// period and the way durations read to choose: the table's rows are as high as a line of
// text, its row "Summe" stays in sight below the periods however many there are, and the
// chart takes the height that remains. On paper and in a PDF draw() lays out the same
// table and chart, the table over as many pages as it needs; the layout is made once per
// printout, so printing takes time in proportion to the rows.
//
// It follows its document: when the document's views are asked to update (a new read),
// the numbers are computed anew once control returns to the event loop.
#include "docview/View.h"
#include "records/SummaryTable.h"
#include "reportview/SummaryPrintLayout.h"
#include "records/TimeSummary.h"

#include <ctime>
#include <vector>

class QComboBox;
class QTableWidget;
class QChartView;
class QSplitter;

namespace reportview {
class SummaryChart;
}

namespace hlminid {

class CHLminiDDoc;

class SummaryView : public docview::View {
    Q_OBJECT
public:
    explicit SummaryView(CHLminiDDoc* document, QWidget* parent = nullptr);
    ~SummaryView() override;

    CHLminiDDoc* doc() const;

    // Default: per day, durations as "h:mm".
    records::SummaryPeriod period() const { return period_; }
    void setPeriod(records::SummaryPeriod period);
    records::DurationStyle durationStyle() const { return style_; }
    void setDurationStyle(records::DurationStyle style);

    // The numbers shown, as computed at the last refresh.
    const records::TimeSummary& summary() const { return summary_; }
    const std::vector<records::KeyColumn>& keys() const { return keys_; }
    // Computes the numbers from the document's image and shows them.
    void refresh();

    // The periods' rows, and below them the row "Summe" (its tooltip the rounding note),
    // with the same columns.
    QTableWidget* table() const { return table_; }
    QTableWidget* sumsRow() const { return sums_; }
    reportview::SummaryChart* chart() const { return chart_; }

    // The heading of the printed block: "Auswertung je Tag: woche.hld".
    QString heading() const;

    // Paper and PDF: the heading, the table, then the chart below it or on a page of its
    // own. The table's font shrinks until its widest row fits the device's width.
    void draw(QPainter& painter) override;
    // The document's name and ident at the foot of every printed page.
    QString pageFooter() const override;

    QSize sizeHint() const override;

protected:
    std::vector<PageBand> paginate(QPainter& painter, int pageHeight) override;
    // The widgets draw themselves on the screen.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The layout of the printout under way (made by paginate()), else one for the device.
    const reportview::SummaryPrintLayout& layoutFor(QPainter& painter);
    QStringList keyLabels() const;
    void scheduleRefresh();
    void fillTable(const records::SummaryTable& table);
    // The sums row keeps the periods' column widths and follows their horizontal scrolling.
    void matchColumns();
    // The table as high as its rows ask, up to half the height; the chart the rest.
    void fitSplitter();

    records::SummaryPeriod period_ = records::SummaryPeriod::Day;
    records::DurationStyle style_ = records::DurationStyle::HoursMinutes;
    records::TimeSummary summary_;
    std::vector<records::KeyColumn> keys_;
    std::vector<QStringList> cells_;
    QString roundingNote_;
    bool refreshPending_ = false;
    bool splitterMoved_ = false;
    reportview::SummaryPrintLayout printed_;

    QComboBox* periodChoice_ = nullptr;
    QComboBox* durationChoice_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTableWidget* sums_ = nullptr;
    QWidget* sumsMargin_ = nullptr;
    QChartView* chartView_ = nullptr;
    QSplitter* splitter_ = nullptr;
    reportview::SummaryChart* chart_ = nullptr;
};

} // namespace hlminid
