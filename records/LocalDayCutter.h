#pragma once
// The calendar days of this computer's clock, as every sum of a readout cuts time at them
// (and the working-time book a work period longer than 16 hours): local midnight by the C
// library (mktime, the zone left to decide), so that a day of a clock change is 23 or 25
// hours long. An event is cut into one piece per day it touches; a clock time read from a
// stored row becomes the moment it names.
//
// Rows and events come day after day, so the last day looked at is kept: an event within it
// costs no conversion, and each further day two mktime calls once.
#include <QDate>

#include <cstdint>

namespace records {

class LocalDayCutter {
public:
    // The part of an event on one local day.
    struct Piece {
        QDate day;
        std::int64_t begin = 0;    // seconds since the epoch
        std::uint64_t seconds = 0;

        std::int64_t end() const { return begin + static_cast<std::int64_t>(seconds); }
    };

    // The pieces of the event from `start` (seconds since the epoch) lasting `seconds`, one
    // per local day it touches, in time order, each handed to `visit(const Piece&)`. They add
    // up to `seconds`. An event of no length, or one that ends exactly at midnight, is one
    // piece on the day of its start. A day whose end the C library cannot compute (its end not
    // after the piece's begin) keeps the rest.
    template <typename Visit>
    void cut(std::int64_t start, std::uint64_t seconds, Visit&& visit)
    {
        moveTo(start);
        std::int64_t at = start;
        std::uint64_t left = seconds;
        while (left > 0 && end_ > at && at + static_cast<std::int64_t>(left) > end_) {
            const auto part = static_cast<std::uint64_t>(end_ - at);
            visit(Piece{day_, at, part});
            left -= part;
            at = end_;
            moveTo(at);
        }
        visit(Piece{day_, at, left});
    }

    // The local day that holds `moment` (seconds since the epoch).
    QDate dayOf(std::int64_t moment)
    {
        moveTo(moment);
        return day_;
    }

    // The moment the clock shows `clockSecond` (0..86399) on local `day`, as a stored start
    // is read: on a day of 24 hours its midnight and the seconds after it; on a day of a clock
    // change the C library's reading as summer time or as standard time, whichever the clock
    // shows, in the repeated hour the first showing (summer time), whatever was converted
    // before. False for a time of the hour the clock skips: no moment shows it; *moment is
    // then its reading as standard time (an hour later on the clock), which a caller
    // measuring from the clock may still take.
    bool momentOf(QDate day, int clockSecond, std::int64_t* moment);

    // Whether 24 hours lie between `day`'s local midnight and the next: no clock change on it,
    // and the C library could convert both.
    bool ordinary(QDate day);

private:
    // The day that holds `moment` made the current one, unless it is already.
    void moveTo(std::int64_t moment)
    {
        if (!known_ || moment < begin_ || moment >= end_)
            moveToDayOf(moment);
    }
    void moveToDayOf(std::int64_t moment);
    void moveToDay(QDate day);

    bool known_ = false;
    QDate day_;
    std::int64_t begin_ = 0, end_ = 0; // its local midnight and the next (-1: not computable)
};

} // namespace records
