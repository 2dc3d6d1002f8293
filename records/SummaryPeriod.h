#pragma once
// The periods the sums are taken over: calendar day, ISO week (Monday to Sunday, numbered
// in the year that holds its Thursday), calendar month. A period is named by its first day.
#include <QDate>
#include <QString>

#include <optional>

namespace records {

enum class SummaryPeriod { Day, Week, Month };

// The first day of the period of `kind` that holds `day`.
QDate PeriodStart(QDate day, SummaryPeriod kind);

// The period's name as a column of dates reads it: "07.12.2026", "KW 50/2026", "12.2026".
// A week is named with its ISO year, so 31.12.2026 lies in "KW 53/2026" and 01.01.2029 in
// "KW 01/2029".
QString PeriodLabel(QDate start, SummaryPeriod kind);

// The kind as the user chooses it: "Tag", "Woche", "Monat".
QString PeriodName(SummaryPeriod kind);

// "day", "week", "month"; none for any other word.
std::optional<SummaryPeriod> PeriodFromWord(const QString& word);

} // namespace records
