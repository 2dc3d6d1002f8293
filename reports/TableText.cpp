/*
 * All three renderings go through cellsOf, which takes Table::cells (header first) and turns
 * control characters into blanks. The layouts then differ only in padding and separators.
 */
#include "reports/TableText.h"

#include <QChar>

#include <algorithm>

namespace reports {

namespace {

// The table's cells, each control character a blank: a tab or a line feed in a key's name
// never splits a column or a line.
std::vector<QStringList> cellsOf(const Table& table)
{
    std::vector<QStringList> cells = table.cells();
    for (QStringList& row : cells)
        for (QString& cell : row)
            for (QChar& c : cell)
                if (c.category() == QChar::Other_Control)
                    c = QLatin1Char(' ');
    return cells;
}

} // namespace

QStringList TableText::Aligned(const Table& table)
{
    const std::vector<QStringList> cells = cellsOf(table);
    // One width per header column, raised to the widest cell found in the header and the rows. For
    // example, "Summe" (5) above "123:45" (6) gives a width of 6.
    std::vector<qsizetype> widths(static_cast<std::size_t>(cells.front().size()), 0);
    for (const QStringList& row : cells)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], row[c].size());
    QStringList lines;
    for (const QStringList& row : cells) {
        // The first column is padded on the right; the others are padded on the left after two
        // blanks, so figures line up at their last digit.
        QString line = row.front().leftJustified(widths.front());
        for (qsizetype c = 1; c < row.size(); ++c)
            line += QStringLiteral("  ") + row[c].rightJustified(widths[static_cast<std::size_t>(c)]);
        lines << line;
    }
    return lines;
}

QStringList TableText::Fixed(const Table& table, int firstWidth, int width)
{
    QStringList lines;
    for (const QStringList& row : cellsOf(table)) {
        // QString's justify functions do not cut by default, so a cell longer than its width makes
        // the line longer instead.
        QString line = row.first().leftJustified(firstWidth);
        for (qsizetype c = 1; c < row.size(); ++c)
            line += row[c].rightJustified(width);
        lines << line;
    }
    return lines;
}

QStringList TableText::TabSeparated(const Table& table)
{
    QStringList lines;
    for (const QStringList& row : cellsOf(table))
        lines << row.join(QLatin1Char('\t'));
    return lines;
}

} // namespace reports
