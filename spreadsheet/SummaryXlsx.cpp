#include "spreadsheet/SummaryXlsx.h"

namespace spreadsheet {

int SummaryXlsx::Add(XlsxWorkbook& book, const QString& sheetName, const QString& title,
                     const records::TimeSummary& summary, const std::vector<records::KeyColumn>& keys,
                     records::StateColumns states)
{
    const int sheet = book.addSheet(sheetName);
    book.setBold(sheet, 0, 0, title);
    // The header as the table on screen names its columns, the decimal hours after "Summe".
    const QStringList names = records::SummaryTable(records::TimeSummary(), keys, records::DurationStyle::HoursMinutes,
                                                    states).cells().front();
    const int keyCount = static_cast<int>(keys.size());
    const int sumColumn = 1 + keyCount;
    const int hoursColumn = sumColumn + 1;
    const int firstState = hoursColumn + 1;
    const bool withStates = states == records::StateColumns::Shown;
    const records::SummaryPeriod kind = summary.kind();
    int column = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i];
        if (i == 0 && kind == records::SummaryPeriod::Week)
            name = QStringLiteral("Woche ab");
        if (i == 0 && kind == records::SummaryPeriod::Month)
            name = QStringLiteral("Monat");
        book.setBold(sheet, kHeaderRow, column++, name);
        if (i == sumColumn)
            book.setBold(sheet, kHeaderRow, column++, QStringLiteral("Summe (Stunden)"));
    }
    const auto cell = [](int row, int col) { return XlsxWorkbook::CellName(row, col); };
    const auto period = [&](QDate start) {
        return kind == records::SummaryPeriod::Month ? XlsxCell::MonthOf(start) : XlsxCell::Day(start);
    };
    const auto sumSeconds = [&](const records::SummaryRow& r) {
        std::int64_t total = 0;
        for (const records::KeyColumn& key : keys)
            total += static_cast<std::int64_t>(r.keySeconds[static_cast<std::size_t>(key.code - 1)]);
        return total;
    };
    // One row of numbers; `formulas` gives each total as a formula over `first`..`last` rows.
    const auto putRow = [&](int row, const records::SummaryRow& r, bool total, int first, int last) {
        const auto columnSum = [&](int col) {
            return QStringLiteral("SUM(%1:%2)").arg(cell(first, col), cell(last, col));
        };
        for (int k = 0; k < keyCount; ++k) {
            const auto seconds =
                static_cast<std::int64_t>(r.keySeconds[static_cast<std::size_t>(keys[static_cast<std::size_t>(k)].code - 1)]);
            const XlsxCell value = XlsxCell::Duration(seconds);
            book.set(sheet, row, 1 + k, total ? value.withFormula(columnSum(1 + k)) : value);
        }
        const std::int64_t seconds = sumSeconds(r);
        const QString rowSum = keyCount == 0 ? QStringLiteral("0")
                                             : QStringLiteral("SUM(%1:%2)").arg(cell(row, 1), cell(row, keyCount));
        book.set(sheet, row, sumColumn, XlsxCell::Duration(seconds).withFormula(total ? columnSum(sumColumn) : rowSum));
        book.set(sheet, row, hoursColumn,
                 XlsxCell::Hours(seconds).withFormula(QStringLiteral("%1*24").arg(cell(row, sumColumn))));
        if (withStates)
            for (int s = 0; s < records::kSummaryStates; ++s) {
                const XlsxCell count = XlsxCell::Number(r.stateCounts[static_cast<std::size_t>(s)]);
                book.set(sheet, row, firstState + s, total ? count.withFormula(columnSum(firstState + s)) : count);
            }
    };
    int row = kHeaderRow + 1;
    for (const records::SummaryRow& r : summary.rows()) {
        book.set(sheet, row, 0, period(r.start));
        putRow(row, r, false, 0, 0);
        ++row;
    }
    const int first = kHeaderRow + 1;
    const int last = row - 1;
    book.setBold(sheet, row, 0, QStringLiteral("Summe"));
    if (last >= first)
        putRow(row, summary.totals(), true, first, last);
    else
        putRow(row, records::SummaryRow{}, false, 0, 0);
    return sheet;
}

} // namespace spreadsheet
