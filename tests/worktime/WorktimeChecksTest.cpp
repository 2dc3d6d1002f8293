#include "worktime/WorktimeEvaluation.h"

#include "WorktimeFixture.h"

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

archive::ReadoutNote note(const char* readout, const char* readAt, QDate first, bool full = false)
{
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(readAt), "yyyy-MM-dd HH:mm:ss");
    return {QString::fromLatin1(readout), 9, at, first, at.date(), full ? 2615 : 40, 0, full};
}

class WorktimeChecksTest : public WorktimeFixture {
protected:
    void SetUp() override
    {
        WorktimeFixture::SetUp();
        QString error;
        ASSERT_TRUE(book_.setPlan(9, {QDate(2026, 1, 1), {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0}},
                                  &error));
    }
    std::vector<worktime::FlaggedDay> check(QDate from = {}, QDate to = {})
    {
        worktime::TargetCalendar calendar;
        QString error;
        EXPECT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
        worktime::WorktimeEvaluation evaluation(archive_, calendar);
        archive::ArchiveFilter filter;
        filter.from = from;
        filter.to = to;
        std::vector<worktime::FlaggedDay> flagged;
        EXPECT_TRUE(evaluation.check(filter, &flagged, &error)) << error.toStdString();
        return flagged;
    }
    void addNote(const archive::ReadoutNote& n)
    {
        QString error;
        ASSERT_TRUE(book_.noteReadout(n, &error)) << error.toStdString();
    }
};

} // namespace

TEST_F(WorktimeChecksTest, EachKindOfDayToLookAtIsFlaggedWithItsReason)
{
    store({
        // Mon: no "Aus" before Tuesday's first key.
        Event(9, "2026-11-02 08:00:00", 1, 4 * kHour),
        // Tue: 11 hours, ended.
        Event(9, "2026-11-03 07:00:00", 1, 11 * kHour), Event(9, "2026-11-03 18:00:00", kAus),
        // Wed: begun at 04:00, 10 hours after Tuesday's end.
        Event(9, "2026-11-04 04:00:00", 1, 4 * kHour), Event(9, "2026-11-04 08:00:00", kAus),
        // Mon 09.: a normal day; Tue 10.: still running at the read.
        Event(9, "2026-11-09 08:00:00", 1, 2 * kHour), Event(9, "2026-11-09 10:00:00", kAus),
        Event(9, "2026-11-10 08:00:00", 2, 0, true),
    });
    // The first readout ends on Wednesday 04.11., the second begins on Monday 09.11.: Thursday
    // and Friday are workdays no readout holds; its memory was full.
    addNote(note("9/a.hld", "2026-11-04 17:00:00", QDate(2026, 11, 2)));
    addNote(note("9/b.hld", "2026-11-10 12:00:00", QDate(2026, 11, 9), true));

    const struct {
        QDate date;
        const char* says;
    } expected[] = {
        {{2026, 11, 2}, "Kein \"Aus\""},
        {{2026, 11, 3}, "Mehr als 10 Stunden Arbeitszeit: 11:00"},
        {{2026, 11, 4}, "Ruhezeit von nur 10:00 Std. seit dem Arbeitsende am Vortag um 18:00"},
        {{2026, 11, 5}, "Lücke in den Auslesungen"},
        {{2026, 11, 6}, "Lücke in den Auslesungen"},
        {{2026, 11, 9}, "Speicher des Terminals war bei der Auslesung vom 10.11.2026 voll (2615 Einträge)"},
        {{2026, 11, 10}, "lief noch \"Taste 2\" seit 08:00"},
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
    worktime::MonthSheet sheet;
    ASSERT_TRUE(worktime::WorktimeEvaluation(archive_, calendar).month(9, "", 2026, 11, &sheet, &error));
    QStringList marked;
    for (const worktime::SheetDay& day : sheet.days)
        if (day.marks & worktime::Flagged)
            marked << day.date.toString("dd.") + QString::number(day.flags.size());
    EXPECT_EQ(marked.join(' '), "02.1 03.1 04.1 05.1 06.1 09.1 10.1");
}

TEST_F(WorktimeChecksTest, OrdinaryWeeksAreNotFlagged)
{
    store({
        // A day with a break, a day over midnight ended after it, a weekend without work,
        // exactly 10 hours, exactly 11 hours of rest.
        Event(9, "2026-11-02 08:00:00", 1, 4 * kHour), Event(9, "2026-11-02 12:00:00", kBreak),
        Event(9, "2026-11-02 12:30:00", 2, 4 * kHour), Event(9, "2026-11-02 16:30:00", kAus),
        Event(9, "2026-11-03 20:00:00", 1, 5 * kHour), Event(9, "2026-11-04 01:00:00", kAus),
        Event(9, "2026-11-05 07:00:00", 1, 10 * kHour), Event(9, "2026-11-05 17:00:00", kAus),
        Event(9, "2026-11-06 04:00:00", 1, 2 * kHour), Event(9, "2026-11-06 06:00:00", kAus),
        Event(9, "2026-11-09 08:00:00", 1, 2 * kHour), Event(9, "2026-11-09 10:00:00", kAus),
    });
    // Readouts that overlap, and one that begins on the workday after the last one's read
    // day (a weekend between: no workday missing).
    addNote(note("9/a.hld", "2026-11-04 17:00:00", QDate(2026, 11, 2)));
    addNote(note("9/b.hld", "2026-11-06 17:00:00", QDate(2026, 11, 3)));
    addNote(note("9/c.hld", "2026-11-10 12:00:00", QDate(2026, 11, 9)));
    const std::vector<worktime::FlaggedDay> flagged = check();
    for (const worktime::FlaggedDay& f : flagged)
        ADD_FAILURE() << f.date.toString(Qt::ISODate).toStdString() << ": " << f.reason.toStdString();
}
