/*
 * A fixed table of regions whose public holidays differ from the rest of their Land, handed out as
 * a pointer range over one static array. Callers walk it from begin() to end(). Each entry names
 * its Land by code and either adds one holiday or drops one, the other string left empty. Nothing
 * is built at run time, so the range holds the same entries in the same order for the whole
 * program.
 */
#include "worktime/HolidayRegions.h"

#include <iterator>

namespace worktime {

namespace {

// One string shared by every entry that adds this holiday, so all of them spell it the same.
constexpr const char kCorpusChristi[] = "Fronleichnam";

// Grouped by Land, with exactly one of adds and drops set in each entry. The array's size alone
// fixes how far end() reaches, so adding a region means adding a row here.
constexpr HolidayRegion kRegions[] = {
    {"BY", "Augsburg (Stadt)", "Augsburger Friedensfest", ""},
    {"BY", "Gemeinde ohne katholische Mehrheit", "", "Mariä Himmelfahrt"},
    {"SN", "Bautzen (Ortsteile Bolbritz, Salzenforst)", kCorpusChristi, ""},
    {"SN", "Crostwitz", kCorpusChristi, ""},
    {"SN", "Göda (Ortsteil Prischwitz)", kCorpusChristi, ""},
    {"SN", "Großdubrau (Ortsteil Sdier)", kCorpusChristi, ""},
    {"SN", "Hoyerswerda (Ortsteil Dörgenhausen)", kCorpusChristi, ""},
    {"SN", "Königswartha (außer Ortsteil Wartha)", kCorpusChristi, ""},
    {"SN", "Nebelschütz", kCorpusChristi, ""},
    {"SN", "Neschwitz (Ortsteile Neschwitz, Saritsch)", kCorpusChristi, ""},
    {"SN", "Panschwitz-Kuckau", kCorpusChristi, ""},
    {"SN", "Puschwitz", kCorpusChristi, ""},
    {"SN", "Räckelwitz", kCorpusChristi, ""},
    {"SN", "Radibor", kCorpusChristi, ""},
    {"SN", "Ralbitz-Rosenthal", kCorpusChristi, ""},
    {"SN", "Wittichenau", kCorpusChristi, ""},
    {"TH", "Landkreis Eichsfeld", kCorpusChristi, ""},
    {"TH", "Anrode (Ortsteile Bickenriede, Zella)", kCorpusChristi, ""},
    {"TH", "Dünwald (Ortsteile Beberstedt, Hüpstedt)", kCorpusChristi, ""},
    {"TH", "Rodeberg (Ortsteil Struth)", kCorpusChristi, ""},
    {"TH", "Südeichsfeld", kCorpusChristi, ""},
    {"TH", "Brunnhartshausen (Ortsteile Föhlritz, Steinberg)", kCorpusChristi, ""},
    {"TH", "Buttlar", kCorpusChristi, ""},
    {"TH", "Geisa", kCorpusChristi, ""},
    {"TH", "Schleid", kCorpusChristi, ""},
    {"TH", "Zella/Rhön", kCorpusChristi, ""},
};

} // namespace

// Points into static storage that stays valid for the whole program.
const HolidayRegion* HolidayRegions::begin() { return std::begin(kRegions); }
// One past the last entry, as std::end gives it.
const HolidayRegion* HolidayRegions::end() { return std::end(kRegions); }

} // namespace worktime
