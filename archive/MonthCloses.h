#pragma once
// The closed months of the archive's persons. A close stores what payroll was paid from; a
// reopen (with its reason) keeps it and lets the month change again; closing again stores a
// new version beside the old one. While a month is closed, nothing that would change its
// figures is taken (Guard): the book's setters, the corrections and the rows' evaluation
// (rows collected after the close wait: CorrectedRows) ask here.
#include "archive/Archive.h"
#include "archive/ClosedMonth.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace archive {

class MonthCloses {
public:
    // Every version of every close (`ident` alone when given; `month` alone when valid), by
    // ident, month and version, with its days when `withDays`.
    static bool Read(QSqlDatabase db, std::optional<std::int32_t> ident, QDate month, std::vector<ClosedMonth>* closes,
                     QString* error, bool withDays = false);
    static bool Read(Archive& archive, std::optional<std::int32_t> ident, QDate month, std::vector<ClosedMonth>* closes,
                     QString* error, bool withDays = false);
    // Only those closed now: the latest version of each person's month, when not reopened.
    static std::vector<ClosedMonth> Current(const std::vector<ClosedMonth>& closes);

    // The latest month of `ident` closed now that ends before `day`; none when there is none.
    static bool LastBefore(Archive& archive, std::int32_t ident, QDate day, std::optional<ClosedMonth>* closed,
                           QString* error);

    // False, with *error naming the closed month, when a month of `ident` (every ident when
    // none given) that has a day from `from` to `to` (null `to`: no end) is closed. `what`
    // says what would change it ("Der Wochenplan", "Die Korrektur" ...).
    static bool Guard(QSqlDatabase db, std::optional<std::int32_t> ident, QDate from, QDate to, const QString& what,
                      QString* error);

    // Stores the closes of one run (each a person's month, its version taken here) with one
    // log line each, in one transaction: refused, nothing stored, when one of them is closed
    // already. On success each close's id and version are filled in.
    static bool Store(Archive& archive, std::vector<ClosedMonth>* closes, QString* error);
    // Reopens the month of `idents` (every closed person of the month when empty) with
    // `reason` (required); false with *error when none of them is closed.
    static bool Reopen(Archive& archive, QDate month, const std::vector<std::int32_t>& idents, const QString& reason,
                       QString* error);

    // The SHA-256 of the rows of `ident` in `month` as recorded, those with a record id up to
    // `lastRecord` alone, each with everything a figure is made from.
    static bool RowsHash(QSqlDatabase db, std::int32_t ident, QDate month, qint64 lastRecord, QString* hash,
                         QString* error);
    // The highest record id now (0: none).
    static bool LastRecord(QSqlDatabase db, qint64* id, QString* error);
};

} // namespace archive
