#pragma once
// A program run under faketime: its library is preloaded before the sanitizer's runtime of a
// sanitized build, which the runtime refuses unless told not to check the order.
#include <cstdlib>
#include <string>

namespace hltest {

// ASAN_OPTIONS as the environment has them, with the link-order check turned off.
inline std::string AsanOptionsBesideFaketime()
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    return (asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0";
}

} // namespace hltest
