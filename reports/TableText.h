#pragma once
// A report's table as lines of text: aligned in columns as wide as their widest cell, in
// columns of fixed widths, or tab-separated for a spreadsheet. The rounding note, where the
// table has one, is the caller's: a line of its own below the table. A control character in a
// cell (a key's name may hold a tab or a line feed) is a blank, so that rows stay lines.
#include "reports/Table.h"

#include <QStringList>

namespace reports {

class TableText {
public:
    // The header and the rows: the first column left-aligned, every other right-aligned, two
    // blanks between columns.
    static QStringList Aligned(const Table& table);
    // The header and the rows: the first column left-aligned in `firstWidth` characters,
    // every other right-aligned in `width`.
    static QStringList Fixed(const Table& table, int firstWidth, int width);
    // The header and the rows, the cells joined by tabs.
    static QStringList TabSeparated(const Table& table);
};

} // namespace reports
