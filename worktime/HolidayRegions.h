#pragma once
// The parts of a Land whose public holidays differ from the Land's own: a community (or a
// part of one, or a whole Landkreis) that holds a holiday the rest of its Land does not, or
// does not hold one the rest of it does. Plain data, named as the Länder's holiday laws and
// ordinances name them; the user guide gives their sources.
namespace worktime {

struct HolidayRegion {
    const char* land;  // the Land's code ("BY", "SN", "TH")
    const char* name;  // as the office chooses it
    const char* adds;  // the name of a holiday held there beyond the Land's; "" none
    const char* drops; // the name of a holiday of the Land not held there; "" none
};

class HolidayRegions {
public:
    // Every region, by Land, in the order the Land lists them.
    static const HolidayRegion* begin();
    static const HolidayRegion* end();
};

} // namespace worktime
