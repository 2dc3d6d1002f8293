#include "records/DayAmount.h"

#include "records/DataImage.h"

#include <algorithm>

namespace records {

namespace {

QDate localDate(std::time_t t)
{
    std::tm f{};
    localtime_r(&t, &f);
    return QDate(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
}

// The local day that holds a moment, as [begin, end) in seconds since 1970. Events come
// mostly in time order, so the day is kept and computed again only when a moment leaves it.
class DayWindow {
public:
    void moveTo(std::time_t t)
    {
        if (valid_ && t >= begin_ && t < end_)
            return;
        std::tm f{};
        localtime_r(&t, &f);
        day_ = QDate(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
        f.tm_hour = f.tm_min = f.tm_sec = 0;
        f.tm_isdst = -1;
        begin_ = std::mktime(&f);
        f.tm_mday += 1;
        f.tm_hour = f.tm_min = f.tm_sec = 0;
        f.tm_isdst = -1;
        end_ = std::mktime(&f);
        valid_ = true;
    }
    std::time_t end() const { return end_; }
    QDate day() const { return day_; }

private:
    bool valid_ = false;
    std::time_t begin_ = 0, end_ = 0;
    QDate day_;
};

} // namespace

std::vector<DayAmount> DayAmountsOf(const std::vector<WorkEvent>& events)
{
    std::vector<DayAmount> amounts;
    amounts.reserve(events.size() + events.size() / 8);
    DayWindow window;
    for (const WorkEvent& e : events) {
        std::time_t at = e.start;
        window.moveTo(at);
        // A state is one occurrence, on the day it happened, whatever duration a damaged
        // record gives it: only key events have time to share out over days.
        if (e.code < 1 || e.code > 20) {
            amounts.push_back({window.day(), e.code, 0});
            continue;
        }
        std::uint64_t left = e.seconds;
        // A day whose end the C library cannot compute (end not after its start) keeps the rest.
        while (left > 0 && window.end() > at && at + static_cast<std::time_t>(left) > window.end()) {
            const auto part = static_cast<std::uint64_t>(window.end() - at);
            amounts.push_back({window.day(), e.code, part});
            left -= part;
            at = window.end();
            window.moveTo(at);
        }
        amounts.push_back({window.day(), e.code, left});
    }
    return amounts;
}

std::vector<DayAmount> DayTotalsOf(const DataImage& image, std::time_t now)
{
    std::vector<DayAmount> amounts;
    if (image.eventRecording())
        return amounts;
    const int days = image.GetDayCount();
    const int keys = image.keyCount();
    for (int k = 0; k < days; ++k) {
        const QDate day = localDate(image.dayTime(k, now));
        for (int j = 0; j < keys; ++j)
            amounts.push_back({day, j + 1, image.dayTotal(k, j)});
    }
    return amounts;
}

} // namespace records
