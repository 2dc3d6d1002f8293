/*
 * Lists the public holidays of a year for a Land and an optional region, using two rule tables.
 * kRules hold by Land and year range; kRegionalRules apply only when a region adds them. A region
 * found in HolidayRegions may also drop rules by name. The result is sorted by date. The name
 * lookup, the region list and the Land names are all derived from these same tables.
 */
#include "worktime/PublicHolidays.h"

#include "worktime/HolidayRegions.h"

#include <algorithm>

namespace worktime {

namespace {

// The Länder with their names, in the order of their codes' list.
struct Land {
    const char* code;
    const char* name;
};
// Lands() returns the codes in this order.
constexpr Land kLands[] = {
    {"BW", "Baden-Württemberg"},      {"BY", "Bayern"},          {"BE", "Berlin"},
    {"BB", "Brandenburg"},            {"HB", "Bremen"},          {"HH", "Hamburg"},
    {"HE", "Hessen"},                 {"MV", "Mecklenburg-Vorpommern"}, {"NI", "Niedersachsen"},
    {"NW", "Nordrhein-Westfalen"},    {"RP", "Rheinland-Pfalz"}, {"SL", "Saarland"},
    {"SN", "Sachsen"},                {"ST", "Sachsen-Anhalt"},  {"SH", "Schleswig-Holstein"},
    {"TH", "Thüringen"},
};

// A holiday of some Länder: on a fixed day (month, day), or `easter` days after Easter
// Sunday (month 0), or the Wednesday before 23 November (month -1); held from `since` (a
// year) to `until` in the Länder listed (empty: everywhere).
struct Rule {
    const char* name;
    int month, day, easter;
    const char* lands; // codes separated by blanks; "" nationwide
    // since and until are inclusive years; the defaults let a rule hold in every year.
    int since = 0, until = 9999;
};

constexpr Rule kRules[] = {
    {"Neujahr", 1, 1, 0, ""},
    {"Heilige Drei Könige", 1, 6, 0, "BW BY ST"},
    {"Internationaler Frauentag", 3, 8, 0, "BE", 2019},
    {"Internationaler Frauentag", 3, 8, 0, "MV", 2023},
    {"Karfreitag", 0, 0, -2, ""},
    {"Ostersonntag", 0, 0, 0, "BB"},
    {"Ostermontag", 0, 0, 1, ""},
    {"Tag der Arbeit", 5, 1, 0, ""},
    {"Tag der Befreiung", 5, 8, 0, "BE", 2020, 2020},
    {"Tag der Befreiung", 5, 8, 0, "BE", 2025, 2025},
    {"75. Jahrestag des Volksaufstandes", 6, 17, 0, "BE", 2028, 2028},
    {"Christi Himmelfahrt", 0, 0, 39, ""},
    {"Pfingstsonntag", 0, 0, 49, "BB"},
    {"Pfingstmontag", 0, 0, 50, ""},
    {"Fronleichnam", 0, 0, 60, "BW BY HE NW RP SL"},
    {"Mariä Himmelfahrt", 8, 15, 0, "BY SL"},
    {"Weltkindertag", 9, 20, 0, "TH", 2019},
    {"Tag der Deutschen Einheit", 10, 3, 0, "", 1990},
    {"Reformationstag", 10, 31, 0, "BB MV SN ST TH"},
    // In 2017 every other Land held it once; the four northern ones kept it from 2018.
    {"Reformationstag", 10, 31, 0, "BW BY BE HB HH HE NI NW RP SL SH", 2017, 2017},
    {"Reformationstag", 10, 31, 0, "HB HH NI SH", 2018},
    {"Allerheiligen", 11, 1, 0, "BW BY NW RP SL"},
    {"Buß- und Bettag", -1, 0, 0, "SN"},
    {"1. Weihnachtstag", 12, 25, 0, ""},
    {"2. Weihnachtstag", 12, 26, 0, ""},
};

// Holidays of a region only (HolidayRegions::adds names them), wherever its Land is.
constexpr Rule kRegionalRules[] = {
    {"Fronleichnam", 0, 0, 60, ""},
    {"Augsburger Friedensfest", 8, 8, 0, "", 1950},
};

bool holdsIn(const Rule& rule, const QString& land)
{
    const QString lands = QString::fromLatin1(rule.lands);
    // A rule without Länder holds everywhere, even for an empty land; otherwise the land must
    // equal one of the blank-separated codes exactly.
    return lands.isEmpty() || (!land.isEmpty() && lands.split(QLatin1Char(' ')).contains(land));
}

} // namespace

QDate PublicHolidays::EasterSunday(int year)
{
    // Computes Gregorian Easter Sunday with integer arithmetic only. Example 2024: a = 10, b = 20,
    // c = 24, h = 4, l = 5, m = 0, so month = 123 / 31 = 3 and day = 123 % 31 + 1 = 31, giving 31
    // March.
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

namespace {

QDate dateOf(const Rule& rule, int year)
{
    if (rule.month > 0)
        return QDate(year, rule.month, rule.day);
    if (rule.month == 0)
        return PublicHolidays::EasterSunday(year).addDays(rule.easter);
    // Steps back from 22 November to the nearest Wednesday, so the date falls from 16 to 22
    // November; in 2023 the 22nd is itself a Wednesday.
    QDate date(year, 11, 22);
    while (date.dayOfWeek() != Qt::Wednesday)
        date = date.addDays(-1);
    return date;
}

const HolidayRegion* regionOf(const QString& land, const QString& name)
{
    for (const HolidayRegion* region = HolidayRegions::begin(); region != HolidayRegions::end(); ++region)
        if (land == QLatin1String(region->land) && name.compare(QString::fromUtf8(region->name), Qt::CaseInsensitive) == 0)
            return region;
    return nullptr;
}

} // namespace

std::vector<Holiday> PublicHolidays::Of(int year, const QString& land, const QString& region)
{
    std::vector<Holiday> holidays;
    // Years outside 1900 to 2199 give an empty list.
    if (year < 1900 || year > 2199)
        return holidays;
    const HolidayRegion* own = region.isEmpty() ? nullptr : regionOf(land, region);
    // drops holds one name; every rule of that name, in any year range, is left out below.
    const QString drops = own ? QString::fromUtf8(own->drops) : QString();
    const QString adds = own ? QString::fromUtf8(own->adds) : QString();
    const auto held = [&](const Rule& rule) { return year >= rule.since && year <= rule.until; };
    for (const Rule& rule : kRules)
        if (held(rule) && holdsIn(rule, land) && drops != QString::fromUtf8(rule.name))
            holidays.push_back({dateOf(rule, year), QString::fromUtf8(rule.name)});
    for (const Rule& rule : kRegionalRules)
        if (held(rule) && adds == QString::fromUtf8(rule.name) &&
            std::none_of(holidays.begin(), holidays.end(), [&](const Holiday& h) { return h.name == adds; }))
            holidays.push_back({dateOf(rule, year), adds});
    // stable_sort keeps the table order of holidays that fall on the same date.
    std::stable_sort(holidays.begin(), holidays.end(), [](const Holiday& a, const Holiday& b) { return a.date < b.date; });
    return holidays;
}

QString PublicHolidays::NameOn(QDate date, const QString& land, const QString& region)
{
    // Rebuilds the whole year's list on each call; the first holiday on the date gives the name,
    // and no match gives an empty string.
    for (const Holiday& holiday : Of(date.year(), land, region))
        if (holiday.date == date)
            return holiday.name;
    return {};
}

QStringList PublicHolidays::Regions(const QString& land)
{
    QStringList names;
    for (const HolidayRegion* region = HolidayRegions::begin(); region != HolidayRegions::end(); ++region)
        if (land == QLatin1String(region->land))
            names << QString::fromUtf8(region->name);
    return names;
}

QString PublicHolidays::RegionNamed(const QString& land, const QString& name)
{
    // Returns the spelling from the region table rather than the caller's, or an empty string when
    // no region matches.
    const HolidayRegion* region = regionOf(land, name.trimmed());
    return region ? QString::fromUtf8(region->name) : QString();
}

const QStringList& PublicHolidays::Lands()
{
    // Built once, on the first call.
    static const QStringList codes = [] {
        QStringList list;
        for (const Land& land : kLands)
            list << QString::fromLatin1(land.code);
        return list;
    }();
    return codes;
}

QString PublicHolidays::LandName(const QString& code)
{
    // An unknown code gives an empty string.
    for (const Land& land : kLands)
        if (code == QLatin1String(land.code))
            return QString::fromUtf8(land.name);
    return {};
}

} // namespace worktime
