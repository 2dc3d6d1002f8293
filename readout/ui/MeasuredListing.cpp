#include "readout/ui/MeasuredListing.h"

#include "readout/core/EventListing.h"

#include <QHash>

#include <algorithm>

namespace hlminid {

MeasuredListing::MeasuredListing(const records::DataImage& image, const base::TextMeasure& measure, std::time_t now)
{
    Listing listing = LayoutListing(image, measure, now);
    cells_ = std::move(listing.cells);

    // The cells come line by line; a line is the run of cells on one top. Most texts recur
    // (ident, keys, names, blanks), so each is measured once.
    QHash<QString, QSize> sizes;
    int right = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const base::TextCell& cell = cells_[i];
        auto known = sizes.constFind(cell.text);
        if (known == sizes.constEnd())
            known = sizes.insert(cell.text, measure(cell.text));
        const QSize size = *known;
        right = std::max(right, cell.x + size.width());
        if (lines_.empty() || lines_.back().top != cell.y)
            lines_.push_back({cell.y, cell.y, i, i});
        Line& line = lines_.back();
        line.bottom = std::max(line.bottom, cell.y + size.height());
        line.endCell = i + 1;
    }
    if (listing.scrollSize)
        scrollSize_ = QSize(right, listing.scrollSize->height());
}

std::pair<std::size_t, std::size_t> MeasuredListing::linesMeeting(int top, int bottom) const
{
    // Lines are in order from the top and do not overlap.
    const auto first = std::partition_point(lines_.begin(), lines_.end(), [top](const Line& l) { return l.bottom <= top; });
    const auto end = std::partition_point(first, lines_.end(), [bottom](const Line& l) { return l.top < bottom; });
    return {static_cast<std::size_t>(first - lines_.begin()), static_cast<std::size_t>(end - lines_.begin())};
}

std::vector<docview::View::PageBand> MeasuredListing::pages(int pageHeight) const
{
    std::vector<docview::View::PageBand> pages;
    std::size_t i = 0;
    while (i < lines_.size()) {
        // A block ends where the next line does not follow directly.
        std::size_t blockEnd = i + 1;
        while (blockEnd < lines_.size() && lines_[blockEnd].top <= lines_[blockEnd - 1].bottom)
            ++blockEnd;
        const int blockHeight = lines_[blockEnd - 1].bottom - lines_[i].top;
        const bool pageOpen = !pages.empty() && pages.back().bottom > pages.back().top;
        if (pageOpen && blockHeight <= pageHeight && lines_[blockEnd - 1].bottom - pages.back().top > pageHeight)
            pages.push_back({lines_[i].top, lines_[i].top});
        for (; i < blockEnd; ++i) {
            const Line& line = lines_[i];
            if (pages.empty() || (pages.back().bottom > pages.back().top && line.bottom - pages.back().top > pageHeight))
                pages.push_back({line.top, line.top});
            pages.back().bottom = line.bottom;
        }
    }
    return pages;
}

} // namespace hlminid
