#pragma once
// The work periods of one person's rows, as the working-time book counts them. A period runs
// from the first key event after an "Aus" (or the first key event of the rows) to the "Aus"
// that ends it, and all its key time belongs to the day it began: a night shift from 22:00
// to 06:00 is the evening's day, its "Aus" that day's end. A period longer than kLongest is
// most likely a forgotten "Aus": it is given to no one day, its key time is cut at local
// midnight as a single readout's sums cut it, and the end of the period says so.
//
// Rows come in the archive's order (start, then as stored) and leave in that order, each
// handed to the sink with the period it belongs to. The rows of a period are held back until
// its kind is known: at its "Aus", once it has lasted longer than kLongest, or at finish().
// What is held is at most kLongest of one person's rows. Day totals and rows outside any
// period (states before the first key event, after an "Aus") pass at once.
#include "archive/ArchiveRecord.h"

#include <QDate>

#include <cstdint>
#include <vector>

namespace archive {

class WorkPeriods {
public:
    static constexpr std::int64_t kLongest = 16 * 3600;

    struct Period {
        QDate day;              // the day its first key event began
        std::int64_t start = 0; // that event's start, seconds since the epoch
        bool cut = false;       // longer than kLongest: its key time is cut at midnight
    };
    // A period that ended, at its "Aus" or with the rows.
    struct Ended {
        Period period;
        std::int64_t seconds = 0; // to its "Aus"; without one to the end of its last key event
        bool aus = false;         // ended by "Aus"
        bool running = false;     // its last key event was still running at the read
    };

    class Sink {
    public:
        virtual ~Sink() = default;
        // Each row once, in order; `period` null for a row outside any period.
        virtual void row(const ArchiveRecord& r, const Period* period) = 0;
        // After the last row of a period (its "Aus", when it has one).
        virtual void ended(const Ended&) {}
    };

    // The rows begin inside a work period begun before them (WorktimeBook::workOpenAt), call
    // before the first row. Its start unknown, it counts as one longer than kLongest: rows a
    // day or more after its start are in such a period only if it is one. Its end names no
    // day (Period::day null).
    void beginInsidePeriod();

    void add(const ArchiveRecord& r, Sink& sink);
    // Hands on what is held and ends an open period; call once after the last row.
    void finish(Sink& sink);

private:
    void release(Sink& sink); // the held rows to the sink, the period's kind now known
    void end(Sink& sink, bool aus, std::int64_t at);

    bool open_ = false; // a period has begun and not ended
    Period period_;
    std::int64_t lastKeyEnd_ = 0;
    bool lastRunning_ = false;
    std::vector<ArchiveRecord> held_;
    bool holding_ = false; // its kind not yet known
};

} // namespace archive
