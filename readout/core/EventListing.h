#pragma once
// The listing of a readout, computed from the image alone: one line per event in event
// recording, one line per day and key in daily statistics, or "Keine Daten vorhanden". The
// caller measures: font metrics for the screen and the printer, character counts for text.
// The durations and day totals keep their texts (with the blanks of their rule) and stand
// right-aligned in their column, so their digits line up in any font; the day totals begin
// a gap after the longest key text.
#include "base/TextCell.h"

#include <QSize>
#include <QStringList>

#include <ctime>
#include <optional>
#include <vector>

namespace records {
class DataImage;
}

namespace hlminid {

struct Listing {
    // In drawing order: line by line, left to right.
    std::vector<base::TextCell> cells;
    // The scroll size the listing asks for; none for "Keine Daten vorhanden", where a view
    // keeps the size it has.
    std::optional<QSize> scrollSize;
};

// `now` dates a date-corrected readout that has no read time of its own.
Listing LayoutListing(const records::DataImage& image, const base::TextMeasure& measure, std::time_t now);

// The listing as plain text lines, columns placed by character counts.
QStringList ListingLines(const records::DataImage& image, std::time_t now);

} // namespace hlminid
