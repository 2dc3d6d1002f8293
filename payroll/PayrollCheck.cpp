/*
 * Collects the German findings that stop a month from going to payroll. For LODAS the office
 * numbers come first. Then each person follows in the order of first appearance in the month's
 * lines, and after them those who have only open flagged days. For each person it reports a month
 * not closed, a missing personnel number, lines without a wage type and flagged days still open.
 */
#include "payroll/PayrollCheck.h"

#include "archive/PersonLabel.h"

#include <map>

namespace payroll {

QStringList PayrollCheck::Findings(const Facts& facts)
{
    const PayrollMonth& m = facts.month;
    const QString monthText = m.month.toString(QStringLiteral("MM.yyyy"));
    // Falls back to an empty name when `names` has no entry, so the label still carries the ident
    // number.
    const auto person = [&](std::int32_t ident) {
        const auto name = facts.names.find(ident);
        return archive::PersonLabel::WithIdentNumber(name != facts.names.end() ? name->second : QString(), ident);
    };
    QStringList findings;
    if (facts.format == PayrollFormat::Lodas) {
        if (m.adviser.isEmpty())
            findings << QStringLiteral("Büro: Die Beraternummer fehlt.");
        if (m.client.isEmpty())
            findings << QStringLiteral("Büro: Die Mandantennummer fehlt.");
    }
    // Each person's lines in their order; the findings follow the persons as the file would.
    std::vector<std::int32_t> persons;
    std::map<std::int32_t, std::vector<const PayrollLine*>> lines;
    // `lines` is a map and would iterate by ident; `persons` keeps the order of the file instead.
    for (const PayrollLine& line : m.lines) {
        if (!lines.count(line.ident))
            persons.push_back(line.ident);
        lines[line.ident].push_back(&line);
    }
    for (const worktime::FlaggedDay& day : facts.open)
        if (!lines.count(day.ident)) {
            persons.push_back(day.ident);
            // operator[] adds an empty list, so a person with several open days is listed once;
            // the empty list also skips the closed and personnel-number checks, which only concern
            // persons with figures.
            lines[day.ident];
        }
    for (const std::int32_t ident : persons) {
        const std::vector<const PayrollLine*>& own = lines[ident];
        if (!own.empty() && !facts.closed.count(ident))
            findings << QStringLiteral("%1: Der Monat %2 ist nicht abgeschlossen.").arg(person(ident), monthText);
        // PayrollMonth::Make gives every line of a person the same personnel number, so the first
        // line stands for all of them.
        if (!own.empty() && own.front()->personnelNumber.isEmpty())
            findings << QStringLiteral("%1: Die Personalnummer fehlt.").arg(person(ident));
        for (const PayrollLine* line : own)
            if (line->wageType == 0)
                findings << QStringLiteral("%1: %2 hat %3 %4, aber keine Lohnart.")
                                .arg(person(ident), worktime::PayrollBuckets::Name(line->bucket), line->valueText(),
                                     line->days() ? QStringLiteral("Tage") : QStringLiteral("Stunden"));
        // Open days keep the order they have in facts.open, one finding each.
        for (const worktime::FlaggedDay& day : facts.open)
            if (day.ident == ident)
                findings << QStringLiteral("%1, %2: weder korrigiert noch bestätigt: %3")
                                .arg(person(ident), day.date.toString(QStringLiteral("dd.MM.yyyy")), day.reason);
    }
    return findings;
}

} // namespace payroll
