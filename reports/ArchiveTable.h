#pragma once
// The archive's Auswertung with the working-time columns, for one person or for all: what
// hlminid's archive window shows and prints, built from one reading of each person's rows.
//
// One person: the Auswertung's table (SummaryTable, "h:mm") with Ist, Soll, Gutschrift,
// Differenz and Saldo beside it (TargetColumns), a row per period of the Auswertung and per
// period that owes or credits time without one, then "Summe" (RowKind::Sum). All persons:
// "Zeitraum", "Person", the keys of every person; per period a row per person with amounts in
// it or time owed or credited, then per person its "Summe" (RowKind::Sum), then "Summe"
// "alle" (RowKind::AllSum). A table per day ends in "Vermerk": why the day owes or credits
// what it does (Urlaub, Krank, the holiday's name). Every sums row is the sum of the rows
// above it as they read, and the key columns of a period are its days' as the book shows
// them (TargetColumns::keyCells), so that they add up to its Ist.
#include "archive/Archive.h"
#include "records/SummaryColumns.h"
#include "records/TimeSummary.h"
#include "reports/Table.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace reports {

struct ArchiveReport {
    QString heading; // "Auswertung je Woche: Berger, Jan, 02.11.2026 bis 08.11.2026"
    Table table;     // its rows' reasons: the flagged days of the row's person and period
    records::TimeSummary chart; // the sums per period (of all persons together, when all)
    std::vector<records::KeyColumn> keys;
    QStringList keyLabels; // the keys' column headers
};

class ArchiveTable {
public:
    // The report of `filter`'s one ident (filter.ident; none: every ident with rows in its
    // days) over its days (both given) per `by`; names as `names` gives them, Soll counted up
    // to `today`. False with *error when the archive cannot be read.
    static bool Make(archive::Archive& archive, const archive::ArchiveFilter& filter, records::SummaryPeriod by,
                     const std::map<std::int32_t, QString>& names, QDate today, ArchiveReport* report, QString* error);
};

} // namespace reports
