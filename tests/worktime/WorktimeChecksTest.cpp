#include "worktime/WorktimeEvaluation.h"

#include "WorktimeFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

const QDate kLastRead(2026, 11, 10);

class WorktimeChecksTest : public WorktimeFixture {
protected:
    void storeFixture(const FlagFixture& fixture)
    {
        QString error;
        ASSERT_TRUE(StoreFixture(archive_, fixture, &error)) << error.toStdString();
    }
    // The checks with the balance counted up to `today` (by default the fixtures' last read).
    std::vector<worktime::FlaggedDay> check(QDate from = {}, QDate to = {}, QDate today = kLastRead)
    {
        worktime::TargetCalendar calendar;
        QString error;
        EXPECT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
        calendar.setToday(today);
        worktime::WorktimeEvaluation evaluation(archive_, calendar);
        archive::ArchiveFilter filter;
        filter.from = from;
        filter.to = to;
        std::vector<worktime::FlaggedDay> flagged;
        EXPECT_TRUE(evaluation.check(filter, &flagged, &error)) << error.toStdString();
        return flagged;
    }
};

} // namespace

TEST_F(WorktimeChecksTest, EachKindOfDayToLookAtIsFlaggedWithItsReason)
{
    storeFixture(OneOfEachFlag());
    const struct {
        QDate date;
        const char* says;
    } expected[] = {
        {{2026, 11, 2}, "Kein \"Aus\""},
        {{2026, 11, 2}, "Arbeit ohne \"Aus\" vom 02.11.2026 08:00 Uhr an über 34:00 Std. (mehr als 16 Std.)"},
        {{2026, 11, 3}, "Mehr als 10 Stunden Arbeitszeit: 11:00"},
        {{2026, 11, 4}, "Ruhezeit von nur 10:00 Std. seit dem Arbeitsende am Vortag um 18:00"},
        {{2026, 11, 5}, "Lücke in den Auslesungen"},
        {{2026, 11, 6}, "Lücke in den Auslesungen"},
        {{2026, 11, 10}, "lief noch \"Taste 2\" seit 08:00"},
        {{2026, 11, 10}, "Speicher des Terminals war bei der Auslesung vom 10.11.2026 voll (2615 Einträge): Nach dem "
                         "letzten Eintrag vom 10.11.2026 um 08:00 Uhr wurde nichts mehr aufgezeichnet"},
    };
    const std::vector<worktime::FlaggedDay> flagged = check();
    ASSERT_EQ(flagged.size(), std::size(expected));
    for (std::size_t i = 0; i < flagged.size(); ++i) {
        EXPECT_EQ(flagged[i].ident, 9);
        EXPECT_EQ(flagged[i].date, expected[i].date) << i;
        EXPECT_TRUE(flagged[i].reason.contains(QString::fromUtf8(expected[i].says))) << flagged[i].reason.toStdString();
    }

    // A period sees only its own days, and the day before it only for the rest.
    const std::vector<worktime::FlaggedDay> wednesday = check(QDate(2026, 11, 4), QDate(2026, 11, 4));
    ASSERT_EQ(wednesday.size(), 1u);
    EXPECT_TRUE(wednesday[0].reason.contains("Ruhezeit"));

    // The month's sheet carries them as marks with their sentences.
    worktime::TargetCalendar calendar;
    QString error;
    ASSERT_TRUE(calendar.load(archive_, &error));
    calendar.setToday(kLastRead);
    worktime::MonthSheet sheet;
    ASSERT_TRUE(worktime::WorktimeEvaluation(archive_, calendar).month(9, "", 2026, 11, &sheet, &error));
    QStringList marked;
    for (const worktime::SheetDay& day : sheet.days)
        if (day.marks & worktime::Flagged)
            marked << day.date.toString("dd.") + QString::number(day.flags.size());
    EXPECT_EQ(marked.join(' '), "02.2 03.1 04.1 05.1 06.1 10.2");
}

// The log of a full memory grows no more: what was recorded after its last entry up to the
// read is lost. Each day from that entry to the read is flagged once, also when the full
// terminal is read again before it is emptied; a memory not full flags nothing.
TEST(WorktimeFullMemoryTest, FlagsTheDaysFromTheLastEntryToTheRead)
{
    const std::vector<archive::ArchiveRecord> rows = {
        Event(9, "2026-11-02 08:00:00", 1, 8 * kHour), Event(9, "2026-11-02 16:00:00", kAus),
        Event(9, "2026-11-05 08:00:00", 1, 6 * kHour), Event(9, "2026-11-05 14:00:00", kAus),
    };
    const auto first = Note("9/a.hld", "2026-11-09 12:00:00", QDate(2026, 11, 2), true);
    const auto again = Note("9/b.hld", "2026-11-12 07:00:00", QDate(2026, 11, 2), true);
    const auto notFull = Note("9/a.hld", "2026-11-09 12:00:00", QDate(2026, 11, 2), false);
    const struct {
        const char* what;
        std::vector<archive::ReadoutNote> notes;
        QDate from, to;
        const char* days; // the days flagged, each with the read that lost it
    } cases[] = {
        {"read once", {first}, {}, {}, "05.11.:09.11. 06.11.:09.11. 07.11.:09.11. 08.11.:09.11. 09.11.:09.11."},
        {"read twice",
         {first, again},
         {},
         {},
         "05.11.:09.11. 06.11.:09.11. 07.11.:09.11. 08.11.:09.11. 09.11.:09.11. 10.11.:12.11. 11.11.:12.11. "
         "12.11.:12.11."},
        {"read twice, days asked for", {first, again}, {2026, 11, 9}, {2026, 11, 10}, "09.11.:09.11. 10.11.:12.11."},
        {"not full", {notFull}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(StoreFixture(archive, {rows, c.notes}, &error)) << error.toStdString();
        worktime::TargetCalendar calendar;
        ASSERT_TRUE(calendar.load(archive, &error)) << error.toStdString();
        calendar.setToday(QDate(2026, 11, 12));
        archive::ArchiveFilter filter;
        filter.from = c.from;
        filter.to = c.to;
        std::vector<worktime::FlaggedDay> flagged;
        ASSERT_TRUE(worktime::WorktimeEvaluation(archive, calendar).check(filter, &flagged, &error)) << error.toStdString();
        QStringList days;
        for (const worktime::FlaggedDay& f : flagged) {
            if (!f.reason.startsWith("Der Speicher des Terminals war bei der Auslesung vom "))
                continue;
            EXPECT_TRUE(f.reason.contains("Nach dem letzten Eintrag vom 05.11.2026 um 14:00 Uhr wurde nichts mehr "
                                          "aufgezeichnet; was bis zur Auslesung gestempelt wurde, ist verloren."))
                << f.reason.toStdString();
            days << f.date.toString("dd.MM.") + ":" + f.reason.mid(53, 6);
        }
        EXPECT_EQ(days.join(' ').toStdString(), c.days) << c.what;
    }
}

TEST_F(WorktimeChecksTest, OrdinaryWeeksAreNotFlagged)
{
    storeFixture(OrdinaryWeeks());
    // Up to the day before the last read: that day is not yet collected.
    const std::vector<worktime::FlaggedDay> flagged = check({}, {}, kLastRead.addDays(-1));
    for (const worktime::FlaggedDay& f : flagged)
        ADD_FAILURE() << f.date.toString(Qt::ISODate).toStdString() << ": " << f.reason.toStdString();
}

// The first day of the days asked for is measured against the end of the day before it,
// whichever way the days are asked for (the check, the month's sheet, the window's
// persons), also where the balance begins with them.
TEST_F(WorktimeChecksTest, TheFirstDayAskedForIsCheckedForRestSinceTheDayBefore)
{
    storeFixture({{Event(9, "2026-11-30 14:00:00", 1, 8 * kHour), Event(9, "2026-11-30 22:00:00", kAus),
                   Event(9, "2026-12-01 06:00:00", 1, 2 * kHour), Event(9, "2026-12-01 08:00:00", kAus)},
                  {}});
    const QDate first(2026, 12, 1), last(2026, 12, 31);
    QString error;
    // The balance starts with December: the evaluation's own days begin there.
    ASSERT_TRUE(book_.setOpeningBalance(9, {first, 0}, &error)) << error.toStdString();
    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(archive_, &error));
    calendar.setToday(first); // the days after it owe nothing yet
    worktime::WorktimeEvaluation evaluation(archive_, calendar);

    QStringList found;
    for (const worktime::FlaggedDay& f : check(first, last, first))
        found << "check " + f.date.toString("dd.MM.") + " " + f.reason.left(20);
    worktime::MonthSheet sheet;
    ASSERT_TRUE(evaluation.month(9, "", 2026, 12, &sheet, &error)) << error.toStdString();
    for (const worktime::SheetDay& day : sheet.days)
        for (const QString& reason : day.flags)
            found << "month " + day.date.toString("dd.MM.") + " " + reason.left(20);
    worktime::PersonEvaluation person(first, last);
    ASSERT_TRUE(evaluation.person(9, first, last, records::SummaryPeriod::Month, &person, &error));
    for (const worktime::FlaggedDay& f : person.flagged)
        found << "person " + f.date.toString("dd.MM.") + " " + f.reason.left(20);
    EXPECT_EQ(found.join('\n').toStdString(), "check 01.12. Ruhezeit von nur 8:0\n"
                                              "month 01.12. Ruhezeit von nur 8:0\n"
                                              "person 01.12. Ruhezeit von nur 8:0");
}
