#pragma once
// One cell of a spreadsheet as its reader should see it: the value with its type, so that a
// number stays a number, a date a date and a duration a time that sums.
#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>

namespace spreadsheet {

struct XlsxCell {
    enum class Kind {
        Empty,
        Text,
        Number,    // a plain number ("0")
        Date,      // a real date, shown "dd.mm.yyyy"
        Month,     // a real date (the month's first day), shown "mm.yyyy"
        TimeOfDay, // a clock time, shown "hh:mm"
        Duration,  // seconds as a time of "[h]:mm", so that sums go past 24 hours
        Hours,     // seconds as decimal hours with two places, signed ("0.00")
        SignedDuration, // seconds as a time of "+[h]:mm", "-[h]:mm" or "0:00", as payroll
                        // writes a difference or a balance; a sum of them still sums
    };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;       // Number
    QDate date;              // Date, Month
    QTime time;              // TimeOfDay
    std::int64_t seconds = 0; // Duration, Hours, SignedDuration
    // When set, the cell is this formula ("SUM(B2:B9)", without "="); the value above is its
    // result as stored for readers that do not calculate.
    QString formula;

    static XlsxCell Text(const QString& t) { return {Kind::Text, t, 0, {}, {}, 0, {}}; }
    static XlsxCell Number(double n) { return {Kind::Number, {}, n, {}, {}, 0, {}}; }
    static XlsxCell Day(QDate d) { return {Kind::Date, {}, 0, d, {}, 0, {}}; }
    static XlsxCell MonthOf(QDate d) { return {Kind::Month, {}, 0, d, {}, 0, {}}; }
    static XlsxCell Clock(QTime t) { return {Kind::TimeOfDay, {}, 0, {}, t, 0, {}}; }
    static XlsxCell Duration(std::int64_t s) { return {Kind::Duration, {}, 0, {}, {}, s, {}}; }
    static XlsxCell Hours(std::int64_t s) { return {Kind::Hours, {}, 0, {}, {}, s, {}}; }
    static XlsxCell SignedDuration(std::int64_t s) { return {Kind::SignedDuration, {}, 0, {}, {}, s, {}}; }
    XlsxCell withFormula(const QString& f) const
    {
        XlsxCell c = *this;
        c.formula = f;
        return c;
    }
};

} // namespace spreadsheet
