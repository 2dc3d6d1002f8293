#pragma once
// Closing a month: what payroll is paid from, fixed. Refused while a person's month has a
// day the checks flag that no correction or acknowledgement covers, or a period still
// running; else the month's timesheet is written into the archive folder and kept, and per
// person the figures of every day, the Saldo, the hash of the rows and the timesheet's
// SHA-256 are stored (archive::MonthCloses), each close one line in the log.
//
// And the other way round (Verify): whether what was closed still is what the rows, the
// corrections and the kept timesheets say, whether the log's chain holds, and whether the
// balances kept at month ends are those the rows give.
#include "archive/Archive.h"
#include "archive/ClosedMonth.h"
#include "worktime/WorktimeChecks.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace worktime {

class WorktimeEvaluation;

class MonthClose {
public:
    // Writes the timesheet of `month` for `idents` to `path` (a PDF); false with *error.
    using TimesheetWriter = std::function<bool(archive::Archive& archive, const std::map<std::int32_t, QString>& names,
                                               QDate month, const std::vector<std::int32_t>& idents, const QString& path,
                                               QString* error)>;

    // The folder below the archive folder where the closes' timesheets are kept.
    static QString Folder() { return QStringLiteral("abschluesse"); }

    // Closes `month` (any day in it) for `idents` (empty: every person with rows in it), the
    // timesheet kept in `folder` (the archive folder). On success *closed holds what was
    // stored. False with *error (German: which days stand in the way, or which month is
    // closed already) when nothing was closed; a timesheet written is then removed again.
    static bool Close(archive::Archive& archive, const QString& folder, const std::map<std::int32_t, QString>& names,
                      QDate month, std::vector<std::int32_t> idents, const TimesheetWriter& write,
                      std::vector<archive::ClosedMonth>* closed, QString* error);

    // The days from `from` to `to` of `idents` (every person with rows when empty) that the
    // checks flag and no correction or acknowledgement covers: what stands in the way of a
    // close, and of handing the month to payroll.
    static bool Uncovered(archive::Archive& archive, WorktimeEvaluation& evaluation, QDate from, QDate to,
                          const std::vector<std::int32_t>& idents, std::vector<FlaggedDay>* open, QString* error);
    // The figures of `ident`'s month as the evaluation makes them now: its days and its Saldo;
    // without `checkpoints` made from the first month, not from the balances the archive keeps.
    static bool Figures(archive::Archive& archive, std::int32_t ident, QDate month, archive::ClosedMonth* figures,
                        QString* error, bool checkpoints = true);

    // What no longer matches, a German sentence each: the log's chain, each closed month's
    // rows, figures and Saldo against its close, each kept timesheet against its SHA-256
    // (in `folder`). Empty when all holds. False with *error when the archive could not be read.
    // Then the balances the archive keeps at month ends (VerifyCheckpoints).
    static bool Verify(archive::Archive& archive, const QString& folder, QStringList* problems, QString* error);
    // Each person's kept month-end balances (archive::BalanceCheckpoints) against the balance
    // made from the first month: one that differs is a problem (added to *problems), and it
    // is dropped with every one after it (when the archive can be written), so that the next
    // reader makes them again.
    static bool VerifyCheckpoints(archive::Archive& archive, QStringList* problems, QString* error);

    // The SHA-256 of a file, hex; empty when it cannot be read.
    static QString FileHash(const QString& path);
};

} // namespace worktime
