#pragma once
// The view of the "Auswertung" window: the working time of a readout per key and period
// (day, week, month), as a table (periods down, keys across, sums at the ends) and as a
// stacked bar chart of the same numbers. On the screen it is made of widgets, with the
// period and the way durations read to choose; on paper and in a PDF draw() lays out the
// same table and chart, the table over as many pages as it needs.
//
// It follows its document: when the document's views are asked to update (a new read),
// the numbers are computed anew once control returns to the event loop.
#include "docview/ScrollView.h"
#include "readout/core/SummaryTable.h"
#include "readout/core/TimeSummary.h"

#include <ctime>
#include <vector>

class QComboBox;
class QTableWidget;
class QChartView;
class QSplitter;

namespace hlminid {

class CHLminiDDoc;
class SummaryChart;

class SummaryView : public docview::ScrollView {
    Q_OBJECT
public:
    explicit SummaryView(CHLminiDDoc* document, QWidget* parent = nullptr);
    ~SummaryView() override;

    CHLminiDDoc* doc() const;

    // Default: per day, durations as "h:mm".
    SummaryPeriod period() const { return period_; }
    void setPeriod(SummaryPeriod period);
    DurationStyle durationStyle() const { return style_; }
    void setDurationStyle(DurationStyle style);

    // The numbers shown, as computed at the last refresh.
    const TimeSummary& summary() const { return summary_; }
    const std::vector<KeyColumn>& keys() const { return keys_; }
    // Computes the numbers from the document's image and shows them.
    void refresh();

    QTableWidget* table() const { return table_; }
    SummaryChart* chart() const { return chart_; }

    // The heading of the printed block: "Auswertung je Tag: woche.hld".
    QString heading() const;

    // Paper and PDF: the heading, the table, then the chart below it or on a page of its
    // own. The table's font shrinks until its widest row fits the device's width.
    void draw(QPainter& painter) override;

    QSize sizeHint() const override;

protected:
    std::vector<PageBand> paginate(QPainter& painter, int pageHeight) override;
    // The widgets draw themselves on the screen.
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the printed block's parts go, in device units from its top.
    struct PrintLayout {
        QFont font;
        int lineHeight = 0;
        std::vector<int> columnRight; // right edge of each column; the first is left-aligned
        int tableLeft = 0;
        std::vector<int> rowTops;     // heading, header, the periods, "Summe"
        // A table longer than a page goes on over pages of its own, each starting with the
        // header row again, so every column keeps its name on paper.
        std::vector<int> headerRepeats; // tops of the header rows at the head of continuation pages
        std::vector<int> pageTops;      // where each page begins; the first at 0
        QRect chart;
    };
    PrintLayout printLayout(QPainter& painter) const;
    QStringList keyLabels() const;
    void scheduleRefresh();
    void fillTable(const SummaryTable& table);

    SummaryPeriod period_ = SummaryPeriod::Day;
    DurationStyle style_ = DurationStyle::HoursMinutes;
    TimeSummary summary_;
    std::vector<KeyColumn> keys_;
    std::vector<QStringList> cells_;
    bool refreshPending_ = false;

    QComboBox* periodChoice_ = nullptr;
    QComboBox* durationChoice_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* chartView_ = nullptr;
    QSplitter* splitter_ = nullptr;
    SummaryChart* chart_ = nullptr;
};

} // namespace hlminid
