#pragma once
// A summary's table for a spreadsheet as a German user opens it: the minutes table as
// SummaryTable lays it out, its durations (the key columns and the period's sum) in hours as
// decimal numbers with a decimal comma (TableCsv). The byte order mark is the caller's: a
// file may hold several tables.
#include "reports/SummaryTable.h"

#include <QByteArray>

namespace reports {

QByteArray SummaryCsv(const records::TimeSummary& summary, const std::vector<records::KeyColumn>& keys,
                      records::StateColumns states);

} // namespace reports
