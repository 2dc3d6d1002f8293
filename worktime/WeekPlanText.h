#pragma once
// A weekly plan as a line of text, the way hlctl takes and shows it: "Mo-Do=8:00 Fr=6:00".
// Parts are separated by blanks or commas; each names a weekday ("Mo") or a range of them
// ("Mo-Do"; one that wraps the week, "So-Do", goes on from Sunday to Monday), then "=" and
// the target as H:MM or H (0:00 to 24:00). A day not named owes nothing; no day may be named
// twice.
#include <QString>

#include <array>
#include <cstdint>

namespace worktime {

class WeekPlanText {
public:
    using Week = std::array<std::int64_t, 7>; // seconds owed, Monday first

    // The seconds of each weekday `text` names; false with *error (German, naming the part
    // that is wrong) for anything else, *seconds then undefined.
    static bool Parse(const QString& text, Week* seconds, QString* error);
    // The plan as Parse reads it, runs of days with the same target joined and days owing
    // nothing left out: "Mo-Do=8:00 Fr=6:00"; "keine" when no day owes anything.
    static QString Text(const Week& seconds);
};

} // namespace worktime
