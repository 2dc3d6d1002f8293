#pragma once
// The days the archive and its working-time book hold: from 01.01.1970 to 31.12.2099. The
// terminal's clock holds 1970 to 2059, so every recorded row lies inside; a plan, a holiday,
// an absence or a balance may be entered a little beyond it. Every date an archive command or
// the archive window takes is one of these days, and a stored day outside them is damage:
// so a query's bounds and a day's text always exist (the year 10000 has no date text), and
// no evaluation walks more days than these.
#include <QDate>
#include <QString>

namespace archive {

class SupportedDays {
public:
    static QDate First() { return QDate(1970, 1, 1); }
    static QDate Last() { return QDate(2099, 12, 31); }
    // Whether `day` is a valid day inside the range.
    static bool Contains(QDate day) { return day.isValid() && day >= First() && day <= Last(); }
    // The sentence that refuses a day outside it, for the user:
    // "Das Archiv kennt nur die Tage vom 01.01.1970 bis zum 31.12.2099."
    static QString RangeText();
    // The start texts of the first day and of the day after the last, as rows store them:
    // every sound row's start lies in [FirstText(), AfterLastText()).
    static QString FirstText() { return QStringLiteral("1970-01-01"); }
    static QString AfterLastText() { return QStringLiteral("2100-01-01"); }
};

} // namespace archive
