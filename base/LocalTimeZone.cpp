#include "base/LocalTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace base {

// Sets TZ only when it is unset (overwrite 0), then has the C library read the zone.
void ReadLocalTimeZoneOnce()
{
    if (std::getenv("TZ") == nullptr)
        setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

} // namespace base
