#pragma once
// Where the "Auswertung" goes on paper and in a PDF: the heading, the table of the periods
// with "Summe" and the rounding note, and the chart's place below it. The table's font
// shrinks until its widest row fits the device's width; a table longer than a page goes on
// over pages of its own, each starting with the header row again, so every column keeps
// its name on paper; the chart stands below the table where it fits on the page, else on
// a page of its own.
#include "docview/View.h"

#include <QFont>
#include <QRect>
#include <QStringList>

#include <vector>

class QPaintDevice;
class QPainter;

namespace reportview {

struct SummaryPrintLayout {
    QFont font;
    int lineHeight = 0;
    std::vector<int> columnRight; // right edge of each column; the first is left-aligned
    int tableLeft = 0;
    std::vector<int> rowTops;       // heading, header, the periods, "Summe", the rounding note
    std::vector<int> headerRepeats; // tops of the header rows at the head of continuation pages
    std::vector<int> pageTops;      // where each page begins; the first at 0
    QRect chart;
    // What it was made for.
    const QPaintDevice* device = nullptr;
    int pageHeight = 0;

    // The layout of `cells` (the header row first, "Summe" last; none: only the heading),
    // with `noteLines` lines for the note under it (the rounding note; the archive window's
    // flagged days), for the painter's device and font and pages `pageHeight` device units high.
    static SummaryPrintLayout Make(const std::vector<QStringList>& cells, int noteLines, QPainter& painter,
                                   int pageHeight);

    // The pages as the layout breaks them.
    std::vector<docview::View::PageBand> pages() const;

    // Draws the heading, the table and the note (its lines separated by line feeds), as laid
    // out, of the same `cells`; when the painter clips, only the rows that meet its clip.
    void drawTable(QPainter& painter, const QString& heading, const std::vector<QStringList>& cells,
                   const QString& roundingNote) const;
};

} // namespace reportview
