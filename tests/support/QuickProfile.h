#pragma once
// A link profile whose reads give up after 20 ms: a silent line fails the
// ten wake-up attempts in a fraction of the real time. For tests of what follows a failure,
// never of the time-out itself (the link tests keep the real one); only against a line that
// answers at once (the simulator unpaced, a scripted line) or not at all.
#include "link/LinkProfile.h"

namespace hltest {

inline hl::LinkProfile QuickProfile(hl::LinkProfile profile)
{
    profile.readTimeout = std::chrono::milliseconds(20);
    return profile;
}

} // namespace hltest
