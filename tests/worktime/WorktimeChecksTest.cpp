#include "worktime/WorktimeEvaluation.h"

#include "WorktimeFixture.h"
#include "worktime/Hours.h"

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

// A workday that owes without any record, absence or holiday is flagged wherever days are
// asked for (the check, the month's Vermerk, the window's persons): "keine Buchung" where a
// collected readout holds it or it lies before the first one, "noch nicht eingesammelt"
// after the terminal's last read, up to today. An absence, a company holiday, a weekend and
// the days after today are not.
TEST_F(WorktimeChecksTest, AWorkdayWithoutAnyRecordIsFlaggedEverywhere)
{
    storeFixture({{Event(9, "2026-11-04 08:00:00", 1, 8 * kHour), Event(9, "2026-11-04 16:00:00", kAus),
                   Event(9, "2026-11-06 08:00:00", 1, 8 * kHour), Event(9, "2026-11-06 16:00:00", kAus),
                   Event(9, "2026-11-10 08:00:00", 1, 8 * kHour), Event(9, "2026-11-10 16:00:00", kAus)},
                  {Note("9/a.hld", "2026-11-10 17:00:00", QDate(2026, 11, 4))}});
    QString error;
    ASSERT_TRUE(book_.setAbsence(9, QDate(2026, 11, 9), QDate(2026, 11, 9), "Urlaub", &error)) << error.toStdString();
    ASSERT_TRUE(book_.setCompanyHoliday(QDate(2026, 11, 12), "Betriebsausflug", &error)) << error.toStdString();
    const QDate first(2026, 11, 1), last(2026, 11, 30), today(2026, 11, 13);
    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(archive_, &error));
    calendar.setToday(today);
    worktime::WorktimeEvaluation evaluation(archive_, calendar);

    const auto kind = [](const QString& reason) {
        if (reason.contains("vor dem ersten Tag der eingesammelten Auslesungen (04.11.2026)") &&
            reason.contains("keine Buchung"))
            return QStringLiteral("before");
        if (reason.contains("keine Buchung, keinen Urlaub, keine Krankheit und keinen Feiertag"))
            return QStringLiteral("none");
        if (reason.contains("noch nicht eingesammelt: Die letzte Auslesung des Terminals war am 10.11.2026 um 17:00"))
            return QStringLiteral("later");
        return QStringLiteral("other: ") + reason;
    };
    const char* const expected = "02.11. before, 03.11. before, 05.11. none, 11.11. later, 13.11. later";
    QStringList checked, months, persons;
    for (const worktime::FlaggedDay& f : check({}, {}, today))
        checked << f.date.toString("dd.MM. ") + kind(f.reason);
    worktime::MonthSheet sheet;
    ASSERT_TRUE(evaluation.month(9, "", 2026, 11, &sheet, &error)) << error.toStdString();
    for (const worktime::SheetDay& day : sheet.days)
        for (const QString& reason : day.flags)
            months << day.date.toString("dd.MM. ") + kind(reason);
    worktime::PersonEvaluation person(first, last);
    ASSERT_TRUE(evaluation.person(9, first, last, records::SummaryPeriod::Week, &person, &error));
    for (const worktime::FlaggedDay& f : person.flagged)
        persons << f.date.toString("dd.MM. ") + kind(f.reason);
    EXPECT_EQ(checked.join(", ").toStdString(), expected);
    EXPECT_EQ(months.join(", ").toStdString(), expected);
    EXPECT_EQ(persons.join(", ").toStdString(), expected);
    // Each says what the balance loses.
    EXPECT_TRUE(sheet.days[4].flags.value(0).contains("(Soll 8:00 Std.)")) << sheet.days[4].flags.join('|').toStdString();
}

// A night worker on "So-Do=8:00": shifts from 22:00 with a break to 06:30 the next morning,
// each ended by "Aus". Each shift is one line of the evening's day (Beginn 22:00, Ende
// 06:30, Pause 0:30, Ist 8:00 against that day's Soll), and no day is flagged.
TEST_F(WorktimeChecksTest, NightShiftsAreOneLineOfTheEveningAndFlagNothing)
{
    std::vector<archive::ArchiveRecord> rows;
    for (QDate day(2026, 11, 1); day <= QDate(2026, 11, 12); day = day.addDays(1)) {
        if (day.dayOfWeek() == 5 || day.dayOfWeek() == 6)
            continue;
        const QDateTime evening(day, QTime(22, 0));
        const std::pair<std::int64_t, std::pair<int, std::int64_t>> events[] = {
            {0, {1, 4 * kHour}}, {4 * kHour, {kBreak, 0}}, {4 * kHour + 30 * kMinute, {1, 4 * kHour}},
            {8 * kHour + 30 * kMinute, {kAus, 0}}};
        for (const auto& [after, event] : events) {
            const QByteArray text = evening.addSecs(after).toString("yyyy-MM-dd HH:mm:ss").toLatin1();
            rows.push_back(Event(9, text.constData(), event.first, event.second));
        }
    }
    storeFixture({rows, {Note("9/a.hld", "2026-11-13 07:00:00", QDate(2026, 11, 1))}});
    QString error;
    // Replaces the fixture's Mo-Fr plan from the same day.
    ASSERT_TRUE(book_.setPlan(9, {QDate(2026, 1, 1), {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0, 8 * kHour}},
                              &error));
    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(archive_, &error));
    calendar.setToday(QDate(2026, 11, 13));
    worktime::WorktimeEvaluation evaluation(archive_, calendar);

    for (const worktime::FlaggedDay& f : check({}, {}, QDate(2026, 11, 13)))
        ADD_FAILURE() << f.date.toString(Qt::ISODate).toStdString() << ": " << f.reason.toStdString();
    worktime::MonthSheet sheet;
    ASSERT_TRUE(evaluation.month(9, "", 2026, 11, &sheet, &error)) << error.toStdString();
    QStringList lines;
    for (const worktime::SheetDay& day : sheet.days) {
        if (day.date.day() > 14)
            break;
        lines << day.date.toString("dd.MM. ") + (day.firstStart ? day.firstStart->toString("HH:mm") : "-") + " " +
                     (day.lastEnd ? day.lastEnd->toString("HH:mm") : "-") + " " + worktime::Hours::Text(day.breakSeconds) +
                     " " + worktime::Hours::Text(day.workedSeconds) + " " + worktime::Hours::Text(day.targetSeconds) +
                     (day.flags.isEmpty() ? "" : " flagged");
    }
    const QString shift = " 22:00 06:30 0:30 8:00 8:00";
    const QString off = " - - 0:00 0:00 0:00";
    const QStringList expected = {"01.11." + shift, "02.11." + shift, "03.11." + shift, "04.11." + shift,
                                  "05.11." + shift, "06.11." + off,   "07.11." + off,   "08.11." + shift,
                                  "09.11." + shift, "10.11." + shift, "11.11." + shift, "12.11." + shift,
                                  "13.11." + off,   "14.11." + off};
    EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(sheet.balanceAfterSeconds, 0);
}

// The legal limit is measured on the day's Ist as shown, and the sentence gives that figure:
// a day that reads 10:00 is not over it.
TEST_F(WorktimeChecksTest, TheTenHourLimitSpeaksOfTheShownIst)
{
    const struct {
        std::int64_t seconds; // key 1 from 07:00, then key 2 for as long
        const char* flag;     // none: not flagged
    } cases[] = {
        {5 * kHour + 14, nullptr},                                         // 10:00:28
        {5 * kHour + 15, "Mehr als 10 Stunden Arbeitszeit: 10:01 Std."},   // 10:00:30
        {5 * kHour + 3 * kMinute + 14, "Mehr als 10 Stunden Arbeitszeit: 10:06 Std."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        QTemporaryDir dir;
        archive::Archive archive;
        archive::Archive::Stored stored;
        QString error;
        const QByteArray second =
            QDateTime(QDate(2026, 11, 3), QTime(7, 0)).addSecs(c.seconds).toString("yyyy-MM-dd HH:mm:ss").toLatin1();
        const QByteArray end =
            QDateTime(QDate(2026, 11, 3), QTime(7, 0)).addSecs(2 * c.seconds).toString("yyyy-MM-dd HH:mm:ss").toLatin1();
        ASSERT_TRUE(archive.open(dir.path(), {}, &error) &&
                    archive.store({Event(9, "2026-11-03 07:00:00", 1, c.seconds), Event(9, second.constData(), 2, c.seconds),
                                   Event(9, end.constData(), kAus)},
                                  &stored, &error))
            << error.toStdString();
        worktime::TargetCalendar calendar;
        ASSERT_TRUE(calendar.load(archive, &error));
        std::vector<worktime::FlaggedDay> flagged;
        ASSERT_TRUE(worktime::WorktimeEvaluation(archive, calendar).check({}, &flagged, &error));
        QStringList reasons;
        for (const worktime::FlaggedDay& f : flagged)
            reasons << f.reason;
        EXPECT_EQ(reasons, c.flag ? QStringList{QString::fromUtf8(c.flag)} : QStringList());
    }
}
