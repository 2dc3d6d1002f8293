#pragma once
// Each person's Saldo at the end of months wholly in the past, kept so that a reader of a
// period starts from the last one before it instead of from the person's first month.
//
// A checkpoint is only ever a figure the evaluation made; it is never entered. It holds for
// the book as it was when it was made: every change that could move a balance (a row stored
// into an earlier month, a correction, a plan, an absence, a company holiday, a setting, an
// opening balance, a close or a reopen) drops the checkpoints of the persons it touches from
// its month on (Invalidate), in its own transaction, and raises the generation. A reader
// stores what it made only under the generation it began with (Store), so a figure made while
// another program changed the book is never kept. Storing is a courtesy: on a read-only
// archive, or for a database user without write rights, it fails and the reader goes on.
#include "archive/Archive.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace archive {

class BalanceCheckpoints {
public:
    // The Saldo at the end of each month (keyed by its first day), in seconds.
    using Balances = std::map<QDate, std::int64_t>;

    // Drops the checkpoints of `ident` (every person when none) from the month of `from` on
    // (null: all of them) and raises the generation. Called inside the transaction of the
    // change that makes them stale, on that transaction's `db`.
    static bool Invalidate(QSqlDatabase db, std::optional<std::int32_t> ident, QDate from, QString* error);

    // The first day whose figures a changed row starting on `day` can move: a work period
    // counts on the day it began, up to 16 hours before the row, and the rows of a day are
    // read from the day before it.
    static QDate FirstDayMoved(QDate day) { return day.addDays(-2); }

    // The generation now; to be read before anything a figure is made from.
    static bool Generation(Archive& archive, qint64* generation, QString* error);

    // The checkpoints of `ident`.
    static bool Read(Archive& archive, std::int32_t ident, Balances* balances, QString* error);

    // Stores `balances` of `ident` when the generation is still `generation`, without waiting
    // for another program that is writing; false with *error when it could not be stored
    // (read-only, locked), and also (without an error) when the book changed meanwhile.
    // Nothing else changes either way. On SQLite a file that was as the last collection left
    // it is noted so again (FileCheckNote): this write is the program's own.
    static bool Store(Archive& archive, std::int32_t ident, qint64 generation, const Balances& balances, QString* error);
};

} // namespace archive
