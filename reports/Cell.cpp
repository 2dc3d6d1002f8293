/*
 * A Cell is one table cell: its kind, the exact seconds, the units it shows and whether showing
 * them rounded. Every duration factory computes the shown units once. operator+= adds both seconds
 * and shown units, so a sums cell reads as the sum of the cells added into it. text() and hours()
 * work from the shown units.
 */
#include "reports/Cell.h"

#include "records/HoursMinutes.h"
#include "worktime/Hours.h"

#include <cstdio>

namespace reports {

Cell Cell::Text(const QString& text)
{
    Cell cell;
    cell.kind = CellKind::Text;
    cell.label = text;
    return cell;
}

Cell Cell::Count(std::int64_t count)
{
    Cell cell;
    cell.kind = CellKind::Count;
    cell.shown = count;
    return cell;
}

Cell Cell::DurationOf(std::int64_t seconds, records::DurationStyle style)
{
    Cell cell;
    cell.kind = CellKind::Duration;
    cell.seconds = seconds;
    cell.style = style;
    // A minute is 60 s; a hundredth of a minute 3/5 s, its hundredths rounded as the
    // listing rounds them.
    if (style == records::DurationStyle::HoursMinutes) {
        cell.shown = (seconds + 30) / 60;
        // For example, 100 s in the Minutes style shows 167 hundredths, and since 167 * 3 = 501 is
        // not 100 * 5 = 500, the cell is marked rounded.
        cell.rounded = cell.shown * 60 != seconds;
    } else {
        cell.shown = seconds / 60 * 100 + ((seconds % 60) * 100 + 30) / 60;
        cell.rounded = cell.shown * 3 != seconds * 5;
    }
    return cell;
}

// The caller supplies the shown minutes and the rounded flag. Nothing is derived here from the
// seconds.
Cell Cell::SignedDuration(std::int64_t seconds, std::int64_t minutes, bool rounded)
{
    Cell cell;
    cell.kind = CellKind::SignedDuration;
    cell.seconds = seconds;
    cell.shown = minutes;
    cell.rounded = rounded;
    return cell;
}

Cell& Cell::operator+=(const Cell& other)
{
    // Text cells never change, and Empty or Text cells add nothing. An Empty cell takes the kind
    // and style of the first cell added to it, then adds as usual.
    if (kind == CellKind::Text || other.kind == CellKind::Empty || other.kind == CellKind::Text)
        return *this;
    if (kind == CellKind::Empty) {
        kind = other.kind;
        style = other.style;
    }
    seconds += other.seconds;
    shown += other.shown;
    rounded = rounded || other.rounded;
    return *this;
}

QString Cell::text() const
{
    switch (kind) {
    case CellKind::Empty:
        return QString();
    case CellKind::Text:
        return label;
    case CellKind::Count:
        return QString::number(shown);
    case CellKind::SignedDuration:
        return worktime::Hours::Text(shown * 60);
    case CellKind::Duration:
        break;
    }
    if (style == records::DurationStyle::HoursMinutes)
        return records::MinutesAsHoursMinutes(static_cast<std::uint64_t>(shown));
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%4lld,%02lld", static_cast<long long>(shown / 100),
                                static_cast<long long>(shown % 100));
    return QString::fromLatin1(text, n);
}

// The Minutes style shows hundredths of a minute, so 167 gives 167 / 100 / 60 ≈ 0.0278 hours.
// Otherwise shown counts minutes, so 90 gives 5400 / 3600 = 1.5 hours.
double Cell::hours() const
{
    if (kind == CellKind::Duration && style == records::DurationStyle::Minutes)
        return static_cast<double>(shown) / 100.0 / 60.0;
    return static_cast<double>(shown * 60) / 3600.0;
}

} // namespace reports
