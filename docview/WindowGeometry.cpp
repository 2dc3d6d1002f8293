/*
 * Pure rectangle arithmetic for window placement, with no window involved.
 */
#include "docview/WindowGeometry.h"

#include <algorithm>

namespace docview::WindowGeometry {

namespace {

constexpr int kUsable = 240;         // the least width or height a window stays usable at
constexpr int kCompanionWidth = 400; // the least width a companion is placed beside at
const QSize kFitMinimum(160, 120);   // the least size a window is fitted down to

} // namespace

CompanionPlace PlaceCompanion(const QRect& area, const QRect& beside, const QSize& wanted)
{
    const QSize wished = wanted.boundedTo(area.size());
    const int right = beside.right() + 1;
    // Example: area width 1200 and beside.right() 599 leave 600 units; a wished width of 500 fits,
    // so the companion spans x 600 to 1199.
    if (area.width() - right >= wished.width()) {
        const int y = std::clamp(beside.y(), 0, std::max(0, area.height() - wished.height()));
        const int height = std::max(wished.height(), std::min(beside.height(), area.height() - y));
        return {QRect(right, y, area.width() - right, height), std::nullopt};
    }
    // Example: area width 800 and wished width 500 give min(500, 560) = 500, at least 400, so the
    // document keeps x 0 to 299.
    const int width = std::min(wished.width(), area.width() - kUsable);
    if (width >= kCompanionWidth)
        return {QRect(area.width() - width, 0, width, area.height()), QRect(0, 0, area.width() - width, area.height())};
    // The top is kept between a quarter of the height and max(quarter, 120).
    const int top =
        std::clamp(area.height() - wished.height(), area.height() / 4, std::max(area.height() / 4, kUsable / 2));
    return {QRect(0, top, area.width(), area.height() - top), QRect(0, 0, area.width(), top)};
}

QSize FitIntoRoom(const QSize& size, const QPoint& position, const QSize& room)
{
    const QSize left = room - QSize(position.x(), position.y());
    // Example: room 800×600 at (700, 500) leaves 100×100, raised to 160×120, so a 400×300 window
    // becomes 160×120.
    return size.boundedTo(left.expandedTo(kFitMinimum));
}

std::vector<QRect> TileRows(const QRect& area, int count)
{
    std::vector<QRect> rows;
    int top = area.top();
    for (int i = 0; i < count; ++i) {
        // The 64-bit product avoids overflow, and the last bottom lands exactly on the area's
        // bottom: height 100 in 3 rows gives 33, 33 and 34.
        const int bottom = area.top() + static_cast<int>(static_cast<long long>(area.height()) * (i + 1) / count);
        rows.emplace_back(area.left(), top, area.width(), bottom - top);
        top = bottom;
    }
    return rows;
}

} // namespace docview::WindowGeometry
