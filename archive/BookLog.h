#pragma once
// The book's log: every change of what the figures are made from (names, plans, holidays,
// absences, balances, the office, corrections, closes, reopens) is one line, written in the
// change's own transaction, so the change and its line are there together or not at all.
// Nothing here updates or deletes a line. Each line holds the SHA-256 of the line before it
// and its own, so a line changed or deleted in the database breaks the chain (Verify).
#include "archive/Archive.h"
#include "archive/LogLine.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace archive {

class WriteTransaction;

class BookLog {
public:
    // Appends `line` (its action, ident, subject and values; the rest is filled here: the
    // next seq, the time, the actor, the chain) inside `transaction`, which must be open and
    // hold the book's lock (BookWrite). False with *error on a database error.
    static bool Append(QSqlDatabase db, WriteTransaction& transaction, LogLine line, QString* error);

    // The lines from `from` to `to` (days, null: no bound) about `ident` when given, in order.
    static bool Read(Archive& archive, QDate from, QDate to, std::optional<std::int32_t> ident,
                     std::vector<LogLine>* lines, QString* error);

    // The SHA-256 (hex) of a line's fields and its `previous`.
    static QString HashOf(const LogLine& line);
    static QString FirstPrevious() { return QString(64, QLatin1Char('0')); }

    // What no longer matches in the whole chain, one German sentence each (a line changed, a
    // line missing, a line out of order); empty when it holds. False with *error when the
    // log could not be read.
    static bool Verify(Archive& archive, QStringList* problems, QString* error);
};

} // namespace archive
