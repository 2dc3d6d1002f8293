#include "worktime/WorktimeEvaluation.h"

#include "WorkingTimeActWeeks.h"
#include "WorktimeFixture.h"
#include "worktime/Hours.h"
#include "worktime/PersonDays.h"
#include "worktime/WorktimeChecks.h"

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
        {{2026, 11, 3}, "Zu wenig Pause nach § 4 ArbZG: 11:00 Std. Arbeit, nur 0:00 Std. Pause (mindestens 0:45 Std."},
        {{2026, 11, 3}, "Mehr als 6:00 Std. Arbeit am Stück ohne Pause (§ 4 ArbZG): 11:00 Std. von 07:00 bis 18:00 Uhr"},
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
    EXPECT_EQ(marked.join(' '), "02.2 03.3 04.1 05.1 06.1 10.2");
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
    std::vector<archive::ArchiveRecord> rows;
    for (const int day : {4, 6, 10})
        for (const archive::ArchiveRecord& r : SpanRows(QDate(2026, 11, day), "08:00-12:00 12:30-16:30"))
            rows.push_back(r);
    storeFixture({rows,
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
    // The evening of a Sunday is Sunday work: the clinic may work then.
    ASSERT_TRUE(worktime::WorktimeRules::Store(book_, "sonntagsarbeit", "Krankenhaus (§ 10 ArbZG)", &error));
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
            if (!f.reason.contains("§ 4 ArbZG")) // no break between the keys: the breaks' own checks
                reasons << f.reason;
        EXPECT_EQ(reasons, c.flag ? QStringList{QString::fromUtf8(c.flag)} : QStringList());
    }
}

namespace {

std::map<QDate, worktime::DayWork> DaysOf(const std::vector<archive::ArchiveRecord>& rows)
{
    worktime::PersonDays days({}, {});
    for (const archive::ArchiveRecord& r : rows)
        days.add(r);
    days.finish();
    return days.takeDays();
}

// Days worked, each `seconds` long, as the checks of whole days see them.
std::map<QDate, worktime::DayWork> Worked(const std::vector<std::pair<QDate, std::int64_t>>& list)
{
    std::map<QDate, worktime::DayWork> days;
    for (const auto& [date, seconds] : list) {
        days[date].workedSeconds = seconds;
        days[date].events = true;
    }
    return days;
}

QString Reasons(const std::vector<worktime::FlaggedDay>& flagged)
{
    QStringList lines;
    for (const worktime::FlaggedDay& f : flagged)
        lines << f.date.toString("dd.MM.yyyy") + ": " + f.reason;
    return lines.join('\n');
}

// Each expected text must be in its own reason, in order, and nothing more.
void ExpectReasons(const std::vector<worktime::FlaggedDay>& flagged, const std::vector<QString>& expected,
                   const char* what)
{
    const QString all = Reasons(flagged);
    ASSERT_EQ(flagged.size(), expected.size()) << what << "\n" << all.toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(all.section('\n', static_cast<qsizetype>(i), static_cast<qsizetype>(i)).contains(expected[i]))
            << what << ": " << expected[i].toStdString() << "\n" << all.toStdString();
}

const QDate kMonday(2026, 11, 2);

} // namespace

// The breaks count from the time worked, not from the presence; a break of less than 15
// minutes neither counts nor interrupts the work in a row.
TEST(WorktimeBreaksTest, WorkNeedsItsBreaksAndNoMoreThanSixHoursInARow)
{
    const struct {
        const char* what;
        const char* spans;
        std::vector<QString> flags;
        std::function<void(worktime::WorktimeRules&)> rules = nullptr;
    } cases[] = {
        {"exactly 6:00 without a break", "08:00-14:00", {}},
        {"6:01 without a break",
         "08:00-14:01",
         {"Zu wenig Pause nach § 4 ArbZG: 6:01 Std. Arbeit, nur 0:00 Std. Pause (mindestens 0:30 Std.; Pausen unter "
          "0:15 Std. zählen nicht).",
          "Mehr als 6:00 Std. Arbeit am Stück ohne Pause (§ 4 ArbZG): 6:01 Std. von 08:00 bis 14:01 Uhr"}},
        {"exactly 9:00 with 0:30", "08:00-12:00 12:30-17:30", {}},
        {"9:01 with 0:30", "08:00-12:00 12:30-17:31", {"9:01 Std. Arbeit, nur 0:30 Std. Pause (mindestens 0:45 Std."}},
        {"9:01 of presence is 8:31 of work", "08:00-12:00 12:30-17:01", {}},
        {"two breaks of 15 minutes", "08:00-11:00 11:15-11:45 12:00-15:00", {}},
        {"a break of 14 minutes does not count",
         "08:00-11:00 11:14-11:45 12:00-15:00",
         {"6:31 Std. Arbeit, nur 0:15 Std. Pause (mindestens 0:30 Std."}},
        {"a break of 14 minutes does not end the work in a row",
         "08:00-12:00 12:14-14:30 15:00-16:00",
         {"Mehr als 6:00 Std. Arbeit am Stück ohne Pause (§ 4 ArbZG): 6:16 Std. von 08:00 bis 14:30 Uhr"}},
        {"enough break, too late", "06:00-12:30 13:15-14:00", {"6:30 Std. von 06:00 bis 12:30 Uhr"}},
        {"an agreement's thresholds",
         "08:00-12:00 12:20-17:00",
         {"8:40 Std. Arbeit, nur 0:20 Std. Pause (mindestens 0:25 Std.; Pausen unter 0:10 Std."},
         [](worktime::WorktimeRules& r) {
             r.breakNeeded = 25 * kMinute;
             r.shortestBreak = 10 * kMinute;
         }},
    };
    for (const auto& c : cases) {
        worktime::WorktimeRules rules;
        if (c.rules)
            c.rules(rules);
        std::vector<worktime::FlaggedDay> flagged;
        worktime::WorktimeChecks::OfDays(9, DaysOf(SpanRows(kMonday, c.spans)), &flagged, rules);
        ExpectReasons(flagged, c.flags, c.what);
        for (const worktime::FlaggedDay& f : flagged)
            EXPECT_EQ(f.date, kMonday) << c.what;
    }
}

// The daily maximum and the rest take their thresholds from the rules; the law's give the
// sentences as they always were.
TEST(WorktimeBreaksTest, MaximumAndRestFollowTheRules)
{
    const std::vector<archive::ArchiveRecord> monday = SpanRows(kMonday, "07:00-12:00 12:45-17:15");
    std::vector<archive::ArchiveRecord> rows = monday;
    for (const archive::ArchiveRecord& r : SpanRows(kMonday.addDays(1), "03:00-07:00"))
        rows.push_back(r);
    const struct {
        const char* what;
        std::vector<QString> flags;
        std::function<void(worktime::WorktimeRules&)> rules = nullptr;
    } cases[] = {
        {"the law", {"Ruhezeit von nur 9:45 Std. seit dem Arbeitsende am Vortag um 17:15 Uhr (mindestens 11 Std.)."}},
        {"9 hours at most, 9:30 of rest",
         {"Mehr als 9 Stunden Arbeitszeit: 9:30 Std."},
         [](worktime::WorktimeRules& r) {
             r.maxWork = 9 * kHour;
             r.minRest = 9 * kHour + 30 * kMinute;
         }},
        {"10:30 of rest", {"(mindestens 10:30 Std.)."}, [](worktime::WorktimeRules& r) { r.minRest = 10 * kHour + 30 * kMinute; }},
    };
    for (const auto& c : cases) {
        worktime::WorktimeRules rules;
        if (c.rules)
            c.rules(rules);
        std::vector<worktime::FlaggedDay> flagged;
        worktime::WorktimeChecks::OfDays(9, DaysOf(rows), &flagged, rules);
        ExpectReasons(flagged, c.flags, c.what);
    }
}

// The running average per workday (Monday to Saturday, and a Sunday worked) over the weeks
// up to a day is flagged on the day it rises above 8 hours, once until it falls back; days
// without work count with none.
TEST(WorktimeAverageTest, TheDayTheAverageRisesAboveIsFlagged)
{
    const auto d = [](int offset) { return kMonday.addDays(offset); };
    // Monday to Saturday of the week `week` (0: the one of kMonday), each `seconds` long.
    const auto week = [&](int from, std::int64_t seconds, std::vector<std::pair<QDate, std::int64_t>> days = {}) {
        for (int i = 0; i < 6; ++i)
            days.push_back({d(from * 7 + i), seconds});
        return days;
    };
    const std::int64_t h8 = 8 * kHour;
    auto saturdayLonger = week(0, h8);
    saturdayLonger.back().second = h8 + 30 * kMinute;
    auto saturdayOff = week(0, 9 * kHour + 30 * kMinute);
    saturdayOff.back().second = 0;
    auto withSunday = week(0, h8);
    withSunday.push_back({d(6), 2 * kHour});
    const struct {
        const char* what;
        std::vector<std::pair<QDate, std::int64_t>> days;
        int weeks;
        std::vector<QDate> flagged;
        QString says = {};
    } cases[] = {
        {"8:00 every workday", week(0, h8), 1, {}},
        {"Saturday 8:30 lifts the week over",
         saturdayLonger,
         1,
         {d(5)},
         "Im Durchschnitt mehr als 8:00 Std. je Werktag (§ 3 ArbZG): 8:05 Std. in der Woche bis zu diesem Tag (6 "
         "Werktage von Montag bis Samstag, zusammen 48:30 Std.)."},
        {"a free Saturday is a workday of the average", saturdayOff, 1, {}},
        {"a Sunday worked is one too", withSunday, 1, {}},
        {"over on Saturday, back under, over again two weeks later",
         week(2, 9 * kHour, week(0, 8 * kHour + 30 * kMinute)),
         1,
         {d(5), d(19)}},
        {"four weeks of 10:00 stay under 8:00 over 24 weeks",
         week(3, 10 * kHour, week(2, 10 * kHour, week(1, 10 * kHour, week(0, 10 * kHour)))),
         24,
         {}},
    };
    for (const auto& c : cases) {
        worktime::WorktimeRules rules;
        rules.averageWeeks = c.weeks;
        std::vector<worktime::FlaggedDay> flagged;
        worktime::WorktimeChecks::OfAverage(9, Worked(c.days), rules, &flagged);
        std::vector<QDate> dates;
        for (const worktime::FlaggedDay& f : flagged)
            dates.push_back(f.date);
        EXPECT_EQ(dates, c.flagged) << c.what << "\n" << Reasons(flagged).toStdString();
        if (!c.says.isEmpty() && !flagged.empty()) {
            EXPECT_TRUE(flagged.front().reason.contains(c.says)) << flagged.front().reason.toStdString();
        }
    }
}

// Sunday 01.11.2026 and Saturday 26.12.2026 (2. Weihnachtstag). A replacement day is a
// workday off within the span that begins with the day worked: for a Sunday day 14 is the
// Saturday 13 days later, day 15 the next Sunday, too late; for a holiday day 56 the Friday
// 55 days later.
TEST(WorktimeSundaysTest, SundayAndHolidayWorkNeedsAReplacementDayAndFreeSundays)
{
    const QDate sunday(2026, 11, 1), holiday(2026, 12, 26);
    // `worked` and every workday after it up to `through`, but `off`.
    const auto through = [](QDate worked, QDate last, std::vector<QDate> off) {
        std::vector<std::pair<QDate, std::int64_t>> days{{worked, 4 * kHour}};
        for (QDate d = worked.addDays(1); d <= last; d = d.addDays(1))
            if (d.dayOfWeek() <= 6 && std::find(off.begin(), off.end(), d) == off.end())
                days.push_back({d, 8 * kHour});
        return days;
    };
    const worktime::WorktimeChecks::Marks marks = [&](std::int32_t, QDate date) {
        return date == holiday || date == QDate(2027, 1, 1) ? unsigned{worktime::PublicHoliday} : 0u;
    };
    const struct {
        const char* what;
        std::vector<std::pair<QDate, std::int64_t>> days;
        QDate today;
        std::vector<std::pair<QDate, QString>> flags;
        std::function<void(worktime::WorktimeRules&)> rules = nullptr;
    } cases[] = {
        {"Sunday, off on day 14",
         through(sunday, sunday.addDays(20), {sunday.addDays(13)}),
         sunday.addDays(20),
         {{sunday, "Arbeit an einem Sonntag (§ 9 ArbZG): 4:00 Std."}}},
        {"Sunday, off on day 15 only",
         through(sunday, sunday.addDays(20), {}),
         sunday.addDays(20),
         {{sunday, "Arbeit an einem Sonntag"},
          {sunday.addDays(13), "Kein Ersatzruhetag für die Arbeit am Sonntag, dem 01.11.2026 (§ 11 ArbZG): In den 14 "
                               "Tagen von diesem bis zum 14.11.2026 war kein Werktag arbeitsfrei."}}},
        {"Sunday, span not over yet", through(sunday, sunday.addDays(12), {}), sunday.addDays(12), {{sunday, "Sonntag"}}},
        {"Sunday work allowed",
         through(sunday, sunday.addDays(20), {}),
         sunday.addDays(20),
         {{sunday.addDays(13), "Kein Ersatzruhetag"}},
         [](worktime::WorktimeRules& r) { r.sundayWork = "Bäckerei"; }},
        {"holiday on a Saturday, off on day 56",
         through(holiday, holiday.addDays(60), {holiday.addDays(55), QDate(2027, 1, 1)}),
         holiday.addDays(60),
         {{holiday, "Arbeit an einem gesetzlichen Feiertag (§ 9 ArbZG): 4:00 Std."}}},
        {"holiday on a Saturday, off on day 57 only",
         through(holiday, holiday.addDays(60), {holiday.addDays(56), QDate(2027, 1, 1)}),
         holiday.addDays(60),
         {{holiday, "Feiertag"},
          {holiday.addDays(55), "Kein Ersatzruhetag für die Arbeit am Feiertag, dem 26.12.2026 (§ 11 ArbZG): In den 56 "
                                "Tagen von diesem bis zum 19.02.2027"}}},
        {"a holiday off is no replacement day",
         through(holiday, holiday.addDays(60), {QDate(2027, 1, 1)}),
         holiday.addDays(60),
         {{holiday, "Feiertag"}, {holiday.addDays(55), "Kein Ersatzruhetag"}}},
        {"the Sunday from which too few stay free",
         {{QDate(2026, 3, 1), kHour}, {QDate(2026, 3, 8), kHour}, {QDate(2026, 3, 15), kHour},
          {QDate(2026, 3, 22), kHour}},
         QDate(2026, 4, 30),
         {{QDate(2026, 3, 15), "Weniger als 50 freie Sonntage im Jahr 2026 (§ 11 ArbZG): Dies ist der 3. Sonntag mit "
                               "Arbeit; von 52 Sonntagen können nur noch 49 frei bleiben."}},
         [](worktime::WorktimeRules& r) {
             r.freeSundays = 50;
             r.sundayWork = "Gaststätte";
         }},
    };
    for (const auto& c : cases) {
        worktime::WorktimeRules rules;
        if (c.rules)
            c.rules(rules);
        std::vector<worktime::FlaggedDay> flagged;
        worktime::WorktimeChecks::OfSundays(9, Worked(c.days), marks, rules, c.today, &flagged);
        std::stable_sort(flagged.begin(), flagged.end(),
                         [](const worktime::FlaggedDay& a, const worktime::FlaggedDay& b) { return a.date < b.date; });
        ASSERT_EQ(flagged.size(), c.flags.size()) << c.what << "\n" << Reasons(flagged).toStdString();
        for (std::size_t i = 0; i < flagged.size(); ++i) {
            EXPECT_EQ(flagged[i].date, c.flags[i].first) << c.what;
            EXPECT_TRUE(flagged[i].reason.contains(c.flags[i].second)) << c.what << ": " << flagged[i].reason.toStdString();
        }
    }
}

// The four weeks of tests/support: each of the Working Hours Act's findings once, on its
// day, in the checks of the archive and on the month's sheet; the last week clean.
TEST_F(WorktimeChecksTest, FourWeeksHoldOneFindingOfEachKind)
{
    QString error;
    ASSERT_TRUE(StoreActWeeks(archive_, &error)) << error.toStdString();
    const QDate today(2026, 12, 31); // every replacement day's span over
    const std::vector<worktime::FlaggedDay> flagged = check(QDate(2026, 5, 3), QDate(2026, 5, 31), today);
    const std::vector<ActFlag> expected = ActWeekFlags();
    ASSERT_EQ(flagged.size(), expected.size()) << Reasons(flagged).toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(flagged[i].date, expected[i].date) << Reasons(flagged).toStdString();
        EXPECT_TRUE(flagged[i].reason.contains(QString::fromUtf8(expected[i].says))) << flagged[i].reason.toStdString();
    }
    // Asked for the last week alone, the weeks before it are still seen and nothing is flagged.
    EXPECT_TRUE(check(QDate(2026, 5, 24), QDate(2026, 5, 31), today).empty());

    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(archive_, &error));
    calendar.setToday(today);
    worktime::MonthSheet sheet;
    ASSERT_TRUE(worktime::WorktimeEvaluation(archive_, calendar).month(9, "", 2026, 5, &sheet, &error));
    QStringList onSheet, wanted;
    for (const worktime::SheetDay& day : sheet.days)
        for (const QString& reason : day.flags)
            onSheet << day.date.toString("dd.MM.") + reason.left(20);
    for (const worktime::FlaggedDay& f : flagged)
        wanted << f.date.toString("dd.MM.") + f.reason.left(20);
    EXPECT_EQ(onSheet.join('\n').toStdString(), wanted.join('\n').toStdString());
}
