#include "reports/TableCsv.h"

namespace reports {

namespace {

QString field(const Cell& cell)
{
    switch (cell.kind) {
    case CellKind::Duration:
    case CellKind::SignedDuration:
        return QString::number(cell.hours(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    case CellKind::Text:
        return TableCsv::Field(cell.label);
    case CellKind::Count:
    case CellKind::Empty:
        break;
    }
    return cell.text();
}

} // namespace

QString TableCsv::Field(const QString& text)
{
    // A text a spreadsheet would take for a formula ("=", "+", "-", "@", or a tab or carriage
    // return before one) is made plain text by a leading apostrophe, and quoted, as OWASP's
    // advice on CSV injection has it.
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    const bool formula = !text.isEmpty() && kFormulaStarts.contains(text.front());
    if (!formula && !text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + (formula ? QStringLiteral("'") : QString()) +
           QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QByteArray TableCsv::Lines(const Table& table)
{
    QStringList lines;
    QStringList header;
    for (const QString& column : table.columns)
        header << Field(column);
    lines << header.join(QLatin1Char(';'));
    for (const Row& row : table.rows) {
        QStringList cells;
        for (const Cell& cell : row.cells)
            cells << field(cell);
        lines << cells.join(QLatin1Char(';'));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace reports
