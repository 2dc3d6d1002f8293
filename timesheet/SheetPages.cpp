/*
 * Lays out one person's month sheet as a column of blocks of fixed height and splits that column
 * into pages. Static helpers measure the table's columns and find a point size at which the table
 * fits the page width. The constructor fixes the line height and the column edges, build() turns
 * each part of the sheet into a block with its own drawing function, and place() gives each block
 * a page and a vertical offset. The blocks capture this and read the table and sheet only when
 * drawn, and place() keeps pointers into the finished block list, so it must run after build().
 */
#include "timesheet/SheetPages.h"

#include "archive/PersonLabel.h"
#include "worktime/SheetText.h"
#include "worktime/ShownFigures.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>

namespace timesheet {

namespace {

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

std::vector<int> SheetPages::ColumnWidths(const SheetTable& t, const QFont& font, const QPaintDevice* device)
{
    // One width per title; cells in columns past the titles are ignored, and a column that no cell
    // fills stays 0.
    std::vector<int> widths(static_cast<std::size_t>(t.titles.size()), 0);
    const auto widen = [&](const QStringList& row, const QFontMetrics& metrics) {
        for (qsizetype c = 0; c < row.size() && c < t.titles.size(); ++c)
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(row[c]));
    };
    const QFontMetrics metrics(font, device);
    for (const QStringList& row : t.header)
        widen(row, metrics);
    for (const QStringList& row : t.days)
        widen(row, metrics);
    // Totals are drawn bold, so they are measured with the bold font, which can be wider.
    widen(t.totals, QFontMetrics(Bold(font), device));
    return widths;
}

int SheetPages::Gap(const QFont& font, const QPaintDevice* device)
{
    return QFontMetrics(font, device).horizontalAdvance(QStringLiteral("   "));
}

int SheetPages::TableWidth(const SheetTable& t, const QFont& font, const QPaintDevice* device)
{
    const std::vector<int> widths = ColumnWidths(t, font, device);
    int total = 0;
    for (const int w : widths)
        total += w;
    // n columns have n - 1 gaps; taking the max with 1 keeps the count at 0 for an empty table
    // instead of wrapping the unsigned value. Widths {40, 60} with a gap of 10 give 110.
    return total + Gap(font, device) * static_cast<int>(std::max<std::size_t>(widths.size(), 1) - 1);
}

double SheetPages::FittingPoints(const SheetTable& t, QFont font, const QPaintDevice* device, int width)
{
    // Each attempt scales the size by the share of the needed width that is available, less 2
    // percent, never going below kSmallestPoints. At 10 points, a table needing 1200 of 1000 units
    // goes to 10 * 1000 / 1200 * 0.98, about 8.2 points.
    double points = kLargestPoints;
    for (int attempt = 0; attempt < 5; ++attempt) {
        font.setPointSizeF(points);
        const int needed = TableWidth(t, font, device);
        if (needed <= width || points <= kSmallestPoints)
            break;
        points = std::max(kSmallestPoints, points * width / needed * 0.98);
    }
    return points;
}

SheetPages::SheetPages(const worktime::MonthSheet& sheet, SheetTable table, const QFont& font,
                       const QPaintDevice* device, int width, int bodyHeight)
    : sheet_(sheet), table_(std::move(table)), font_(font), device_(device), width_(width)
{
    const QFontMetrics metrics(font_, device_);
    // A line is a tenth taller than the font's height, and the ascent is shifted by half of the
    // extra space to centre the text in the line: height 20 gives a line of 22 and a baseline one
    // unit lower.
    line_ = metrics.height() * 11 / 10;
    ascent_ = metrics.ascent() + (line_ - metrics.height()) / 2;
    gap_ = Gap(font_, device_);
    const std::vector<int> widths = ColumnWidths(table_, font_, device_);
    int x = 0;
    // Each column gets a left and a right edge, with one gap after it: widths {40, 60} with a gap
    // of 10 give {0, 40} and {50, 110}, and tableRight_ becomes 110.
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const int left = x;
        x += widths[c];
        columns_.push_back({left, x});
        x += gap_;
    }
    tableRight_ = columns_.empty() ? 0 : columns_.back().second;
    // place() works on the blocks that build() makes, so these two calls must stay in this order.
    build();
    place(bodyHeight);
}

void SheetPages::text(QPainter& p, int x, int y, const QString& s) const { p.drawText(QPoint(x, y + ascent_), s); }

void SheetPages::row(QPainter& p, int y, const QStringList& cells) const
{
    // Measured with the painter's current font, so a bold row is right-aligned by its bold widths.
    const QFontMetrics metrics(p.font(), p.device());
    for (qsizetype c = 0; c < cells.size() && c < static_cast<qsizetype>(columns_.size()); ++c) {
        const auto [left, right] = columns_[static_cast<std::size_t>(c)];
        const bool alignLeft = table_.left[static_cast<std::size_t>(c)];
        // A right-aligned cell ends at its column's right edge; table_.left needs an entry for
        // each column drawn.
        text(p, alignLeft ? left : right - metrics.horizontalAdvance(cells[c]), y, cells[c]);
    }
}

void SheetPages::build()
{
    const int lh = line_;
    QFont large = font_;
    large.setPointSizeF(font_.pointSizeF() * 1.5);
    large.setBold(true);
    const int largeLine = QFontMetrics(large, device_).height() * 11 / 10;
    const int largeAscent = QFontMetrics(large, device_).ascent();
    // Each block holds its height, whether it is a table row, whether it belongs to the month's
    // close, and the function that draws it at a given top y.
    blocks_.push_back({lh, false, false, [this](QPainter& p, int y) { text(p, 0, y, sheet_.officeName); }});
    blocks_.push_back({largeLine, false, false, [this, large, largeAscent](QPainter& p, int y) {
                           p.save();
                           p.setFont(large);
                           const QString title = QStringLiteral("Stundenzettel");
                           p.drawText(QPoint(0, y + largeAscent), title);
                           const QString month = worktime::MonthTitle(sheet_.year, sheet_.month);
                           p.drawText(QPoint(width_ - QFontMetrics(large, p.device()).horizontalAdvance(month),
                                             y + largeAscent),
                                      month);
                           p.restore();
                       }});
    // Two lines high, leaving a blank line below the person.
    blocks_.push_back({lh * 2, false, false, [this](QPainter& p, int y) { text(p, 0, y, archive::PersonLabel::WithIdentNumber(sheet_.personName, sheet_.ident)); }});
    const int headerLines = static_cast<int>(table_.header.size());
    // Kept as a member too, so that place() can reserve its height on each page that begins with a
    // table row; the rule sits an eighth of a line below the last header line, inside the extra
    // quarter line.
    header_ = {lh * headerLines + lh / 4, false, false, [this, lh, headerLines](QPainter& p, int y) {
                   for (int l = 0; l < headerLines; ++l)
                       row(p, y + l * lh, table_.header[static_cast<std::size_t>(l)]);
                   p.drawLine(0, y + headerLines * lh + lh / 8, tableRight_, y + headerLines * lh + lh / 8);
               }};
    blocks_.push_back(header_);
    for (std::size_t d = 0; d < table_.days.size(); ++d)
        blocks_.push_back({lh, true, false, [this, d, lh](QPainter& p, int y) {
                               if (table_.weekend[d])
                                   p.fillRect(QRect(0, y, tableRight_, lh), QColor(235, 235, 235));
                               row(p, y, table_.days[d]);
                           }});
    // The totals are the first close block, the one place() searches for; the rule sits a sixth of
    // a line down and the bold totals a third of a line down.
    blocks_.push_back({lh + lh / 3, true, true, [this, lh](QPainter& p, int y) {
                           p.drawLine(0, y + lh / 6, tableRight_, y + lh / 6);
                           p.save();
                           p.setFont(Bold(font_));
                           row(p, y + lh / 3, table_.totals);
                           p.restore();
                       }});
    // The balance: carried in, paid out (when anything was), and after this month.
    const QString before = table_.balanceBefore;
    const QString payout = table_.payout;
    const QString after = table_.balanceAfter;
    // The block is one line taller than its labels, with the first line left blank: without a
    // payout the labels fall at y + lh and y + 2lh in a block 3lh high.
    const int balanceLines = payout.isEmpty() ? 2 : 3;
    blocks_.push_back({lh * (balanceLines + 1), false, true, [this, before, payout, after, lh, balanceLines](QPainter& p, int y) {
                           const QFontMetrics metrics(p.font(), p.device());
                           // All values end at one edge: the width of the widest label plus two
                           // gaps, then the width of the widest of the three values.
                           const int labelWidth =
                               metrics.horizontalAdvance(QStringLiteral("Saldo Vormonat")) + gap_ * 2;
                           const int valueWidth = std::max({metrics.horizontalAdvance(before),
                                                            metrics.horizontalAdvance(payout),
                                                            metrics.horizontalAdvance(after)});
                           text(p, 0, y + lh, QStringLiteral("Saldo Vormonat"));
                           text(p, labelWidth + valueWidth - metrics.horizontalAdvance(before), y + lh, before);
                           if (!payout.isEmpty()) {
                               text(p, 0, y + 2 * lh, QStringLiteral("Ausgezahlt"));
                               text(p, labelWidth + valueWidth - metrics.horizontalAdvance(payout), y + 2 * lh, payout);
                           }
                           QFont bold = font_;
                           bold.setBold(true);
                           p.save();
                           p.setFont(bold);
                           text(p, 0, y + balanceLines * lh, QStringLiteral("Saldo"));
                           text(p, labelWidth + valueWidth - QFontMetrics(bold, p.device()).horizontalAdvance(after),
                                y + balanceLines * lh, after);
                           p.restore();
                       }});
    if (table_.rounded)
        blocks_.push_back({lh, false, true, [this](QPainter& p, int y) {
                               text(p, 0, y, worktime::ShownFigures::RoundingNote());
                           }});
    // The month as payroll pays it ("Lohnarten"), a line of space above and below: each
    // bucket's name and its hours or days, the figures right-aligned in a column of their own.
    if (!table_.buckets.empty()) {
        const int rows = static_cast<int>(table_.buckets.size());
        // Three lines beyond the rows: the blank line above, the heading, and the blank line
        // below.
        blocks_.push_back({lh * (rows + 3), false, true, [this, lh](QPainter& p, int y) {
                               const QFontMetrics metrics(p.font(), p.device());
                               int nameWidth = 0;
                               int valueWidth = 0;
                               for (const auto& [name, value] : table_.buckets) {
                                   nameWidth = std::max(nameWidth, metrics.horizontalAdvance(name));
                                   valueWidth = std::max(valueWidth, metrics.horizontalAdvance(value));
                               }
                               p.save();
                               p.setFont(Bold(font_));
                               text(p, 0, y + lh, QStringLiteral("Lohnarten"));
                               p.restore();
                               const int right = nameWidth + gap_ * 2 + valueWidth;
                               int line = y + 2 * lh;
                               for (const auto& [name, value] : table_.buckets) {
                                   text(p, 0, line, name);
                                   text(p, right - metrics.horizontalAdvance(value), line, value);
                                   line += lh;
                               }
                           }});
    }
    // A note as long as it is: wrapped at the page's width, never cut.
    const QFontMetrics metrics(font_, device_);
    // Index of the first note block, or of the signature block when there are no notes; place()
    // splits the close at this index.
    notesBegin_ = blocks_.size();
    for (qsizetype n = 0; n < table_.notes.size(); ++n) {
        // A rectangle 1 << 20 high leaves the wrapped height practically unbounded, so the whole
        // note is measured; the block is at least one line high and gets the same leading as the
        // other lines.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, width_, 1 << 20), Qt::TextWordWrap, table_.notes[n]);
        const int height = std::max(lh, bounds.height() + (lh - metrics.height()));
        blocks_.push_back({height, false, true, [this, n](QPainter& p, int y) {
                               p.drawText(QRect(0, y, width_, 1 << 20), Qt::TextWordWrap, table_.notes[n]);
                           }});
    }
    // The signatures: a line for the date and one for the signature, for each side.
    blocks_.push_back({lh * 5, false, true, [this, lh](QPainter& p, int y) {
                           const int half = width_ / 2;
                           // The date line is twice the width of a date in the form 00.00.0000,
                           // but at most a third of each half of the page.
                           const int dateWidth = std::min(half / 3, QFontMetrics(p.font(), p.device())
                                                                            .horizontalAdvance(QStringLiteral("00.00.0000")) * 2);
                           const int lineY = y + lh * 3;
                           for (const auto& [x, who] : {std::pair{0, QStringLiteral("Mitarbeiter")},
                                                        std::pair{half, QStringLiteral("Vorgesetzter")}}) {
                               const int signLeft = x + dateWidth + gap_ * 2;
                               const int signRight = x + half - gap_ * 4;
                               p.drawLine(x, lineY, x + dateWidth, lineY);
                               p.drawLine(signLeft, lineY, signRight, lineY);
                               text(p, x, lineY + lh / 6, QStringLiteral("Datum"));
                               text(p, signLeft, lineY + lh / 6, who);
                           }
                       }});
}

int SheetPages::height() const
{
    int total = 0;
    for (const Block& b : blocks_)
        total += b.height;
    return total;
}

// Blocks go down the page; one that the page's end would cut begins the next page, a
// table row there below the header drawn again. The last days and the month's close go
// together: where they do not fit below what stands on the page, they begin the next one,
// if they fit there. Where the notes make the close too long for a page, the last days go
// with the figures of the close (up to the notes), and the signatures with the last note,
// so that no page holds the signatures alone.
void SheetPages::place(int bodyHeight)
{
    // The first close block is the totals row; up to kDaysWithClose day rows just before it are
    // pulled into the group that should stay together.
    const auto close = std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.close; });
    std::size_t together = static_cast<std::size_t>(close - blocks_.begin());
    for (int d = 0; d < kDaysWithClose && together > 0 && blocks_[together - 1].tableRow &&
                    !blocks_[together - 1].close;
         ++d)
        --together;
    const auto heightOf = [this](std::size_t from, std::size_t to) {
        int height = 0;
        for (std::size_t b = from; b < to; ++b)
            height += blocks_[b].height;
        return height;
    };
    // Measured as if on a fresh page that begins with the header, since a group starting with a
    // day row would be placed there.
    const auto fits = [&](std::size_t from, std::size_t to) { return header_.height + heightOf(from, to) <= bodyHeight; };
    std::map<std::size_t, int> keep; // first block of a group kept together -> the group's height
    if (close != blocks_.end()) {
        const std::size_t end = blocks_.size();
        // If the whole close with its last days fits on a page, it becomes one group. Otherwise
        // the days and figures up to the notes form one group if they fit, and the last note with
        // the signatures forms another; that second group needs at least one note before the
        // signature block.
        if (fits(together, end))
            keep[together] = heightOf(together, end);
        else {
            if (fits(together, notesBegin_))
                keep[together] = heightOf(together, notesBegin_);
            if (notesBegin_ + 1 < end)
                keep[end - 2] = heightOf(end - 2, end);
        }
    }
    int page = 0;
    int y = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& b = blocks_[i];
        const auto group = keep.find(i);
        const int needed = group != keep.end() ? group->second : b.height;
        // A block moves to a new page only when something already stands on this one, so a block
        // taller than the page is placed anyway rather than opening empty pages. A group's height
        // counts only at its first block: at y 950 of 1000, a group of 60 starts the next page.
        if (y > 0 && y + needed > bodyHeight) {
            ++page;
            y = b.tableRow ? header_.height : 0;
        }
        placed_.push_back({&b, page, y});
        // The offset advances by this block's own height, not the group's, so the rest of a group
        // that was measured as a whole follows it on the same page.
        y += b.height;
    }
    pages_ = page + 1;
}

} // namespace timesheet
