#pragma once
// Moving document windows as the window commands and new windows ask: the arithmetic is in
// WindowGeometry, this applies it to the windows.
#include <QList>
#include <QRect>

namespace docview {
class ChildFrame;
}

namespace docview::WindowArrangement {

// "Nebeneinander": full width, one below the other, in the order given, each view keeping
// its whole width. A maximised window is shown normal first; minimised windows stay where
// they lie.
void Tile(const QList<ChildFrame*>& frames, const QRect& area);

// "Symbole anordnen": the minimised windows side by side along the area's `bottom`.
void ArrangeIcons(const QList<ChildFrame*>& frames, int bottom);

// The companion `frame` beside the document's window `beside` (see PlaceCompanion); nothing
// moves when `beside` is maximised or minimised.
void PlaceBeside(ChildFrame* frame, ChildFrame* beside, const QRect& area);

// A document window as large as its view asks for, but within the visible window area of
// size `room` from where it stands: what does not fit is reached with the view's own scroll
// bars, not by scrolling the area past a window whose lower part lies hidden.
void Fit(ChildFrame* frame, const QSize& room);

} // namespace docview::WindowArrangement
