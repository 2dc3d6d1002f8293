// The check before the file: each missing thing alone, several together, and the format that
// needs the office's numbers.
#include "payroll/PayrollCheck.h"

#include "PayrollFileScenario.h"

#include <gtest/gtest.h>

using namespace hltest;

namespace {

using B = worktime::PayrollBucket;

// A case changes the fixture's setup, closed idents and flagged days, then checks the findings.
// findings is the exact list expected, in order, with an empty list meaning nothing is missing.
struct Case {
    const char* what;
    // The three pointers are the copies the check is built from. A change may touch any of them
    // and must leave the rest alone.
    void (*change)(payroll::PayrollSetup* setup, std::set<std::int32_t>* closed, std::vector<worktime::FlaggedDay>* open);
    payroll::PayrollFormat format;
    QStringList findings;
};

// These are the scenario's four idents. Erasing one from a copy marks that person's month as not
// closed.
const std::set<std::int32_t> kAllClosed{101, 102, 103, 104};

} // namespace

TEST(PayrollCheckTest, WhatIsMissingOneLineEach)
{
    const Case cases[] = {
        {"nothing", [](auto*, auto*, auto*) {}, payroll::PayrollFormat::Lodas, {}},
        {"a month not closed", [](auto*, std::set<std::int32_t>* closed, auto*) { closed->erase(102); },
         payroll::PayrollFormat::Csv,
         {"Bernd Brandt (Ident-Nummer 102): Der Monat 11.2026 ist nicht abgeschlossen."}},
        {"no personnel number", [](payroll::PayrollSetup* s, auto*, auto*) { s->personnelNumbers.erase(104); },
         payroll::PayrollFormat::Lug,
         {"Dieter Dorn (Ident-Nummer 104): Die Personalnummer fehlt."}},
        {"a bucket without a wage type", [](payroll::PayrollSetup* s, auto*, auto*) { s->wageTypes.erase(B::Night); },
         payroll::PayrollFormat::Lodas,
         {"Bernd Brandt (Ident-Nummer 102): Nachtarbeit hat 120,00 Stunden, aber keine Lohnart."}},
        {"a bucket of days without a wage type",
         [](payroll::PayrollSetup* s, auto*, auto*) { s->wageTypes.erase(B::UrlaubDays); }, payroll::PayrollFormat::Csv,
         {"Anna Arnold (Ident-Nummer 101): Urlaubstage hat 2,00 Tage, aber keine Lohnart."}},
        {"a flagged day",
         [](auto*, auto*, std::vector<worktime::FlaggedDay>* open) {
             // The day belongs to Carla (103), whose finding carries the date and the check's
             // text.
             open->push_back({103, QDate(2026, 11, 4), "Mehr als 10 Stunden gearbeitet."});
         },
         payroll::PayrollFormat::Csv,
         {"Carla Claus (Ident-Nummer 103), 04.11.2026: weder korrigiert noch bestätigt: Mehr als 10 Stunden "
          "gearbeitet."}},
        {"the office's numbers for LODAS",
         [](payroll::PayrollSetup* s, auto*, auto*) {
             // LODAS needs both office numbers, and each one missing gives its own "Büro" finding.
             s->adviser.clear();
             s->client.clear();
         },
         payroll::PayrollFormat::Lodas,
         {"Büro: Die Beraternummer fehlt.", "Büro: Die Mandantennummer fehlt."}},
        {"the office's numbers, not needed for CSV",
         [](payroll::PayrollSetup* s, auto*, auto*) {
             s->adviser.clear();
             s->client.clear();
         },
         payroll::PayrollFormat::Csv, {}},
        {"several together, in the persons' order",
         [](payroll::PayrollSetup* s, std::set<std::int32_t>* closed, std::vector<worktime::FlaggedDay>* open) {
             // The office finding comes first. After it, the persons appear in the order shown:
             // 103, 102, 104, and then Anna (101), whose personnel number is erased. Within one
             // person the findings run: not closed, no number, wage types, then flagged days by
             // date.
             s->client.clear();
             s->wageTypes.erase(B::Worked);
             s->personnelNumbers.erase(101);
             closed->erase(101);
             // Both flagged days are Anna's, and they appear in date order.
             open->push_back({101, QDate(2026, 11, 2), "Kein \"Aus\"."});
             open->push_back({101, QDate(2026, 11, 9), "Kein \"Aus\"."});
         },
         payroll::PayrollFormat::Lodas,
         {"Büro: Die Mandantennummer fehlt.",
          "Carla Claus (Ident-Nummer 103): Arbeitszeit hat 133,00 Stunden, aber keine Lohnart.",
          "Bernd Brandt (Ident-Nummer 102): Arbeitszeit hat 150,00 Stunden, aber keine Lohnart.",
          "Dieter Dorn (Ident-Nummer 104): Arbeitszeit hat 127,35 Stunden, aber keine Lohnart.",
          "Anna Arnold (Ident-Nummer 101): Der Monat 11.2026 ist nicht abgeschlossen.",
          "Anna Arnold (Ident-Nummer 101): Die Personalnummer fehlt.",
          "Anna Arnold (Ident-Nummer 101): Arbeitszeit hat 160,50 Stunden, aber keine Lohnart.",
          "Anna Arnold (Ident-Nummer 101), 02.11.2026: weder korrigiert noch bestätigt: Kein \"Aus\".",
          "Anna Arnold (Ident-Nummer 101), 09.11.2026: weder korrigiert noch bestätigt: Kein \"Aus\"."}},
    };
    // Each case starts from fresh copies of the fixture, so a change never reaches the cases after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        payroll::PayrollSetup setup = PayrollFileSetup();
        std::set<std::int32_t> closed = kAllClosed;
        std::vector<worktime::FlaggedDay> open;
        c.change(&setup, &closed, &open);
        // The month is made after the change, so an erased wage type or number already shows in
        // it.
        const payroll::PayrollMonth month =
            payroll::PayrollMonth::Make(PayrollFileMonth(), PayrollFileBuckets(), setup, PayrollFileNames());
        const std::map<std::int32_t, QString> names = PayrollFileNames();
        // Findings gets the month, the format, the closed idents, the flagged days and the names,
        // all in one argument.
        EXPECT_EQ(payroll::PayrollCheck::Findings({month, c.format, closed, open, names}), c.findings);
    }
}

// A person flagged but without figures is named too; an ident without a name by its number.
TEST(PayrollCheckTest, AFlaggedPersonWithoutFigures)
{
    // The month has no buckets, so the flagged day is the only finding.
    const payroll::PayrollMonth month =
        payroll::PayrollMonth::Make(PayrollFileMonth(), {}, PayrollFileSetup(), PayrollFileNames());
    // With no names at all, the ident 7 is named only by its number.
    const std::map<std::int32_t, QString> names;
    const std::vector<worktime::FlaggedDay> open{{7, QDate(2026, 11, 3), "Kein \"Aus\"."}};
    EXPECT_EQ(payroll::PayrollCheck::Findings({month, payroll::PayrollFormat::Csv, {}, open, names}),
              QStringList{"Ident-Nummer 7, 03.11.2026: weder korrigiert noch bestätigt: Kein \"Aus\"."});
}
