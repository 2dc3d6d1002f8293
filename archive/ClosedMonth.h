#pragma once
// A person's month as it was handed to payroll (MonthCloses): the figures of its days and
// its Saldo as they were at the close, what they were made from (the hash of the month's
// rows, the highest record id then) and the timesheet kept of it.
#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace archive {

struct ClosedMonth {
    struct Day {
        QDate day;
        std::int64_t worked = 0, target = 0, credited = 0, difference = 0; // seconds
        bool operator==(const Day&) const = default;
    };

    qint64 id = 0;
    std::int32_t ident = 0;
    QDate month;          // its first day
    int version = 0;      // 1 for the first close of the month, one more for each close after a reopen
    QString closedAt;     // "yyyy-MM-dd HH:mm:ss"
    QString closedBy;     // Actor
    std::int64_t balance = 0; // the Saldo at the month's end, seconds (whole minutes)
    QString rowsHash;     // SHA-256 of the month's rows as recorded (MonthRows)
    qint64 lastRecord = 0; // the highest record id at the close: a row of the month with a higher one came later
    QString pdf;          // the kept timesheet, relative to the archive folder
    QString pdfHash;      // its SHA-256
    QString reopenedAt, reopenedBy, reopenReason; // empty while it stays closed
    std::vector<Day> days;

    bool closed() const { return reopenedAt.isEmpty(); }
    // "11.2026"
    QString monthText() const { return month.toString(QStringLiteral("MM.yyyy")); }
};

} // namespace archive
