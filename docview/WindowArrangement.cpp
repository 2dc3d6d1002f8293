/*
 * Applies the rectangles that WindowGeometry works out to ChildFrame windows, reading their state
 * and moving or resizing them.
 */
#include "docview/WindowArrangement.h"

#include "docview/ChildFrame.h"
#include "docview/WindowGeometry.h"

namespace docview::WindowArrangement {

void Tile(const QList<ChildFrame*>& frames, const QRect& area)
{
    QList<ChildFrame*> tiled;
    // Restoring maximised frames first keeps one of them from covering the tiles. Minimised or
    // hidden frames are left out, so three frames with one minimised share the area in two rows.
    for (ChildFrame* frame : frames) {
        if (frame->isMaximized())
            frame->showNormal();
        if (!frame->isMinimized() && frame->isVisible())
            tiled.append(frame);
    }
    if (tiled.isEmpty())
        return;
    const std::vector<QRect> rows = WindowGeometry::TileRows(area, static_cast<int>(tiled.size()));
    for (int i = 0; i < tiled.size(); ++i)
        tiled.at(i)->setGeometry(rows[static_cast<std::size_t>(i)]);
}

void ArrangeIcons(const QList<ChildFrame*>& frames, int bottom)
{
    int x = 0;
    // Minimised frames are packed from x = 0 rightwards in list order, each at its own width, with
    // their bottom edges on `bottom`.
    for (ChildFrame* frame : frames) {
        if (!frame->isMinimized())
            continue;
        frame->move(x, bottom - frame->height());
        x += frame->width();
    }
}

void PlaceBeside(ChildFrame* frame, ChildFrame* beside, const QRect& area)
{
    if (beside->isMaximized() || beside->isMinimized())
        return;
    const WindowGeometry::CompanionPlace place =
        WindowGeometry::PlaceCompanion(area, beside->geometry(), frame->sizeHint());
    // The document's window is moved only when PlaceCompanion asks it to make room.
    if (place.beside)
        beside->setGeometry(*place.beside);
    frame->setGeometry(place.companion);
}

void Fit(ChildFrame* frame, const QSize& room)
{
    frame->resize(WindowGeometry::FitIntoRoom(frame->size(), frame->pos(), room));
}

} // namespace docview::WindowArrangement
