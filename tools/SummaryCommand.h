#pragma once
// hlctl summary: the working time of a ".hld" file per key and per day, ISO week or month,
// as an aligned table or as tab-separated lines for a spreadsheet.
#include "records/SummaryPeriod.h"
#include "records/SummaryColumns.h"
#include "records/TimeSummary.h"
#include "tools/Command.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace hlctl::SummaryCommand {

enum class Format { Text, Tsv, Csv };

// The group's row: summary, with the checks of its options.
std::vector<Command> Rows();

// Two tables of the same sums: first in hours and minutes, then in minutes with
// hundredths as the listing shows durations; in TSV separated by an empty line.
// Returns 0, or 2 for a file that cannot be read or output that cannot be written.
int Run(const QString& file, records::SummaryPeriod period, Format format, std::FILE* out, std::FILE* err);

// The tables of Run for `summary` with the columns `keys`, the state columns as `states`
// says (left out where only day totals were recorded). Csv (for a spreadsheet as a
// German user opens it, the byte order mark left to the caller): one table, UTF-8,
// semicolons, hours as decimal numbers with a decimal comma, a field with a semicolon or
// a quote quoted.
QByteArray Tables(const records::TimeSummary& summary, std::vector<records::KeyColumn> keys,
                  records::StateColumns states, Format format);

} // namespace hlctl::SummaryCommand
