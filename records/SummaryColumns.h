#pragma once
// The columns of a summary's table and how its durations read: the keys it shows, whether it
// shows the state counts, durations as "h:mm" or as the listing's minutes with hundredths, and
// the sentence below a table whose sums are sums of rounded figures. What the record model,
// the archive's sums and the report tables (reports/) agree on.
#include "records/HoursMinutes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace records {

class DataImage;
class TimeSummary;

enum class DurationStyle {
    Minutes,      // minutes and hundredths, the listing's "%4d,%02d"
    HoursMinutes, // "h:mm", rounded to the nearest minute
};

struct KeyColumn {
    int code;     // 1..20
    QString name; // the key's name; empty when not known
};

// The columns of a readout's table: its keys F1 to F(key count), and any other key that
// holds time in `summary`.
std::vector<KeyColumn> KeyColumnsOf(const DataImage& image, const TimeSummary& summary);

// Whether a readout's table has the state columns: only event recording records states;
// daily statistics would show four columns of zeros.
enum class StateColumns { Shown, Left };
StateColumns StateColumnsOf(const DataImage& image);

// "Summen der gerundeten Werte": said below a table where a figure reads other than its exact
// value, so that a total may differ from the exact sum of the seconds.
const QString& RoundingNoteText();

} // namespace records
