#pragma once
// A summary's table for a spreadsheet as a German user opens it: the minutes table as
// SummaryTable lays it out, its durations (the key columns and the period's sum) in hours as
// decimal numbers with a decimal comma; UTF-8, semicolons, lines ending in CR LF, a field
// with a semicolon, a quote or a line break quoted. The byte order mark is the caller's: a
// file may hold several tables.
#include "records/SummaryTable.h"

#include <QByteArray>

namespace records {

QByteArray SummaryCsv(const TimeSummary& summary, const std::vector<KeyColumn>& keys, StateColumns states);

// `text` as one CSV field: quoted, its quotes doubled, when it holds a semicolon, a quote
// or a line break; else as it is.
QString CsvField(const QString& text);

// The byte order mark a CSV file starts with, so that a spreadsheet reads it as UTF-8.
inline QByteArray CsvByteOrderMark() { return QByteArrayLiteral("\xEF\xBB\xBF"); }

} // namespace records
