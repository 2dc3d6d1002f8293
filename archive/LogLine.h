#pragma once
// One line of the book's log (BookLog): who changed what, when, from which value to which.
#include <QString>

#include <cstdint>
#include <optional>

namespace archive {

struct LogLine {
    qint64 seq = 0;      // its place in the log, from 1
    QString at;          // local time, "yyyy-MM-dd HH:mm:ss"
    QString actor;       // Actor::Current() of the change
    QString action;      // what kind of change: "name", "plan", "correct", "close" ...
    std::optional<std::int32_t> ident; // the person it is about; none for the whole book
    QString subject;     // what was changed: a day, a plan's first day, a month ...
    QString oldValue;    // as it was; empty: nothing there
    QString newValue;    // as it is now; empty: removed
    QString previous;    // the hash of the line before (64 zeros before the first)
    QString hash;        // SHA-256 over this line's fields and `previous`, hex

    bool operator==(const LogLine&) const = default;
};

} // namespace archive
