/*
 * Measures every character as one unit wide and renders cells into lines, ordered by rising y
 * through the map's key order.
 */
#include "base/TextLines.h"

#include <algorithm>
#include <map>

namespace base {

TextMeasure CharacterMeasure()
{
    return [](const QString& text) { return QSize(static_cast<int>(text.size()), 1); };
}

QStringList TextLines(const std::vector<TextCell>& cells)
{
    std::map<int, QString> rows;
    for (const TextCell& cell : cells) {
        QString& line = rows[cell.y];
        const qsizetype end = cell.x + cell.text.size();
        // Padded with blanks up to the cell's end first, so replace() writes at column x even past
        // the line's current end.
        if (line.size() < end)
            line = line.leftJustified(end, QLatin1Char(' '));
        line.replace(cell.x, cell.text.size(), cell.text);
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(rows.size()));
    for (auto& [y, line] : rows) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
            --end;
        line.truncate(end);
        lines.append(std::move(line));
    }
    return lines;
}

} // namespace base
