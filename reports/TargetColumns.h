#pragma once
// Ist, Soll, Gutschrift, Differenz and Saldo beside the archive's Auswertung, and the days a
// payroll clerk must look at: per person and period (its first day as PeriodStart gives it)
// the numbers of WorktimeEvaluation as ShownFigures shows them, and the reasons of the
// flagged days in the period (WorktimeEvaluation::check). Ist is time worked; the credit of
// an absence stands apart as Gutschrift. The same columns make the working-time summary of
// hlctl archive summary --soll (PeriodTable). The Auswertung's key columns beside them take
// their figures from the same days (keyCells), so that they add up to Ist.
#include "archive/Archive.h"
#include "records/SummaryColumns.h"
#include "records/SummaryPeriod.h"
#include "reports/Table.h"
#include "worktime/WorktimeEvaluation.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace reports {

class TargetColumns {
public:
    // Soll counts up to `today` (TargetCalendar).
    explicit TargetColumns(QDate today = QDate::currentDate()) : today_(today) {}

    // "Ist", "Soll", "Gutschrift", "Differenz", "Saldo".
    static QStringList Header();
    // The five cells of `period`: Ist (time worked), Soll, Gutschrift and Differenz as its
    // days show them summed, and the Saldo at its end; Ist, Differenz and Saldo rounded where
    // a day's figure in them was.
    static std::vector<Cell> Cells(const worktime::TargetPeriod& period);
    // The cells of `keys` for `period` as its days show them (each day's Ist distributed over
    // its keys, ShownFigures::Distribute, summed), then their total: the period's Ist where
    // `keys` hold every key with time.
    static std::vector<Cell> KeyCells(const worktime::TargetPeriod& period, const std::vector<records::KeyColumn>& keys);
    // The sums of `periods` as one period: the figures added up, the Saldo the last one's.
    static worktime::TargetPeriod Sum(const std::vector<worktime::TargetPeriod>& periods);
    // A person's working time per period: "Zeitraum" and the four columns, a row per period
    // of `periods` (per `by`), then "Summe" (the rows summed, the Saldo at the end).
    static Table PeriodTable(const std::vector<worktime::TargetPeriod>& periods, records::SummaryPeriod by);

    // The Auswertung's sums of one person, handed over while the columns load.
    using PersonVisitor = std::function<void(std::int32_t ident, const archive::PersonSummary& summary)>;
    // Evaluates the persons `filter` covers (its idents, else every ident with rows in its
    // days or on the evening before them) over its days (both given) per `by`, reading each
    // person's rows once: `person` gets the sums of each person who has any in the days, from
    // the same reading, in ident order. False with *error when the archive could not be read;
    // the columns are then empty.
    bool load(archive::Archive& archive, const archive::ArchiveFilter& filter, records::SummaryPeriod by,
              const PersonVisitor& person, QString* error);

    // The five cells of `ident`'s period starting at `start` (PeriodStart); empty cells when
    // the evaluation has no such period.
    std::vector<Cell> cells(std::int32_t ident, QDate start) const;
    // KeyCells of `ident`'s period starting at `start`; none when the evaluation has no such
    // period.
    std::vector<Cell> keyCells(std::int32_t ident, QDate start, const std::vector<records::KeyColumn>& keys) const;
    // KeyCells of `ident`'s whole span.
    std::vector<Cell> keyTotals(std::int32_t ident, const std::vector<records::KeyColumn>& keys) const;
    // Why `ident`'s day `date` owes or credits what it does (worktime::ReasonText: "Urlaub",
    // "Krank", "Feiertag: NAME", ...); empty for a plain day. Of columns loaded per day.
    QString why(std::int32_t ident, QDate date) const;
    // The first days of `ident`'s periods that owe or credit or hold work, and per day the
    // days with a reason (why), in order: the periods a payroll table shows even without a
    // row of the Auswertung.
    std::vector<QDate> starts(std::int32_t ident) const;
    // The five cells of `ident`'s whole span: the sums and the balance at its end.
    std::vector<Cell> totals(std::int32_t ident) const;
    // The five cells of every person handed to the visitor together (the balance summed over
    // them).
    std::vector<Cell> allTotals() const;
    // The reasons of the flagged days of `ident` in the period starting at `start`, each
    // with its date; empty when none is flagged.
    QStringList reasons(std::int32_t ident, QDate start) const;
    // Whether a figure shown differs from its exact seconds.
    bool rounded() const { return rounded_; }

private:
    std::map<std::pair<std::int32_t, QDate>, worktime::TargetPeriod> periods_;
    std::map<std::int32_t, worktime::TargetPeriod> totals_;
    std::map<std::pair<std::int32_t, QDate>, QStringList> reasons_;
    std::vector<std::int32_t> shown_; // the persons handed to the visitor
    QDate today_;
    records::SummaryPeriod by_ = records::SummaryPeriod::Day;
    bool rounded_ = false;
};

} // namespace reports
