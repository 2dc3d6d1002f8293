#pragma once
// The listing of a readout laid out with one device's font metrics, grouped into lines: what
// the view draws (only the lines that meet the area to paint), the scroll size it asks for
// and the pages it prints on.
#include "base/TextCell.h"
#include "docview/View.h"

#include <QSize>

#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace records {
class DataImage;
}

namespace hlminid {

class MeasuredListing {
public:
    // One line: the band [top, bottom) of the content and its cells.
    struct Line {
        int top = 0;
        int bottom = 0;
        std::size_t firstCell = 0;
        std::size_t endCell = 0;
    };

    // `now` as for LayoutListing.
    MeasuredListing(const records::DataImage& image, const base::TextMeasure& measure, std::time_t now);

    const std::vector<base::TextCell>& cells() const { return cells_; }
    const std::vector<Line>& lines() const { return lines_; }

    // As wide as the widest line, as high as the listing asks; none for "Keine Daten
    // vorhanden", where the view keeps the size it has.
    std::optional<QSize> scrollSize() const { return scrollSize_; }

    // The lines [first, end) that meet the band [top, bottom).
    std::pair<std::size_t, std::size_t> linesMeeting(int top, int bottom) const;

    // Pages of at most `pageHeight`: every line on exactly one page, in order, as many whole
    // lines on a page as fit. A block of lines (the lines of one day, set apart from the next
    // by a gap) that fits on a page is not split: it starts a new page when it does not fit
    // on the current one. A block longer than a page fills pages line by line, and a line
    // higher than a page gets one to itself.
    std::vector<docview::View::PageBand> pages(int pageHeight) const;

private:
    std::vector<base::TextCell> cells_;
    std::vector<Line> lines_;
    std::optional<QSize> scrollSize_;
};

} // namespace hlminid
