/*
 * Checks worktime::PublicHolidays against dates written out by hand. It covers the full list for a
 * year and Land code, Easter Sunday over three centuries, the German name NameOn gives a date, the
 * days a named region adds to its Land, and how region names are listed and matched. The helper
 * datesOf turns the result of Of into one line of "dd.MM." texts in the order returned, so each
 * comparison also checks that the list is sorted by date and holds each day once. An empty or
 * unknown Land code yields the nationwide days alone, and a region outside its Land changes
 * nothing.
 */
#include "worktime/PublicHolidays.h"

#include <gtest/gtest.h>

using worktime::PublicHolidays;

namespace {

// The region defaults to empty, so only the Land's own list is asked for.
QString datesOf(int year, const QString& land, const QString& region = QString())
{
    QStringList dates;
    for (const worktime::Holiday& holiday : PublicHolidays::Of(year, land, region))
        dates << holiday.date.toString(QStringLiteral("dd.MM."));
    return dates.join(QLatin1Char(' '));
}

} // namespace

// Checked against the Länder's published calendars.
TEST(PublicHolidaysTest, TheHolidaysOfBayernAndSachsenFrom2024To2030)
{
    const struct {
        int year;
        const char* land;
        const char* dates;
    } cases[] = {
        {2024, "BY", "01.01. 06.01. 29.03. 01.04. 01.05. 09.05. 20.05. 30.05. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2025, "BY", "01.01. 06.01. 18.04. 21.04. 01.05. 29.05. 09.06. 19.06. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2026, "BY", "01.01. 06.01. 03.04. 06.04. 01.05. 14.05. 25.05. 04.06. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2027, "BY", "01.01. 06.01. 26.03. 29.03. 01.05. 06.05. 17.05. 27.05. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2028, "BY", "01.01. 06.01. 14.04. 17.04. 01.05. 25.05. 05.06. 15.06. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2029, "BY", "01.01. 06.01. 30.03. 02.04. 01.05. 10.05. 21.05. 31.05. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2030, "BY", "01.01. 06.01. 19.04. 22.04. 01.05. 30.05. 10.06. 20.06. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2024, "SN", "01.01. 29.03. 01.04. 01.05. 09.05. 20.05. 03.10. 31.10. 20.11. 25.12. 26.12."},
        {2025, "SN", "01.01. 18.04. 21.04. 01.05. 29.05. 09.06. 03.10. 31.10. 19.11. 25.12. 26.12."},
        {2026, "SN", "01.01. 03.04. 06.04. 01.05. 14.05. 25.05. 03.10. 31.10. 18.11. 25.12. 26.12."},
        {2027, "SN", "01.01. 26.03. 29.03. 01.05. 06.05. 17.05. 03.10. 31.10. 17.11. 25.12. 26.12."},
        {2028, "SN", "01.01. 14.04. 17.04. 01.05. 25.05. 05.06. 03.10. 31.10. 22.11. 25.12. 26.12."},
        {2029, "SN", "01.01. 30.03. 02.04. 01.05. 10.05. 21.05. 03.10. 31.10. 21.11. 25.12. 26.12."},
        {2030, "SN", "01.01. 19.04. 22.04. 01.05. 30.05. 10.06. 03.10. 31.10. 20.11. 25.12. 26.12."},
        // Without a Land (or with an unknown code): the nationwide ones alone.
        {2026, "", "01.01. 03.04. 06.04. 01.05. 14.05. 25.05. 03.10. 25.12. 26.12."},
        {2026, "XX", "01.01. 03.04. 06.04. 01.05. 14.05. 25.05. 03.10. 25.12. 26.12."},
        // Holidays that began or were held once: Berlin's Frauentag since 2019 and the
        // Tag der Befreiung of 2025; Reformationstag everywhere in 2017, in the four northern
        // Länder again from 2018.
        {2018, "BE", "01.01. 30.03. 02.04. 01.05. 10.05. 21.05. 03.10. 25.12. 26.12."},
        {2025, "BE", "01.01. 08.03. 18.04. 21.04. 01.05. 08.05. 29.05. 09.06. 03.10. 25.12. 26.12."},
        {2017, "NW", "01.01. 14.04. 17.04. 01.05. 25.05. 05.06. 15.06. 03.10. 31.10. 01.11. 25.12. 26.12."},
        {2017, "HB", "01.01. 14.04. 17.04. 01.05. 25.05. 05.06. 03.10. 31.10. 25.12. 26.12."},
        {2017, "HH", "01.01. 14.04. 17.04. 01.05. 25.05. 05.06. 03.10. 31.10. 25.12. 26.12."},
        {2017, "NI", "01.01. 14.04. 17.04. 01.05. 25.05. 05.06. 03.10. 31.10. 25.12. 26.12."},
        {2017, "SH", "01.01. 14.04. 17.04. 01.05. 25.05. 05.06. 03.10. 31.10. 25.12. 26.12."},
        {2017, "TH", "01.01. 14.04. 17.04. 01.05. 25.05. 05.06. 03.10. 31.10. 25.12. 26.12."},
        {2016, "NI", "01.01. 25.03. 28.03. 01.05. 05.05. 16.05. 03.10. 25.12. 26.12."},
        {2018, "NI", "01.01. 30.03. 02.04. 01.05. 10.05. 21.05. 03.10. 31.10. 25.12. 26.12."},
        // Berlin's one-off holiday of 2028, the 75th anniversary of 17 June 1953.
        {2027, "BE", "01.01. 08.03. 26.03. 29.03. 01.05. 06.05. 17.05. 03.10. 25.12. 26.12."},
        {2028, "BE", "01.01. 08.03. 14.04. 17.04. 01.05. 25.05. 05.06. 17.06. 03.10. 25.12. 26.12."},
        {2029, "BE", "01.01. 08.03. 30.03. 02.04. 01.05. 10.05. 21.05. 03.10. 25.12. 26.12."},
        {2028, "BB", "01.01. 14.04. 16.04. 17.04. 01.05. 25.05. 04.06. 05.06. 03.10. 31.10. 25.12. 26.12."},
    };
    // Moving and one-off days are checked by year. In 2028, BB also lists 16.04. and 04.06., the
    // Sundays of Easter and Whitsun. BE holds 17.06. in 2028 but not in 2027 or 2029, so a one-off
    // day is tied to its year.
    for (const auto& c : cases)
        EXPECT_EQ(datesOf(c.year, QString::fromLatin1(c.land)).toStdString(), c.dates) << c.year << ' ' << c.land;
}

// Spans century years, where 1900 and 2100 are not leap years under the Gregorian rule. The 28.03.
// of 2100 and the 23.03. of 2160 test early March dates.
TEST(PublicHolidaysTest, EasterSundayFarFromToday)
{
    const struct {
        int year;
        QDate easter;
    } cases[] = {{1900, {1900, 4, 15}}, {1954, {1954, 4, 18}}, {2000, {2000, 4, 23}},
                 {2038, {2038, 4, 25}}, {2100, {2100, 3, 28}}, {2160, {2160, 3, 23}}};
    for (const auto& c : cases)
        EXPECT_EQ(PublicHolidays::EasterSunday(c.year), c.easter) << c.year;
}

// NameOn returns an empty string where the day is no holiday in that Land, as for Buß- und Bettag
// asked of BY or Mariä Himmelfahrt asked of NW. With no Land, the nationwide day is still named.
// Names are read as UTF-8 because of their umlauts.
TEST(PublicHolidaysTest, HolidaysAreNamedInGerman)
{
    const struct {
        QDate date;
        const char* land;
        const char* name;
    } cases[] = {
        {{2026, 11, 18}, "SN", "Buß- und Bettag"}, {{2026, 8, 15}, "BY", "Mariä Himmelfahrt"},
        {{2026, 9, 20}, "TH", "Weltkindertag"},    {{2026, 6, 4}, "NW", "Fronleichnam"},
        {{2026, 1, 6}, "ST", "Heilige Drei Könige"}, {{2026, 3, 8}, "MV", "Internationaler Frauentag"},
        {{2026, 10, 3}, "", "Tag der Deutschen Einheit"}, {{2026, 11, 18}, "BY", ""},
        {{2026, 8, 15}, "NW", ""},
        {{2028, 6, 17}, "BE", "75. Jahrestag des Volksaufstandes"}, {{2017, 10, 31}, "HH", "Reformationstag"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PublicHolidays::NameOn(c.date, QString::fromLatin1(c.land)), QString::fromUtf8(c.name))
            << c.date.toString(Qt::ISODate).toStdString() << ' ' << c.land;
}

// Written out by hand from the calendars: Fronleichnam 2026 on 04.06., 2027 on 27.05.; the
// Augsburger Friedensfest on 08.08.
TEST(PublicHolidaysTest, TheHolidaysOfARegionBesideItsLands)
{
    // Region names match regardless of case ("wittichenau"). A region adds its days to those of
    // its Land, such as 04.06.2026 for Crostwitz in SN or 08.08. for Augsburg. NW with Crostwitz
    // still lists 04.06. only once.
    const struct {
        int year;
        const char* land;
        const char* region;
        const char* dates;
    } cases[] = {
        {2026, "SN", "Crostwitz", "01.01. 03.04. 06.04. 01.05. 14.05. 25.05. 04.06. 03.10. 31.10. 18.11. 25.12. 26.12."},
        {2027, "SN", "wittichenau", "01.01. 26.03. 29.03. 01.05. 06.05. 17.05. 27.05. 03.10. 31.10. 17.11. 25.12. 26.12."},
        {2026, "TH", "Landkreis Eichsfeld",
         "01.01. 03.04. 06.04. 01.05. 14.05. 25.05. 04.06. 20.09. 03.10. 31.10. 25.12. 26.12."},
        {2027, "TH", "Geisa", "01.01. 26.03. 29.03. 01.05. 06.05. 17.05. 27.05. 20.09. 03.10. 31.10. 25.12. 26.12."},
        {2026, "BY", "Augsburg (Stadt)",
         "01.01. 06.01. 03.04. 06.04. 01.05. 14.05. 25.05. 04.06. 08.08. 15.08. 03.10. 01.11. 25.12. 26.12."},
        {2027, "BY", "Gemeinde ohne katholische Mehrheit",
         "01.01. 06.01. 26.03. 29.03. 01.05. 06.05. 17.05. 27.05. 03.10. 01.11. 25.12. 26.12."},
        // A region of another Land, or an unknown one, leaves the Land's own.
        {2026, "SN", "Landkreis Eichsfeld", "01.01. 03.04. 06.04. 01.05. 14.05. 25.05. 03.10. 31.10. 18.11. 25.12. 26.12."},
        {2026, "BY", "Nirgendwo",
         "01.01. 06.01. 03.04. 06.04. 01.05. 14.05. 25.05. 04.06. 15.08. 03.10. 01.11. 25.12. 26.12."},
        // A Land that keeps Fronleichnam anyway holds it once.
        {2026, "NW", "Crostwitz", "01.01. 03.04. 06.04. 01.05. 14.05. 25.05. 04.06. 03.10. 01.11. 25.12. 26.12."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(datesOf(c.year, QString::fromLatin1(c.land), QString::fromUtf8(c.region)).toStdString(), c.dates)
            << c.year << ' ' << c.land << ' ' << c.region;
    // The Friedensfest is named for 2026 but not for 1949, so a region's day has a first year of
    // its own.
    EXPECT_EQ(PublicHolidays::NameOn({2026, 8, 8}, QStringLiteral("BY"), QStringLiteral("Augsburg (Stadt)")),
              QStringLiteral("Augsburger Friedensfest"));
    EXPECT_EQ(PublicHolidays::NameOn({1949, 8, 8}, QStringLiteral("BY"), QStringLiteral("Augsburg (Stadt)")), QString());
}

TEST(PublicHolidaysTest, TheRegionsOfALandAreNamedAsListed)
{
    // Regions keeps the listed order and spelling; NW has none and SN fourteen.
    EXPECT_EQ(PublicHolidays::Regions(QStringLiteral("BY")),
              (QStringList{QStringLiteral("Augsburg (Stadt)"), QStringLiteral("Gemeinde ohne katholische Mehrheit")}));
    EXPECT_TRUE(PublicHolidays::Regions(QStringLiteral("NW")).isEmpty());
    EXPECT_EQ(PublicHolidays::Regions(QStringLiteral("SN")).size(), 14);
    // RegionNamed trims blanks and ignores case to return the listed spelling. It gives an empty
    // string for a region that does not belong to that Land.
    EXPECT_EQ(PublicHolidays::RegionNamed(QStringLiteral("SN"), QStringLiteral(" räckelwitz ")), QStringLiteral("Räckelwitz"));
    EXPECT_EQ(PublicHolidays::RegionNamed(QStringLiteral("TH"), QStringLiteral("Räckelwitz")), QString());
}
