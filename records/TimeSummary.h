#pragma once
// Working time per activity and period: the durations of the key events summed per key and
// per day, ISO week or month, with the total of each period and of each key over all; the
// state events counted apart. One readout or many: the input is plain day amounts (or
// events, cut at midnight first), so the archive asks the same question over any number of
// readouts and gets the same numbers.
#include "records/DayAmount.h"
#include "records/SummaryPeriod.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

namespace records {

class DataImage;

// The states in the order the sums keep them.
enum class SummaryState { U, AutoU, Aus, Ein };
constexpr int kSummaryStates = 4;

struct SummaryRow {
    QDate start;                                  // the period's first day; null in the totals row
    std::array<std::uint64_t, 20> keySeconds{};   // key F1..F20
    std::uint64_t seconds = 0;                    // all keys
    std::array<int, kSummaryStates> stateCounts{}; // "U", "Auto-U", "Aus", "Ein"
};

class TimeSummary {
public:
    // Rows in time order, one per period that holds an amount; codes that are neither a key
    // 1..20 nor a state are left out.
    static TimeSummary FromDayAmounts(const std::vector<DayAmount>& amounts, SummaryPeriod kind);
    static TimeSummary FromEvents(const std::vector<WorkEvent>& events, SummaryPeriod kind);
    // A readout: its events in event recording, its day totals in daily statistics (which
    // have no state events). `now` dates a date-corrected readout without read time.
    static TimeSummary FromImage(const DataImage& image, SummaryPeriod kind, std::time_t now);

    SummaryPeriod kind() const { return kind_; }
    const std::vector<SummaryRow>& rows() const { return rows_; }
    // Sums over all periods.
    const SummaryRow& totals() const { return totals_; }

private:
    SummaryPeriod kind_ = SummaryPeriod::Day;
    std::vector<SummaryRow> rows_;
    SummaryRow totals_;
};

} // namespace records
