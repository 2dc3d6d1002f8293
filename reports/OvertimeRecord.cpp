/*
 * Load fills a Table with the § 16 record from WorktimeEvaluation's day periods. Each person comes
 * in ascending ident order: the workdays worked beyond 8 hours and the Sundays and public holidays
 * worked, then a Summe row, and a Summe alle row closes the table. Every figure is an h:mm Cell,
 * and the sums are built with Cell::operator+=, so they add the figures as they read. Text and Csv
 * take the finished table and put Heading above it, so Load has to run first.
 */
#include "reports/OvertimeRecord.h"

#include "archive/PersonLabel.h"
#include "reports/TableCsv.h"
#include "reports/TableText.h"
#include "worktime/MonthSheet.h"
#include "worktime/Weekdays.h"
#include "worktime/WorktimeEvaluation.h"

#include <algorithm>

namespace reports {

namespace {

// The workday's time the law allows without a record (§ 3 ArbZG).
constexpr std::int64_t kWorkdaySeconds = 8 * 3600;

// Every figure reads h:mm, so DurationOf rounds each one to the nearest minute.
constexpr auto kStyle = records::DurationStyle::HoursMinutes;

} // namespace

QStringList OvertimeRecord::Header()
{
    return {QStringLiteral("Person"),      QStringLiteral("Datum"),          QStringLiteral("Tag"),
            QStringLiteral("Ist"),         QStringLiteral("über 8 Std."),    QStringLiteral("Sonn-/Feiertag"),
            QStringLiteral("Feiertag")};
}

QString OvertimeRecord::Heading(QDate from, QDate to)
{
    return QStringLiteral("Arbeitszeitnachweis nach § 16 Abs. 2 ArbZG, %1 bis %2")
        .arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy")));
}

QByteArray OvertimeRecord::Text(const Table& table, QDate from, QDate to, bool tabs)
{
    const QStringList rows = tabs ? TableText::TabSeparated(table) : TableText::Aligned(table);
    QString text = Heading(from, to) + QLatin1Char('\n') + rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // The note follows only when Load found a rounded figure in some row.
    if (table.rounded)
        text += table.roundingNote() + QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray OvertimeRecord::Csv(const Table& table, QDate from, QDate to)
{
    // The heading passes through Field as one field on its own line, ahead of the table's header
    // line.
    return TableCsv::ByteOrderMark() + TableCsv::Field(Heading(from, to)).toUtf8() + QByteArrayLiteral("\r\n") +
           TableCsv::Lines(table);
}

bool OvertimeRecord::Load(archive::Archive& archive, const worktime::TargetCalendar& calendar,
                          const std::map<std::int32_t, QString>& names, std::vector<std::int32_t> idents, QDate from,
                          QDate to, Table* table, QString* error)
{
    *table = Table{};
    table->columns = Header();
    table->labelColumns = 3;
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    // Without given idents, the evaluation supplies every person with rows in the days. Its
    // failure is returned as is, with the table holding only its columns.
    if (idents.empty() && !evaluation.idents(from, to, &idents, error))
        return false;
    // Sorting and dropping duplicates gives each person a single block of rows, in ascending ident
    // order.
    std::sort(idents.begin(), idents.end());
    idents.erase(std::unique(idents.begin(), idents.end()), idents.end());
    // The three figures of a row, summed into a person's "Summe" and into "Summe alle".
    std::vector<Cell> all(3, Cell::DurationOf(0, kStyle));
    for (const std::int32_t ident : idents) {
        std::vector<worktime::TargetPeriod> days;
        if (!evaluation.periods(ident, from, to, records::SummaryPeriod::Day, &days, error))
            return false;
        const QString person = archive::PersonLabel::Of(names, ident);
        std::vector<Cell> sum(3, Cell::DurationOf(0, kStyle));
        bool any = false;
        for (const worktime::TargetPeriod& day : days) {
            // A day with no time worked never appears, not even a Sunday or a holiday.
            if (day.workedSeconds <= 0)
                continue;
            const bool holiday = (day.marks & worktime::PublicHoliday) != 0;
            const bool restDay = holiday || day.start.dayOfWeek() == Qt::Sunday;
            // Measured on the exact seconds: 9:30 worked on a Tuesday is 34200 s, and 34200 -
            // 28800 = 5400 s beyond, shown as 1:30. On a rest day the whole time goes to
            // Sonn-/Feiertag instead, so beyond stays 0.
            const std::int64_t beyond = restDay ? 0 : std::max<std::int64_t>(0, day.workedSeconds - kWorkdaySeconds);
            // A workday of 8 hours or less needs no record.
            if (!restDay && beyond == 0)
                continue;
            // The figures are Ist, über 8 Std. and Sonn-/Feiertag. A rest day leaves the second
            // empty and a workday leaves the third empty.
            const std::vector<Cell> figures{Cell::DurationOf(day.workedSeconds, kStyle),
                                            restDay ? Cell() : Cell::DurationOf(beyond, kStyle),
                                            restDay ? Cell::DurationOf(day.workedSeconds, kStyle) : Cell()};
            for (std::size_t i = 0; i < figures.size(); ++i)
                sum[i] += figures[i];
            Row row{RowKind::Period, day.start,
                    {Cell::Text(person), Cell::Text(day.start.toString(QStringLiteral("dd.MM.yyyy"))),
                     Cell::Text(worktime::Weekdays::Of(day.start))},
                    {}};
            row.cells.insert(row.cells.end(), figures.begin(), figures.end());
            // Only a public holiday gives its name; a plain Sunday leaves Feiertag empty.
            row.cells.push_back(holiday ? Cell::Text(day.holidayName) : Cell());
            table->rows.push_back(std::move(row));
            any = true;
        }
        // A person without a recorded day gets no Summe row and adds nothing to Summe alle.
        if (!any)
            continue;
        Row total{RowKind::Sum, QDate(), {Cell::Text(person), Cell::Text(QStringLiteral("Summe")), Cell()}, {}};
        total.cells.insert(total.cells.end(), sum.begin(), sum.end());
        total.cells.push_back(Cell());
        table->rows.push_back(std::move(total));
        // Summe alle adds each person's sums as they read.
        for (std::size_t i = 0; i < sum.size(); ++i)
            all[i] += sum[i];
    }
    // This row is always appended. With no rows at all it reads 0:00 in each figure, since all
    // starts as zero durations.
    Row total{RowKind::AllSum, QDate(), {Cell(), Cell::Text(QStringLiteral("Summe alle")), Cell()}, {}};
    total.cells.insert(total.cells.end(), all.begin(), all.end());
    total.cells.push_back(Cell());
    table->rows.push_back(std::move(total));
    // Summe alle has taken in every figure through operator+=, which keeps the rounded flag, so
    // any rounded figure anywhere marks the table.
    table->rounded = std::any_of(all.begin(), all.end(), [](const Cell& c) { return c.rounded; });
    return true;
}

} // namespace reports
