// The demo's working-time book (scripts/demo-archive.sh), made as on 9 December 2026: three
// terminals collected weekly from 19 October to 30 November, with their names, plans, a
// Bundesland and an absence; what the archive window would show of November is there: every
// working day of every person collected with no gap, the Soll of the plans, a flagged day,
// the export and the timesheet beside it.
#include "Faketime.h"
#include "ProgramRun.h"

#include "archive/Archive.h"
#include "archive/ArchivePersons.h"
#include "archive/WorktimeBook.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <QFile>

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kHour = 3600;

TEST(DemoArchiveTest, TheBookHoldsSixWeeksOfThreePersonsWithTheirTargets)
{
    hltest::ByteNamedFolder folder;
    hltest::ProgramOptions options = hltest::HeadlessProgram(folder);
    options.env.push_back("HL_DEMO_TODAY=2026-12-09");
    // The script runs hlctl under faketime.
    options.env.push_back("ASAN_OPTIONS=" + hltest::AsanOptionsBesideFaketime());
    const hltest::ProgramResult r = hltest::RunProgram(
        "/bin/bash", {std::string(HL_SOURCE_DIR) + "/scripts/demo-archive.sh", HL_BUILD_DIR, folder.root()}, options);
    ASSERT_EQ(r.exitCode, 0) << hltest::Describe(r);

    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(QString::fromStdString(folder.path("archiv")), {}, &error)) << error.toStdString();
    std::vector<archive::PersonEntry> persons;
    ASSERT_TRUE(archive::ArchivePersons::Read(archive, &persons, &error)) << error.toStdString();
    ASSERT_EQ(persons.size(), 3u);
    const QString names[] = {QStringLiteral("Anna Müller"), QStringLiteral("Jan Berger"), QStringLiteral("Ece Kaya")};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(persons[p].ident, static_cast<std::int32_t>(10000001 + p));
        EXPECT_EQ(persons[p].name, names[p]);
        EXPECT_EQ(persons[p].firstDay, QDate(2026, 10, 19));
        EXPECT_EQ(persons[p].lastDay, QDate(2026, 11, 30));
    }

    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(archive, &error)) << error.toStdString();
    calendar.setToday(QDate(2026, 12, 9));
    EXPECT_EQ(calendar.land(), "BY");
    worktime::WorktimeEvaluation evaluation(archive, calendar);
    // November 2026 in Bavaria: 21 working days, none a public holiday (Allerheiligen is a Sunday).
    const std::int64_t soll[] = {(17 * 8 + 4 * 6) * kHour, 21 * (7 * kHour + 42 * 60)};
    for (std::size_t p = 0; p < 3; ++p) {
        std::vector<worktime::TargetPeriod> periods;
        ASSERT_TRUE(evaluation.periods(persons[p].ident, QDate(2026, 11, 1), QDate(2026, 11, 30), records::SummaryPeriod::Month,
                                       &periods, &error))
            << error.toStdString();
        ASSERT_EQ(periods.size(), 1u);
        EXPECT_GT(periods[0].workedSeconds, 100 * kHour) << names[p].toStdString();
        if (p < 2) {
            EXPECT_EQ(periods[0].targetSeconds, soll[p]) << names[p].toStdString();
        }
    }
    std::map<std::pair<std::int32_t, QDate>, QString> absences;
    ASSERT_TRUE(archive::WorktimeBook(archive).absences(std::nullopt, &absences, &error));
    EXPECT_EQ(absences, (std::map<std::pair<std::int32_t, QDate>, QString>{
                            {{10000003, QDate(2026, 11, 10)}, QStringLiteral("Urlaub")},
                            {{10000003, QDate(2026, 11, 11)}, QStringLiteral("Urlaub")}}));

    // A day to look at, and no working day that no collection brought.
    archive::ArchiveFilter november;
    november.from = QDate(2026, 11, 1);
    november.to = QDate(2026, 11, 30);
    std::vector<worktime::FlaggedDay> flagged;
    ASSERT_TRUE(evaluation.check(november, &flagged, &error)) << error.toStdString();
    EXPECT_FALSE(flagged.empty());
    std::vector<worktime::FlaggedDay> gaps;
    ASSERT_TRUE(evaluation.readoutChecks({10000001, 10000002, 10000003}, QDate(2026, 10, 19), QDate(2026, 11, 30), &gaps,
                                         &error));
    for (const worktime::FlaggedDay& day : gaps)
        EXPECT_FALSE(day.reason.startsWith(QStringLiteral("Lücke"))) << day.reason.toStdString();

    EXPECT_TRUE(folder.read("Stundenzettel-2026-11.pdf").startsWith("%PDF"));
    EXPECT_GT(folder.read("export.txt").count('\n'), 3 * 30 * 4); // at least four events a working day
}

} // namespace
