#pragma once
// A report's table without widgets: its columns (their header texts) and its rows, each of a
// kind, each cell typed (Cell). The Auswertung, the working-time columns beside it and the
// working-time summary are built as such tables; the aligned text, TSV, CSV, the workbook,
// the window's table and its printout are rendered from them, so that a sums row is known
// by its kind, never by its text.
#include "records/SummaryPeriod.h"
#include "reports/Cell.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace reports {

enum class RowKind {
    Period, // one period's figures (in a table of all persons: one person's period)
    Sum,    // the sums of a person's periods: "Summe"
    AllSum, // the sums of every person's "Summe": "Summe alle"
};

struct Row {
    RowKind kind = RowKind::Period;
    QDate start;           // Period: the period's first day (PeriodStart)
    std::vector<Cell> cells; // one per column
    QStringList reasons;   // why a day in the period is flagged, each with its date; mostly none
};

struct Table {
    QStringList columns; // the header texts
    std::vector<Row> rows;
    records::SummaryPeriod period = records::SummaryPeriod::Day; // what a Period row's start begins
    int labelColumns = 1; // the leading text columns: "Zeitraum" (and "Person" in a table of all)
    // A figure shown was rounded, so the sums are sums of rounded figures: the table says so
    // below it (roundingNote()).
    bool rounded = false;

    // The header texts, then each row's cells as they read.
    std::vector<QStringList> cells() const;
    // records::RoundingNoteText() where rounded, else empty.
    QString roundingNote() const;
    // The position of the first row of `kind`, or rows.size().
    std::size_t find(RowKind kind) const;
};

} // namespace reports
