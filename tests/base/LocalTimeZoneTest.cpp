/*
 * Tests base::ReadLocalTimeZoneOnce by setting or clearing TZ, calling it and reading TZ back,
 * then checks that mktime follows the chosen zone by measuring the length of a spring day. The
 * process's own TZ is saved first and restored at the end.
 */
#include "base/LocalTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Returns nullopt only when TZ is unset, so an unset variable and an empty one stay apart.
std::optional<std::string> tz()
{
    const char* value = std::getenv("TZ");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Midnight of 29.03.2026 to midnight of the next day in the local zone: 23 hours in Berlin.
long springDay()
{
    auto midnight = [](int day) {
        std::tm f{};
        // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 give March 2026.
        f.tm_year = 126;
        f.tm_mon = 2;
        f.tm_mday = day;
        // A value of -1 lets mktime work out whether summer time applies, so each midnight gets
        // its own offset.
        f.tm_isdst = -1;
        return std::mktime(&f);
    };
    return static_cast<long>(midnight(30) - midnight(29));
}

} // namespace

TEST(LocalTimeZoneTest, AnUnsetZoneBecomesTheSystemFileAndAGivenOneIsKept)
{
    const std::optional<std::string> before = tz();
    const struct {
        std::optional<std::string> given;
        std::string after;
    } cases[] = {
        {std::nullopt, ":/etc/localtime"},
        {std::string("Europe/Berlin"), "Europe/Berlin"},
        {std::string("UTC"), "UTC"},
        {std::string(""), ""},
    };
    for (const auto& c : cases) {
        if (c.given)
            setenv("TZ", c.given->c_str(), 1);
        else
            unsetenv("TZ");
        base::ReadLocalTimeZoneOnce();
        EXPECT_EQ(tz(), std::optional<std::string>(c.after)) << c.given.value_or("(unset)");
    }
    // A zone given is the one the conversions use.
    setenv("TZ", "Europe/Berlin", 1);
    base::ReadLocalTimeZoneOnce();
    EXPECT_EQ(springDay(), 23 * 3600);
    setenv("TZ", "UTC", 1);
    base::ReadLocalTimeZoneOnce();
    EXPECT_EQ(springDay(), 24 * 3600);
    if (before)
        setenv("TZ", before->c_str(), 1);
    else
        unsetenv("TZ");
    // tzset makes the C library read the restored TZ again for later conversions.
    tzset();
}
