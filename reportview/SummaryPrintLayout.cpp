#include "reportview/SummaryPrintLayout.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace reportview {

SummaryPrintLayout SummaryPrintLayout::Make(const std::vector<QStringList>& cells, int noteLines, QPainter& painter,
                                             int pageHeight)
{
    SummaryPrintLayout layout;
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
        widths.assign(cells.empty() ? 0 : static_cast<std::size_t>(cells.front().size()), 0);
        for (const QStringList& row : cells)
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
    const std::size_t rows = cells.size() + static_cast<std::size_t>(std::max(noteLines, 0));
    for (std::size_t r = 0; r < rows; ++r) {
        // A third of a line apart: the sums from the periods, the note from the sums.
        const int extra = (r + 1 == cells.size() && r > 0) || r == cells.size() ? lh / 3 : 0;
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

void SummaryPrintLayout::drawTable(QPainter& painter, const QString& heading, const std::vector<QStringList>& cells,
                                   const QString& roundingNote) const
{
    const SummaryPrintLayout& layout = *this;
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
        painter.drawText(QPoint(layout.tableLeft, ascent), heading);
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
        if (r >= cells.size()) {
            // The note, under the sums.
            painter.drawText(QPoint(layout.tableLeft, top + ascent),
                             roundingNote.section(QLatin1Char('\n'), static_cast<int>(r - cells.size()),
                                                  static_cast<int>(r - cells.size())));
            continue;
        }
        drawRow(cells[r], top);
        // A rule under the header and above the sums.
        if (r == 0)
            ruleUnderHeader(top);
        if (r + 1 == cells.size() && r > 0)
            painter.drawLine(layout.tableLeft, top - lh / 6, layout.columnRight.back(), top - lh / 6);
    }
    const auto firstRepeat = clip.isNull() ? layout.headerRepeats.begin()
                                           : std::lower_bound(layout.headerRepeats.begin(), layout.headerRepeats.end(),
                                                              clip.top() - lh + 1);
    for (auto at = firstRepeat; at != layout.headerRepeats.end() && (clip.isNull() || *at <= clip.bottom()); ++at) {
        if (meets(*at, lh)) {
            drawRow(cells.front(), *at);
            ruleUnderHeader(*at);
        }
    }
    painter.restore();
}

std::vector<docview::View::PageBand> SummaryPrintLayout::pages() const
{
    std::vector<docview::View::PageBand> pages;
    for (std::size_t i = 0; i < pageTops.size(); ++i) {
        const int top = pageTops[i];
        pages.push_back({top, i + 1 < pageTops.size() ? pageTops[i + 1] : top + pageHeight});
    }
    return pages;
}

} // namespace reportview
