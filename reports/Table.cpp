/*
 * Renders the header and then each row's cells as text through Cell::text. It gives the rounding
 * note only when the flag is set, and finds the first row of a kind by a linear search.
 */
#include "reports/Table.h"

#include <algorithm>

namespace reports {

std::vector<QStringList> Table::cells() const
{
    std::vector<QStringList> result{columns};
    for (const Row& row : rows) {
        QStringList texts;
        for (const Cell& cell : row.cells)
            texts << cell.text();
        result.push_back(texts);
    }
    return result;
}

QString Table::roundingNote() const { return rounded ? records::RoundingNoteText() : QString(); }

std::size_t Table::find(RowKind kind) const
{
    return static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.kind == kind; }) - rows.begin());
}

} // namespace reports
