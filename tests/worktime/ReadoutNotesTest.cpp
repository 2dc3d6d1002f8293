// The readout notes the checks of some days look at (WorktimeBook::readoutsFrom) give the same
// flags for those days as every note of the person does: gaps between readouts, full
// memories, days before the first readout and days not collected yet.
#include "worktime/WorktimeChecks.h"

#include "WorktimeFixture.h"

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

class ReadoutNotesTest : public WorktimeFixture {
protected:
    // Gives the flags that the readout checks and then the missing-day checks add, in that order,
    // for person 9 from `from` to `to`. Monday to Friday counts as a workday owing 8 hours and
    // 15.03.2026 as today, so two note lists can be compared by what they flag.
    std::vector<worktime::FlaggedDay> flags(const std::vector<archive::ReadoutNote>& noted, QDate from, QDate to)
    {
        // lastEntries is handed this copy, so the caller's list reaches it unchanged for each
        // call.
        std::vector<archive::ReadoutNote> notes = noted;
        QString error;
        EXPECT_TRUE(book_.lastEntries(&notes, &error)) << error.toStdString();
        std::vector<worktime::FlaggedDay> flagged;
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 5 and below are Monday to Friday.
        const auto weekday = [](QDate day) { return day.dayOfWeek() <= 5; };
        worktime::WorktimeChecks::OfReadouts(notes, [&](std::int32_t, QDate day) { return weekday(day); }, from, to,
                                             &flagged);
        worktime::WorktimeChecks::OfMissingDays(
            9, from, to, {}, [&](QDate day) { return weekday(day) ? 8 * kHour : 0; }, notes, QDate(2026, 3, 15),
            &flagged);
        return flagged;
    }
};

// One line per flag, as "dd.MM. reason", so a mismatch shows the differing days and reasons; the
// year is left out.
std::string text(const std::vector<worktime::FlaggedDay>& flagged)
{
    std::string out;
    for (const worktime::FlaggedDay& f : flagged)
        out += f.date.toString("dd.MM. ").toStdString() + f.reason.toStdString() + "\n";
    return out;
}

} // namespace

TEST_F(ReadoutNotesTest, TheNotesOfTheDaysAskedForFlagWhatAllNotesFlag)
{
    store({Event(9, "2026-01-28 08:00:00", 1, kHour), Event(9, "2026-02-02 08:00:00", 1, kHour),
           Event(9, "2026-03-12 08:00:00", 1, kHour), Event(9, "2026-03-15 08:00:00", 1, kHour)});
    // Gaps, full memories, a readout that held nothing, readouts that overlap.
    for (const archive::ReadoutNote& note : {
             Note("9/a.hld", "2026-01-10 18:00:00", QDate(2026, 1, 5)),
             Note("9/b.hld", "2026-01-24 18:00:00", QDate(2026, 1, 14)),
             Note("9/c.hld", "2026-02-07 18:00:00", QDate(2026, 1, 26), true),
             Note("9/d.hld", "2026-02-14 18:00:00", QDate()),
             Note("9/e.hld", "2026-03-14 18:00:00", QDate(2026, 2, 20)),
             Note("9/f.hld", "2026-03-21 18:00:00", QDate(2026, 3, 10), true),
             Note("9/g.hld", "2026-04-18 18:00:00", QDate(2026, 3, 30)),
             Note("9/h.hld", "2026-05-02 18:00:00", QDate(2026, 4, 19)),
         }) {
        QString error;
        ASSERT_TRUE(book_.noteReadout(note, &error)) << error.toStdString();
    }
    std::vector<archive::ReadoutNote> all;
    QString error;
    ASSERT_TRUE(book_.readouts(&all, &error, 9)) << error.toStdString();
    // Every start day from before the first note to after the last one, so windows begin before,
    // inside and after each readout.
    for (QDate from(2025, 12, 20); from <= QDate(2026, 5, 20); from = from.addDays(1)) {
        SCOPED_TRACE(from.toString("dd.MM.yyyy").toStdString());
        std::vector<archive::ReadoutNote> some;
        ASSERT_TRUE(book_.readoutsFrom(9, from, &some, &error)) << error.toStdString();
        // The notes for a start day are a subset of all of the person's notes.
        EXPECT_LE(some.size(), all.size());
        // A single day, a week and about a month from each start day.
        for (const int days : {0, 6, 30}) {
            const QDate to = from.addDays(days);
            EXPECT_EQ(text(flags(some, from, to)), text(flags(all, from, to)));
        }
    }
    // What lies far behind the days asked for is not read.
    std::vector<archive::ReadoutNote> late;
    // From 20.04.2026, g and h are kept along with a and f, and the other four notes are not.
    ASSERT_TRUE(book_.readoutsFrom(9, QDate(2026, 4, 20), &late, &error)) << error.toStdString();
    std::vector<QString> read;
    for (const archive::ReadoutNote& n : late)
        read.push_back(n.readout);
    // The parentheses keep the braced list's commas from splitting the macro's arguments.
    EXPECT_EQ(read, (std::vector<QString>{"9/a.hld", "9/f.hld", "9/g.hld", "9/h.hld"}));
}
