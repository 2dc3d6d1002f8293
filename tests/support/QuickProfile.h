#pragma once
// A link profile whose reads give up after 20 ms: a silent line fails the
// ten wake-up attempts in a fraction of the real time. For tests of what follows a failure,
// never of the time-out itself (the link tests keep the real one); only against a line that
// answers at once (a scripted line, a simulated line in this process) or not at all. The
// simulator on a pseudo-terminal does not answer at once: on a busy machine its thread may
// wait longer than 20 ms, and even than the real read time-out, for the processor.
#include "link/LinkProfile.h"

namespace hltest {

inline hl::LinkProfile QuickProfile(hl::LinkProfile profile)
{
    profile.readTimeout = std::chrono::milliseconds(20);
    return profile;
}

} // namespace hltest
