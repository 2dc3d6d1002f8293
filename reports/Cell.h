#pragma once
// One cell of a report's table, typed: a text, a duration (exact seconds and the value shown,
// as "h:mm" or as the listing's minutes with hundredths), a signed duration (a Differenz or a
// Saldo, "h:mm" with a minus sign), a count, or nothing. Every writer renders from these: the
// text of a cell is text(), a spreadsheet takes the exact seconds, a CSV the value shown.
#include "records/SummaryColumns.h"

#include <QString>

#include <cstdint>

namespace reports {

enum class CellKind { Empty, Text, Duration, SignedDuration, Count };

struct Cell {
    CellKind kind = CellKind::Empty;
    QString label;            // Text
    std::int64_t seconds = 0; // Duration, SignedDuration: the exact seconds
    // Duration: the value shown, in whole minutes (HoursMinutes) or hundredths of a minute
    // (Minutes); SignedDuration: whole minutes; Count: the count.
    std::int64_t shown = 0;
    records::DurationStyle style = records::DurationStyle::HoursMinutes; // Duration
    bool rounded = false; // the value shown differs from the exact seconds (or sums such values)

    static Cell Text(const QString& text);
    static Cell Count(std::int64_t count);
    // `seconds` as a cell of `style` shows it: to the nearest minute, or to the nearest
    // hundredth of a minute as the listing rounds.
    static Cell DurationOf(std::int64_t seconds, records::DurationStyle style);
    // A difference or a balance of `seconds` shown as `minutes`.
    static Cell SignedDuration(std::int64_t seconds, std::int64_t minutes, bool rounded);

    // Adds the figures of `other` (a total adds the cells it totals as they read): the exact
    // seconds, the values shown, the counts; rounded if either is. An empty cell takes the
    // kind of what is added to it; a text stays as it is.
    Cell& operator+=(const Cell& other);

    // What the cell reads: the text; "h:mm" or "%4d,%02d" (minutes, hundredths) of the value
    // shown; a signed "h:mm"; the count; empty.
    QString text() const;
    // The value shown in hours (a duration's minutes, hundredths of minutes or a signed
    // duration's minutes), for a spreadsheet's decimal hours.
    double hours() const;

    bool operator==(const Cell&) const = default;
};

} // namespace reports
