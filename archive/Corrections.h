#pragma once
// The corrections of an archive (Correction): made with their checks and a log line, taken
// back with a reason and a log line, read for the evaluation and the lists. A correction that
// would touch a closed month is refused (MonthCloses::Guard), as is one that takes back a
// correction there.
#include "archive/Archive.h"
#include "archive/Correction.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace archive {

class Corrections {
public:
    // The key event of `ident` that began at `start` (local; seconds 0 with `anySecond`: any
    // second of that minute), on key `code` when not 0, as *c's target (its row's start,
    // key, seq, name and day) and its recorded end into *end (an open row: none). False with
    // *error when there is none, or several and the key or the second would tell them apart.
    static bool FindPeriod(Archive& archive, std::int32_t ident, const QDateTime& start, bool anySecond, int code,
                           Correction* c, std::optional<QDateTime>* end, QString* error);

    // Makes `c` (its kind, ident, day, target and new values set; the reason required): checks
    // it against the rows, fills in who, when and the key's name, and stores it with its log
    // line; c->id then set. False with *error (German) when refused; nothing stored.
    static bool Add(Archive& archive, Correction* c, QString* error);
    // Takes correction `id` back with `reason` (required).
    static bool Withdraw(Archive& archive, qint64 id, const QString& reason, QString* error);

    // The corrections of `ident` (all when none) whose day lies from `from` to `to` (null: no
    // bound), by ident, day and id; those taken back too when `withdrawn`.
    static bool Read(QSqlDatabase db, std::optional<std::int32_t> ident, QDate from, QDate to, bool withdrawn,
                     std::vector<Correction>* corrections, QString* error);
    static bool Read(Archive& archive, std::optional<std::int32_t> ident, QDate from, QDate to, bool withdrawn,
                     std::vector<Correction>* corrections, QString* error);
};

} // namespace archive
