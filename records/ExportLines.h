#pragma once
// The lines of the ASCII export: tab-separated, each ending in a line feed, no carriage
// return, no byte-order mark. Fixed texts, numbers and dates are ASCII; key names are the
// stored Windows-1252 bytes, unchanged but for control bytes, which are blanks.
#include <QByteArray>

#include <cstdint>
#include <ctime>
#include <string>

namespace records {

class DataImage;

// "Ident-Nummer\tF-Taste\tBenennung\tDatum\tUhrzeit\tDauer\n", for an empty file only.
QByteArray ExportHeader();

// One event line: `code` 1..20 a key event with its key's label, `name` and `duration`;
// any other code a state event, its name and duration fields empty. `when` is
// "%d.%m.%Y\t%H:%M:%S".
QByteArray ExportEventLine(std::int32_t ident, int code, const QByteArray& name, const QByteArray& when,
                           std::uint32_t duration);

// One day line: key `key` (0..19) with its `name`, the day's `date` ("%d.%m.%Y") and total.
QByteArray ExportDayLine(std::int32_t ident, int key, const QByteArray& name, const QByteArray& date,
                         std::uint32_t total);

// `bytes`, a name for a field of a tab-separated line, with each control byte (below 0x20,
// and 0x7F) a blank: a tab or a line feed in a key's name never splits a field or a line.
void BlankControlBytes(std::string* bytes);
void BlankControlBytes(QByteArray* bytes);

// One line per event (event recording) or per day and key (daily statistics), in listing
// order. `now` dates a date-corrected readout that has no read time of its own.
QByteArray ExportRows(const DataImage& image, std::time_t now);

} // namespace records
