#include "spreadsheet/MonthSheetXlsx.h"

#include "archive/PersonLabel.h"
#include "worktime/PayrollBuckets.h"
#include "worktime/SheetText.h"
#include "worktime/ShownFigures.h"
#include "worktime/Weekdays.h"

namespace spreadsheet {

int MonthSheetXlsx::Add(XlsxWorkbook& book, const worktime::MonthSheet& m)
{
    const int sheet = book.addSheet(archive::PersonLabel::SheetName(m.personName, m.ident));
    book.setBold(sheet, 0, 0, m.officeName);
    book.setBold(sheet, 1, 0, QStringLiteral("Stundenzettel ") + worktime::MonthTitle(m.year, m.month));
    book.setBold(sheet, 2, 0, archive::PersonLabel::WithIdentNumber(m.personName, m.ident));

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
        header << worktime::ActivityTitle(a);
    header << QStringLiteral("Ist") << QStringLiteral("Soll") << QStringLiteral("Gutschrift")
           << QStringLiteral("Differenz") << QStringLiteral("Vermerk");
    for (qsizetype c = 0; c < header.size(); ++c)
        book.setBold(sheet, kHeaderRow, static_cast<int>(c), header[c]);

    // The figures as ShownFigures shows them: the file sums what it shows, to the minute.
    const worktime::ShownMonth shown = worktime::ShownFigures::OfMonth(m);
    const auto duration = [](std::int64_t minutes) { return XlsxCell::Duration(minutes * 60); };
    const auto signedDuration = [](std::int64_t minutes) { return XlsxCell::SignedDuration(minutes * 60); };
    int row = kHeaderRow + 1;
    int note = 1;
    QStringList notes;
    for (std::size_t d = 0; d < m.days.size(); ++d) {
        const worktime::SheetDay& day = m.days[d];
        const worktime::ShownDay& figures = shown.days[d];
        book.set(sheet, row, 0, XlsxCell::Text(worktime::Weekdays::Of(day.date)));
        book.set(sheet, row, 1, XlsxCell::Day(day.date));
        if (day.firstStart)
            book.set(sheet, row, 2, XlsxCell::Clock(*day.firstStart));
        if (day.lastEnd)
            book.set(sheet, row, 3, XlsxCell::Clock(*day.lastEnd));
        book.set(sheet, row, breakColumn, duration(figures.breaks));
        for (int a = 0; a < activities; ++a)
            book.set(sheet, row, firstActivity + a, duration(figures.activities[static_cast<std::size_t>(a)]));
        book.set(sheet, row, worked, duration(figures.amounts.worked));
        book.set(sheet, row, target, duration(figures.amounts.target));
        book.set(sheet, row, credited, duration(figures.amounts.credited));
        book.set(sheet, row, difference, signedDuration(figures.amounts.difference));
        const QString text = worktime::MarkText(day, note);
        if (!text.isEmpty())
            book.set(sheet, row, mark, XlsxCell::Text(text));
        for (const QString& reason : day.flags + day.corrections)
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
    const worktime::ShownAmounts& sum = shown.sum.amounts;
    book.setBold(sheet, totals, 0, QStringLiteral("Summe"));
    book.set(sheet, totals, breakColumn, duration(shown.sum.breaks).withFormula(columnSum(breakColumn)));
    for (int a = 0; a < activities; ++a)
        book.set(sheet, totals, firstActivity + a,
                 duration(shown.sum.activities[static_cast<std::size_t>(a)]).withFormula(columnSum(firstActivity + a)));
    book.set(sheet, totals, worked, duration(sum.worked).withFormula(columnSum(worked)));
    book.set(sheet, totals, target, duration(sum.target).withFormula(columnSum(target)));
    book.set(sheet, totals, credited, duration(sum.credited).withFormula(columnSum(credited)));
    book.set(sheet, totals, difference, signedDuration(sum.difference).withFormula(columnSum(difference)));

    // Saldo Vormonat, what was paid out (when anything was: a negative figure, so that the
    // lines add up) and the Saldo, its formula adding them.
    book.setBold(sheet, totals + 2, 0, QStringLiteral("Saldo Vormonat"));
    book.set(sheet, totals + 2, difference, signedDuration(shown.balanceBefore));
    QString balance = QStringLiteral("%1+%2").arg(XlsxWorkbook::CellName(totals + 2, difference),
                                                  XlsxWorkbook::CellName(totals, difference));
    int balanceRow = totals + 3;
    if (shown.payout != 0) {
        book.setBold(sheet, balanceRow, 0, QStringLiteral("Ausgezahlt"));
        book.set(sheet, balanceRow, difference, signedDuration(-shown.payout));
        balance += QStringLiteral("+") + XlsxWorkbook::CellName(balanceRow, difference);
        ++balanceRow;
    }
    book.setBold(sheet, balanceRow, 0, QStringLiteral("Saldo"));
    book.set(sheet, balanceRow, difference, signedDuration(shown.balanceAfter).withFormula(balance));
    row = balanceRow + 2;
    if (shown.rounded)
        book.set(sheet, row++, 0, XlsxCell::Text(worktime::ShownFigures::RoundingNote()));
    // The month as payroll pays it ("Lohnarten"), as the PDF shows it: each bucket with a
    // value, its hours a duration (its days a count) in the balance's column; an empty row
    // above and below.
    if (!m.buckets.empty()) {
        if (shown.rounded)
            ++row;
        book.setBold(sheet, row++, 0, QStringLiteral("Lohnarten"));
        for (const worktime::PayrollBucket bucket : worktime::PayrollBuckets::All()) {
            const auto value = m.buckets.find(bucket);
            if (value == m.buckets.end())
                continue;
            const std::int64_t shownValue = worktime::PayrollBuckets::Shown(bucket, value->second);
            book.set(sheet, row, 0, XlsxCell::Text(worktime::PayrollBuckets::Name(bucket)));
            book.set(sheet, row++, difference,
                     worktime::PayrollBuckets::CountsDays(bucket) ? XlsxCell::Number(static_cast<double>(shownValue))
                                                                  : duration(shownValue));
        }
        ++row;
    }
    for (const QString& n : notes)
        book.set(sheet, row++, 0, XlsxCell::Text(n));
    // The signatures below two empty rows to sign in: for each side a line for the date and
    // one for the signature, what each is for below it, across half of the table's columns.
    row += 2;
    const int half = (mark + 1) / 2;
    for (const auto& [left, who] : {std::pair{0, QStringLiteral("Mitarbeiter")}, std::pair{half, QStringLiteral("Vorgesetzter")}}) {
        const int right = left == 0 ? half - 1 : mark;
        book.setRuled(sheet, row, left, QStringLiteral("Datum"));
        book.setRuled(sheet, row, left + 1, QString());
        book.setRuled(sheet, row, left + 3, who);
        for (int column = left + 4; column <= right; ++column)
            book.setRuled(sheet, row, column, QString());
    }
    // Printed as the PDF is: across the page and as wide as it, the column titles on every
    // page, each page's foot naming the sheet and counting its pages.
    XlsxWorkbook::PrintSetup print;
    print.landscape = true;
    print.fitToWidth = true;
    print.repeatFrom = kHeaderRow;
    print.repeatTo = kHeaderRow;
    print.footer = QStringLiteral("Stundenzettel %1, %2")
                       .arg(archive::PersonLabel::WithIdentNumber(m.personName, m.ident), worktime::MonthTitle(m.year, m.month));
    print.pageNumber = QStringLiteral("Seite %1 von %2");
    book.setPrint(sheet, print);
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
