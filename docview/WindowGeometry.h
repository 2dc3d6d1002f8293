#pragma once
// Where the document windows go in the main window's area: plain arithmetic over rectangles
// in the area's coordinates, so that each rule can be checked without a window.
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace docview::WindowGeometry {

// A companion window beside a document's window: where the companion goes and, when the
// document's window must make room, where that goes.
struct CompanionPlace {
    QRect companion;
    std::optional<QRect> beside;
    bool operator==(const CompanionPlace&) const = default;
};

// The document's window (`beside`) stays in sight, whatever the area's size. The companion
// goes right of it where the rest of the area takes the companion's `wished` size. Else
// the two share the area's width: the document's window at the left, narrowed as far as it
// stays usable, the companion right of it over the full height. Where even that leaves the
// companion too narrow, the document's window goes on top and the companion below it, both
// over the full width. `area` has its top left at (0, 0).
CompanionPlace PlaceCompanion(const QRect& area, const QRect& beside, const QSize& wished);

// A window of `size` at `position` within an area of `room`: as large as it asks for, but
// within the area from where it stands, and never smaller than a usable minimum.
QSize FitIntoRoom(const QSize& size, const QPoint& position, const QSize& room);

// `count` windows full width, one below the other, sharing `area`'s height to the pixel.
std::vector<QRect> TileRows(const QRect& area, int count);

} // namespace docview::WindowGeometry
