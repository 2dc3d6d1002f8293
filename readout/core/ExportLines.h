#pragma once
// The lines of the ASCII export: tab-separated, each ending in a line feed, no carriage
// return, no byte-order mark. Fixed texts, numbers and dates are ASCII; key names are the
// stored Windows-1252 bytes, unchanged.
#include <QByteArray>

#include <ctime>

namespace hlminid {

class DataImage;

// "Ident-Nummer\tF-Taste\tBenennung\tDatum\tUhrzeit\tDauer\n", for an empty file only.
QByteArray ExportHeader();

// One line per event (event recording) or per day and key (daily statistics), in listing
// order. `now` dates a date-corrected readout that has no read time of its own.
QByteArray ExportRows(const DataImage& image, std::time_t now);

} // namespace hlminid
