// Where document windows go: a companion beside its document's window, a window fitted into
// the area from where it stands, windows tiled one below the other.
#include "docview/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

using docview::WindowGeometry::CompanionPlace;

// Each case gives the expected companion rectangle and, in `beside`, the document window's new
// rectangle, or std::nullopt when it stays as it is. In the first case the companion starts at the
// document window's right edge (x 500) and takes the rest of the 1200-wide area (width 700).
TEST(WindowGeometry, ACompanionGoesBesideItsDocumentsWindowWhichStaysInSight)
{
    // The second case shows the upward move: the document window's top 300 plus the wished 600
    // would end at 900, past the area's 800, so the companion starts at 200.
    const struct Case {
        const char* what;
        QRect area;
        QRect beside;
        QSize wished;
        CompanionPlace expected;
    } cases[] = {
        {"room at the right: the companion takes it, as high as it wishes",
         QRect(0, 0, 1200, 800), QRect(0, 0, 500, 400), QSize(500, 600), {QRect(500, 0, 700, 600), std::nullopt}},
        {"a low document window: the companion moves up to keep its wished height in the area",
         QRect(0, 0, 1200, 800), QRect(0, 300, 500, 200), QSize(400, 600), {QRect(500, 200, 700, 600), std::nullopt}},
        {"a tall document window: the companion is as high as it",
         QRect(0, 0, 1200, 800), QRect(0, 0, 500, 700), QSize(400, 300), {QRect(500, 0, 700, 700), std::nullopt}},
        {"too little room at the right: the document window is narrowed, both full height",
         QRect(0, 0, 1000, 700), QRect(0, 0, 800, 600), QSize(500, 400),
         {QRect(500, 0, 500, 700), QRect(0, 0, 500, 700)}},
        {"a companion wider than the area: the document window keeps its usable width",
         QRect(0, 0, 800, 600), QRect(0, 0, 300, 200), QSize(2000, 2000),
         {QRect(240, 0, 560, 600), QRect(0, 0, 240, 600)}},
        {"an area too narrow for two side by side: the document window on top, the companion below",
         QRect(0, 0, 600, 700), QRect(0, 0, 500, 600), QSize(500, 300),
         {QRect(0, 175, 600, 525), QRect(0, 0, 600, 175)}},
        {"one below the other, a tall companion: the document window keeps a quarter of the height",
         QRect(0, 0, 600, 300), QRect(0, 0, 500, 300), QSize(500, 600),
         {QRect(0, 75, 600, 225), QRect(0, 0, 600, 75)}},
        {"one below the other, a short companion: the document window gets no more than half a usable height",
         QRect(0, 0, 600, 400), QRect(0, 0, 500, 400), QSize(500, 100),
         {QRect(0, 120, 600, 280), QRect(0, 0, 600, 120)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Besides the exact rectangles, every placement must lie inside the area, whatever the
        // wished size.
        const CompanionPlace place = docview::WindowGeometry::PlaceCompanion(c.area, c.beside, c.wished);
        EXPECT_EQ(place.companion, c.expected.companion);
        EXPECT_EQ(place.beside, c.expected.beside);
        EXPECT_TRUE(c.area.contains(place.companion));
    }
}

// A window is cut only where it would pass the area's far edges. For example, 900x700 at (100, 50)
// in 800x600 becomes 800-100 by 600-50, which is 700x550.
TEST(WindowGeometry, AWindowIsFittedIntoTheAreaFromWhereItStands)
{
    // The two corner cases differ only in size. Both would leave 50x50 at (750, 550), but the
    // large window stops at 160x120, while the small one keeps its own 100x80, so the floor never
    // enlarges a window.
    const struct Case {
        const char* what;
        QSize size;
        QPoint position;
        QSize room;
        QSize expected;
    } cases[] = {
        {"fits: keeps its size", QSize(300, 200), QPoint(10, 10), QSize(800, 600), QSize(300, 200)},
        {"too large: cut at the area's edges", QSize(900, 700), QPoint(100, 50), QSize(800, 600), QSize(700, 550)},
        {"too wide only", QSize(900, 100), QPoint(0, 0), QSize(800, 600), QSize(800, 100)},
        {"near the corner: never below a usable size", QSize(500, 500), QPoint(750, 550), QSize(800, 600),
         QSize(160, 120)},
        {"small and near the corner: keeps its size", QSize(100, 80), QPoint(750, 550), QSize(800, 600),
         QSize(100, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(docview::WindowGeometry::FitIntoRoom(c.size, c.position, c.room), c.expected);
    }
}

// The expected heights match cuts at height*i/count rounded down. 601 over 3 gives 200, 400 and
// 601, so the rows are 200, 200 and 201. 10 over 4 gives 2, 5, 7 and 10, so the rows are 2, 3, 2
// and 3. A count of 0 gives no rows.
TEST(WindowGeometry, TiledRowsShareTheAreasHeightToThePixel)
{
    const struct Case {
        QRect area;
        int count;
        std::vector<QRect> expected;
    } cases[] = {
        {QRect(0, 0, 800, 600), 1, {QRect(0, 0, 800, 600)}},
        {QRect(0, 0, 800, 601), 3, {QRect(0, 0, 800, 200), QRect(0, 200, 800, 200), QRect(0, 400, 800, 201)}},
        {QRect(10, 20, 100, 10), 4,
         {QRect(10, 20, 100, 2), QRect(10, 22, 100, 3), QRect(10, 25, 100, 2), QRect(10, 27, 100, 3)}},
        {QRect(0, 0, 800, 600), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(docview::WindowGeometry::TileRows(c.area, c.count), c.expected);
    }
}

} // namespace
