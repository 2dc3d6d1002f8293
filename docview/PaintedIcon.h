#pragma once
// A program icon drawn in code, so the program needs no image files at run time.
#include <QIcon>

#include <functional>

class QPainter;

namespace docview {

// The icon at 16, 32, 48 and 64 pixels, each drawn by `draw` on a 64 × 64 canvas (scaled,
// antialiased, transparent background).
QIcon PaintedIcon(const std::function<void(QPainter&)>& draw);

} // namespace docview
