#pragma once
#include <QString>

namespace hlmini {

// One text of the setup report at its place: top-left corner (x, y) in the measure's units,
// and the report row (0..8) it belongs to. Trailing blanks are part of the text.
struct ReportCell {
    QString text;
    int x = 0;
    int y = 0;
    int row = 0;
};

} // namespace hlmini
