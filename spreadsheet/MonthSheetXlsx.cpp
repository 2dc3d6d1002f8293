#include "spreadsheet/MonthSheetXlsx.h"

#include "worktime/SheetText.h"

namespace spreadsheet {

int MonthSheetXlsx::Add(XlsxWorkbook& book, const worktime::MonthSheet& m)
{
    const int sheet = book.addSheet(m.personName.isEmpty() ? QString::number(m.ident)
                                                           : QStringLiteral("%1 %2").arg(m.ident).arg(m.personName));
    book.setBold(sheet, 0, 0, m.officeName);
    book.setBold(sheet, 1, 0, QStringLiteral("Stundenzettel ") + timesheet::MonthTitle(m.year, m.month));
    book.setBold(sheet, 2, 0, timesheet::PersonTitle(m));

    const int activities = static_cast<int>(m.activities.size());
    // Columns: Tag, Datum, Beginn, Ende, Pause, the activities, Ist, Soll, Gutschrift,
    // Differenz, Vermerk.
    const int breakColumn = 4;
    const int firstActivity = 5;
    const int worked = firstActivity + activities;
    const int target = worked + 1;
    const int credited = worked + 2;
    const int difference = worked + 3;
    const int mark = worked + 4;
    QStringList header{QStringLiteral("Tag"), QStringLiteral("Datum"), QStringLiteral("Beginn"),
                       QStringLiteral("Ende"), QStringLiteral("Pause")};
    for (const worktime::ActivityColumn& a : m.activities)
        header << timesheet::ActivityTitle(a);
    header << QStringLiteral("Ist") << QStringLiteral("Soll") << QStringLiteral("Gutschrift")
           << QStringLiteral("Differenz (Stunden)") << QStringLiteral("Vermerk");
    for (qsizetype c = 0; c < header.size(); ++c)
        book.setBold(sheet, kHeaderRow, static_cast<int>(c), header[c]);

    int row = kHeaderRow + 1;
    int note = 1;
    QStringList notes;
    std::int64_t breaks = 0;
    std::vector<std::int64_t> perActivity(static_cast<std::size_t>(activities), 0);
    for (const worktime::SheetDay& day : m.days) {
        book.set(sheet, row, 0, XlsxCell::Text(timesheet::WeekdayShort(day.date)));
        book.set(sheet, row, 1, XlsxCell::Day(day.date));
        if (day.firstStart)
            book.set(sheet, row, 2, XlsxCell::Clock(*day.firstStart));
        if (day.lastEnd)
            book.set(sheet, row, 3, XlsxCell::Clock(*day.lastEnd));
        book.set(sheet, row, breakColumn, XlsxCell::Duration(day.breakSeconds));
        breaks += day.breakSeconds;
        for (int a = 0; a < activities; ++a) {
            const auto i = static_cast<std::size_t>(a);
            const std::int64_t s = i < day.activitySeconds.size() ? day.activitySeconds[i] : 0;
            book.set(sheet, row, firstActivity + a, XlsxCell::Duration(s));
            perActivity[i] += s;
        }
        book.set(sheet, row, worked, XlsxCell::Duration(day.workedSeconds));
        book.set(sheet, row, target, XlsxCell::Duration(day.targetSeconds));
        book.set(sheet, row, credited, XlsxCell::Duration(day.creditedSeconds));
        book.set(sheet, row, difference, XlsxCell::Hours(day.differenceSeconds));
        const QString text = timesheet::MarkText(day, note);
        if (!text.isEmpty())
            book.set(sheet, row, mark, XlsxCell::Text(text));
        for (const QString& reason : day.flags)
            notes << QStringLiteral("(%1) %2: %3").arg(note++).arg(day.date.toString(QStringLiteral("dd.MM.yyyy")), reason);
        ++row;
    }
    const int first = kHeaderRow + 1;
    const int last = row - 1;
    const auto columnSum = [&](int column) {
        return last < first ? QStringLiteral("0")
                            : QStringLiteral("SUM(%1:%2)").arg(XlsxWorkbook::CellName(first, column),
                                                               XlsxWorkbook::CellName(last, column));
    };
    const int totals = row;
    book.setBold(sheet, totals, 0, QStringLiteral("Summe"));
    book.set(sheet, totals, breakColumn, XlsxCell::Duration(breaks).withFormula(columnSum(breakColumn)));
    for (int a = 0; a < activities; ++a)
        book.set(sheet, totals, firstActivity + a,
                 XlsxCell::Duration(perActivity[static_cast<std::size_t>(a)]).withFormula(columnSum(firstActivity + a)));
    book.set(sheet, totals, worked, XlsxCell::Duration(m.workedSeconds).withFormula(columnSum(worked)));
    book.set(sheet, totals, target, XlsxCell::Duration(m.targetSeconds).withFormula(columnSum(target)));
    book.set(sheet, totals, credited, XlsxCell::Duration(m.creditedSeconds).withFormula(columnSum(credited)));
    book.set(sheet, totals, difference, XlsxCell::Hours(m.differenceSeconds).withFormula(columnSum(difference)));

    book.setBold(sheet, totals + 2, 0, QStringLiteral("Saldo Vormonat"));
    book.set(sheet, totals + 2, difference, XlsxCell::Hours(m.balanceBeforeSeconds));
    book.setBold(sheet, totals + 3, 0, QStringLiteral("Saldo"));
    book.set(sheet, totals + 3, difference,
             XlsxCell::Hours(m.balanceAfterSeconds)
                 .withFormula(QStringLiteral("%1+%2").arg(XlsxWorkbook::CellName(totals + 2, difference),
                                                         XlsxWorkbook::CellName(totals, difference))));
    row = totals + 5;
    for (const QString& n : notes)
        book.set(sheet, row++, 0, XlsxCell::Text(n));
    return sheet;
}

bool MonthSheetXlsx::Write(const std::vector<worktime::MonthSheet>& sheets, const QString& path, QString* error)
{
    XlsxWorkbook book;
    for (const worktime::MonthSheet& m : sheets)
        Add(book, m);
    return book.save(path, error);
}

} // namespace spreadsheet
