#pragma once
// A report's table for a spreadsheet as a German user opens it: UTF-8, semicolons, lines
// ending in CR LF; durations (signed or not) in hours as decimal numbers with two decimals
// and a decimal comma, counts as numbers, texts as fields (quoted where they hold a semicolon,
// a quote or a line break). The byte order mark is the caller's: a file may hold several
// tables.
#include "reports/Table.h"

#include <QByteArray>
#include <QString>

namespace reports {

class TableCsv {
public:
    // The header and the rows, each line ending in CR LF.
    static QByteArray Lines(const Table& table);

    // `text` as one CSV field: quoted, its quotes doubled, when it holds a semicolon, a quote
    // or a line break; else as it is. A text that begins as a formula ("=", "+", "-", "@")
    // is quoted with an apostrophe before it, so that a spreadsheet shows it as text.
    static QString Field(const QString& text);
    // The byte order mark a CSV file starts with, so that a spreadsheet reads it as UTF-8.
    static QByteArray ByteOrderMark() { return QByteArrayLiteral("\xEF\xBB\xBF"); }
};

} // namespace reports
