#pragma once
// Turning a measured layout into plain text lines, for output on a terminal or into a file.
#include "base/TextCell.h"

#include <QStringList>

#include <vector>

namespace base {

// Every character one unit wide, every text one unit high.
TextMeasure CharacterMeasure();

// The cells of a layout made with CharacterMeasure() as lines: one line per distinct y, in
// rising order, each cell written at its column over what is already there (as drawing
// would), trailing blanks removed. Vertical gaps between rows do not become empty lines.
QStringList TextLines(const std::vector<TextCell>& cells);

} // namespace base
