#pragma once
// The start of an event row as the archive stores it, "yyyy-MM-dd HH:mm:ss", read by hand:
// the sums read it for every row, and Qt's date parser costs microseconds each time.
#include <QDate>
#include <QString>

namespace archive {

struct RowStart {
    QDate day;
    int second = 0; // of the day, by the clock: 0..86399

    // False for anything but that form of a real day and time (a day total's "yyyy-MM-dd"
    // too); *start is then unchanged.
    static bool Parse(const QString& text, RowStart* start);
};

} // namespace archive
