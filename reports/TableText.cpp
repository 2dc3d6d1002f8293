#include "reports/TableText.h"

#include <algorithm>

namespace reports {

QStringList TableText::Aligned(const Table& table)
{
    const std::vector<QStringList> cells = table.cells();
    std::vector<qsizetype> widths(static_cast<std::size_t>(cells.front().size()), 0);
    for (const QStringList& row : cells)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], row[c].size());
    QStringList lines;
    for (const QStringList& row : cells) {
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
    for (const QStringList& row : table.cells()) {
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
    for (const QStringList& row : table.cells())
        lines << row.join(QLatin1Char('\t'));
    return lines;
}

} // namespace reports
