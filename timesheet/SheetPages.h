#pragma once
// One month sheet laid out on pages: the heading, the table (a row per day, the totals), the
// balance, the month's hour buckets ("Lohnarten"), the notes of flagged days and the
// signature lines, each a block that goes down the page; a block the page's end would cut
// begins the next page, a table row there below the table's header drawn again. The month's
// close (its totals, balance, hour buckets, notes and signatures) stands on one page with
// the last days above it: the signatures are never apart from the figures they sign, unless
// the close alone is longer than a page. Drawn by the timesheet writer, which adds the
// page's foot.
#include "timesheet/SheetTable.h"
#include "worktime/MonthSheet.h"

#include <QFont>

#include <functional>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;

namespace timesheet {

class SheetPages {
public:
    // Something drawn on a page: its height and how to draw it with its top at `y`.
    struct Block {
        int height = 0;
        bool tableRow = false; // a continuation page begins with the table's header again
        bool close = false;    // part of the month's close, from its totals to the signatures
        std::function<void(QPainter&, int y)> draw;
    };
    struct PlacedBlock {
        const Block* block;
        int page; // within its sheet, from 0
        int y;
    };

    // `sheet` (kept by reference: it must outlive this) with its `table`, in `font` on
    // `device`, for pages `width` wide whose body is `bodyHeight` high (device units).
    SheetPages(const worktime::MonthSheet& sheet, SheetTable table, const QFont& font, const QPaintDevice* device,
               int width, int bodyHeight);
    // The blocks draw through `this`.
    SheetPages(const SheetPages&) = delete;
    SheetPages& operator=(const SheetPages&) = delete;

    int pages() const { return pages_; }
    // The height of every block one below the other: what a single page must hold.
    int height() const;
    const std::vector<PlacedBlock>& placed() const { return placed_; }
    // The table's header, for the top of a continuation page.
    const Block& header() const { return header_; }

    // The width of each column of `t` in `font` on `device` (the totals in bold), the gap
    // between columns, and the table's whole width.
    static std::vector<int> ColumnWidths(const SheetTable& t, const QFont& font, const QPaintDevice* device);
    static int Gap(const QFont& font, const QPaintDevice* device);
    static int TableWidth(const SheetTable& t, const QFont& font, const QPaintDevice* device);
    // The largest size up to kLargestPoints at which the table fits `width` (never below
    // kSmallestPoints); text widths follow the size closely, so a few proportional steps
    // find it.
    static double FittingPoints(const SheetTable& t, QFont font, const QPaintDevice* device, int width);
    static constexpr double kLargestPoints = 8.5;
    static constexpr double kSmallestPoints = 4.0;
    // The days above the month's close on its page: the table goes on there, never its sums
    // alone below the header.
    static constexpr int kDaysWithClose = 3;

private:
    void text(QPainter& p, int x, int y, const QString& s) const;
    void row(QPainter& p, int y, const QStringList& cells) const;
    void build();
    void place(int bodyHeight);

    const worktime::MonthSheet& sheet_;
    SheetTable table_;
    QFont font_;
    const QPaintDevice* device_;
    int width_;
    int line_ = 0;
    int ascent_ = 0;
    int gap_ = 0;
    std::vector<std::pair<int, int>> columns_; // left and right edge of each
    int tableRight_ = 0;
    Block header_;
    std::vector<Block> blocks_;
    std::size_t notesBegin_ = 0; // the notes are blocks_[notesBegin_, size - 1), the signatures last
    std::vector<PlacedBlock> placed_;
    int pages_ = 1;
};

} // namespace timesheet
