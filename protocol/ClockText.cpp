/*
 * Parses a terminal's clock text of the form "d.m.yyyy h:mm:ss", with optional blanks around it
 * and at least one blank between date and time. The helpers advance a shared cursor. ReadClockText
 * chains them, checks the ranges and that the day exists, and fills a ClockReading. The outcome
 * keeps its default unless the form fails only at the day check or the text is read whole.
 */
#include "protocol/ClockText.h"

#include "protocol/TerminalTime.h"

namespace hl {

namespace {

// Reads `least`..`most` decimal digits at `at` into *value and moves past them.
bool digits(std::string_view text, std::size_t* at, int least, int most, int* value)
{
    // Stops at `most` digits or at the first non-digit, e.g. "123" with most 2 gives 12 and leaves
    // the cursor on "3".
    int n = 0;
    *value = 0;
    while (n < most && *at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
        *value = *value * 10 + (text[*at] - '0');
        ++*at;
        ++n;
    }
    return n >= least;
}

bool literal(std::string_view text, std::size_t* at, char c)
{
    if (*at >= text.size() || text[*at] != c)
        return false;
    ++*at;
    return true;
}

// Moves past blanks; whether there was at least one.
bool blanks(std::string_view text, std::size_t* at)
{
    const std::size_t from = *at;
    while (*at < text.size() && (text[*at] == ' ' || text[*at] == '\t'))
        ++*at;
    return *at > from;
}

} // namespace

ClockReading ReadClockText(std::string_view text)
{
    ClockReading r;
    int hour = 0, minute = 0, second = 0;
    std::size_t at = 0;
    // Leading blanks are optional, so the result is ignored here.
    blanks(text, &at);
    // && stops at the first part that fails; the year needs exactly four digits, minutes and
    // seconds exactly two, day, month and hour one or two, e.g. "5.3.2024 7:05:09".
    const bool form = digits(text, &at, 1, 2, &r.day) && literal(text, &at, '.') &&
                      digits(text, &at, 1, 2, &r.month) && literal(text, &at, '.') &&
                      digits(text, &at, 4, 4, &r.year) && blanks(text, &at) && digits(text, &at, 1, 2, &hour) &&
                      literal(text, &at, ':') && digits(text, &at, 2, 2, &minute) && literal(text, &at, ':') &&
                      digits(text, &at, 2, 2, &second);
    // Trailing blanks are allowed; the cursor must then be at the end, so "7:05:09x" is refused.
    blanks(text, &at);
    // Day 31 passes here for every month; digits never yield a negative, so hour, minute and
    // second need only upper bounds.
    if (!form || at != text.size() || r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || hour > 23 ||
        minute > 59 || second > 59)
        return r;
    // mktime would carry 31.04. into May: such a day is refused, not moved.
    if (!DateExists(r.year, r.month, r.day)) {
        r.outcome = ClockReading::NoSuchDay;
        return r;
    }
    r.time = LocalTime(r.year, r.month, r.day, hour, minute, second);
    r.outcome = ClockReading::Read;
    return r;
}

} // namespace hl
