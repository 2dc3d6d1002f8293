// hlctl archive's book: corrections through every output, the month close and what it
// refuses or holds back, the log and its verification.
#include "tools/HlctlCommand.h"
#include "tools/SheetWriters.h"

#include "ArchiveCommandFixture.h"
#include "CommandOutput.h"
#include "RawSql.h"
#include "WorktimeRows.h"
#include "archive/Actor.h"
#include "archive/Archive.h"
#include "worktime/SheetText.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

// Ident 2, Mo-Fr 8:00 from November 2026: every weekday of November F01 07:30 to 12:00, a
// break ("U") and F01 12:30 to 16:00 and "Aus" (Monday 16.11. half an hour later), but on
// Friday 13.11. F01 runs after the break to 16:29 and F02 from then on without "Aus" until
// Monday's F01 at 08:00: 63:31 on F02, the weekend 24:00 a day.
std::vector<archive::ArchiveRecord> forgottenAus()
{
    std::vector<archive::ArchiveRecord> rows;
    // Builds the stored start text, ISO date, a space and the time, such as "2026-11-13 16:29:00",
    // as a byte array for Event.
    const auto at = [](QDate day, const char* time) { return day.toString(Qt::ISODate).toLatin1() + " " + time; };
    // November 2026 begins on a Sunday, so the 2nd is the first Monday; the loop runs through the
    // 30th.
    for (QDate day(2026, 11, 2); day <= QDate(2026, 11, 30); day = day.addDays(1)) {
        // Qt numbers Monday as 1 and Sunday as 7, so 6 and 7 skip Saturday and Sunday.
        if (day.dayOfWeek() >= 6)
            continue;
        const bool monday16 = day == QDate(2026, 11, 16);
        // The morning stretch lasts 4:30 either way: 07:30 to 12:00, or 08:00 to 12:30 on Monday
        // the 16th.
        rows.push_back(Event(2, at(day, monday16 ? "08:00:00" : "07:30:00"), 1, 4 * kHour + 30 * kMinute));
        rows.push_back(Event(2, at(day, monday16 ? "12:30:00" : "12:00:00"), kBreak));
        if (day == QDate(2026, 11, 13)) {
            // The Friday afternoon runs 12:30 to 16:29, which is 3:59.
            rows.push_back(Event(2, at(day, "12:30:00"), 1, 3 * kHour + 59 * kMinute));
            // 16:29 to midnight is 7:31, plus 24:00 for each weekend day, plus 8:00 on Monday,
            // giving 63:31.
            rows.push_back(Event(2, at(day, "16:29:00"), 2, 63 * kHour + 31 * kMinute));
            // Skips the usual afternoon row and "Aus", so the F02 row is left with no end.
            continue;
        }
        // A normal day works 4:30 + 3:30 = 8:00, which is exactly the planned Soll.
        rows.push_back(Event(2, at(day, monday16 ? "13:00:00" : "12:30:00"), 1, 3 * kHour + 30 * kMinute));
        rows.push_back(Event(2, at(day, monday16 ? "16:30:00" : "16:00:00"), kAus));
    }
    return rows;
}

// Each test starts from the same archive: the rows of forgottenAus and an 8:00 weekday plan for
// ident 2.
class BookCommandsTest : public ArchiveCommandFixture {
protected:
    void SetUp() override
    {
        ArchiveCommandFixture::SetUp();
        // Corrections record this actor, and the corrections listing expects "clerk@office" in its
        // row.
        archive::Actor::SetOverride(QStringLiteral("clerk@office"));
        hlctl::SheetWriters::HandIn(); // in this process, as the program has it from its module
        store(forgottenAus());
        // The plan starts on 01.11., so every November weekday owes 8:00.
        ok({"plan", "2", "--from", "01.11.2026", "Mo-Fr=8:00"});
    }
    // Clears the override so the next test does not inherit the actor.
    void TearDown() override { archive::Actor::SetOverride({}); }

    // The Saldo of summary --soll from 01.11. to `to` (16.11.2026: 11 workdays, 88:00 owed).
    QString balance(const QString& to = QStringLiteral("16.11.2026"))
    {
        // "--by month" with "--to" inside November yields one month row, and the Saldo is its last
        // column.
        const CommandResult r =
            archive({"summary", "--soll", "--by", "month", "--from", "01.11.2026", "--to", to, "--format", "tsv"});
        EXPECT_EQ(r.status, 0) << r.err;
        const QStringList lines = QString::fromStdString(r.out).trimmed().split('\n');
        // Takes the last tab-separated field of the last line. Worked example to 16.11.: ten
        // normal days give 80:00, and the 13th gives 4:30+3:59+63:31 = 72:00. That is 152:00
        // worked against 88:00 owed, so "64:00".
        return lines.last().split('\t').last();
    }
};

} // namespace

TEST_F(BookCommandsTest, TheForgottenAusEndedByTheClerk)
{
    // Captured before any correction so the test can show afterwards that correcting leaves the
    // stored rows untouched.
    const std::string rawList = archive({"list"}).out;
    EXPECT_EQ(balance(), "64:00");
    // Status 1 means check found a flagged day, here the 13th without "Aus".
    CommandResult check = archive({"check", "--from", "01.11.2026", "--to", "30.11.2026"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("13.11.2026\tKein \"Aus\""), std::string::npos) << check.out;

    // Without --reason the correction is refused with status 2 and the error asks for a
    // Begründung.
    const CommandResult refused = archive({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Begründung"), std::string::npos) << refused.err;

    ok({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45", "--reason", "Aus vergessen, laut Anna 16:45"});
    // F02 now runs 16:29 to 16:45, 16 minutes, so the 13th works 4:30+3:59+0:16 = 8:45 and the
    // Saldo drops to 0:45.
    EXPECT_EQ(balance(), "0:45");
    check = archive({"check", "--from", "01.11.2026", "--to", "30.11.2026"});
    EXPECT_EQ(check.status, 0) << check.out;
    const std::string totals = archive({"totals", "--from", "13.11.2026", "--to", "16.11.2026"}).out;
    // totals writes minutes with a decimal comma: 16 minutes show as "16,00".
    EXPECT_NE(totals.find("13.11.2026\tF02 \tTaste 2\t  16,00"), std::string::npos) << totals;
    const std::string raw = archive({"totals", "--raw", "--from", "13.11.2026", "--to", "16.11.2026"}).out;
    // --raw shows the stored row as collected: 63:31 is 3811 minutes.
    EXPECT_NE(raw.find("13.11.2026\tF02 \tTaste 2\t3811,00"), std::string::npos) << raw;
    // The raw list and the export stay byte-equal to before, because the correction is kept beside
    // the rows, not in them.
    EXPECT_EQ(archive({"list", "--raw"}).out, rawList);
    EXPECT_EQ(archive({"export", "-"}).out, archive({"list", "--raw"}).out);
    const std::string list = archive({"list", "--from", "13.11.2026", "--to", "13.11.2026"}).out;
    // The corrected list shows F02 cut to 16 minutes, followed by an "Aus" line at 16:45 that was
    // never stored as a row.
    EXPECT_NE(list.find("F02 \tTaste 2\t13.11.2026\t16:29:00\t  16,00\n       2\tAus\t\t13.11.2026\t16:45:00"),
              std::string::npos)
        << list;
    const std::string corrections = archive({"corrections"}).out;
    // The correction row carries an id, ident, F02's key, the day, a kind text, a summary of the
    // change, the reason and the actor, tab-separated.
    EXPECT_NE(corrections.find("1\t2\t2\t13.11.2026\tEnde gesetzt\tF02 ab 13.11.2026 16:29: Ende 16:45\t"
                               "Aus vergessen, laut Anna 16:45\tclerk@office\t"),
              std::string::npos)
        << corrections;
}

// Each kind of correction on the forgotten "Aus", through totals, summary --soll, check and
// the month sheet's note; taken back, the rows count as recorded again.
TEST_F(BookCommandsTest, EachKindOfCorrectionThroughTheOutputs)
{
    // One row per correction kind, each applied alone and withdrawn before the next, so every case
    // starts from the uncorrected 64:00.
    const struct {
        QStringList args;
        const char* totals;   // 13.11. on F02 or F03 (or 07.11. for an added Saturday), as totals writes it
        const char* balance;  // summary --soll from 01.11. to 16.11.
        bool stillFlagged;    // 13.11. in check
    } cases[] = {
        {{"end", "2", "13.11.2026", "16:29", "--at", "16:45"}, "13.11.2026\tF02 \tTaste 2\t  16,00", "0:45", false},
        {{"end", "2", "13.11.2026", "16:29", "--key", "2", "--at", "14.11.2026 01:00"}, "13.11.2026\tF02 \tTaste 2\t 511,00",
         "9:00", false},
        {{"add", "2", "07.11.2026", "--start", "09:00", "--end", "12:00", "--key", "1"}, "07.11.2026\tF01 \tTaste 1\t 180,00",
         "67:00", true},
        {{"change", "2", "13.11.2026", "16:29", "--end", "17:00"}, "13.11.2026\tF02 \tTaste 2\t  31,00", "1:00", false},
        {{"change", "2", "13.11.2026", "16:29", "--start", "16:40"}, "13.11.2026\tF02 \tTaste 2\t3800,00", "63:49", true},
        {{"change", "2", "13.11.2026", "16:29:00", "--key", "3"}, "13.11.2026\tF03 \t\t3811,00", "64:00", true},
        {{"remove", "2", "13.11.2026", "16:29"}, "13.11.2026\tF01 \tTaste 1\t 509,00\n", "0:29", true},
        {{"acknowledge", "2", "13.11.2026"}, "13.11.2026\tF02 \tTaste 2\t3811,00", "64:00", true},
    };
    // Each case must leave the archive as it found it; the withdraw at the end of the loop body
    // does that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Every case gets the same reason, so the month sheet note can be matched on ": laut
        // Zettel".
        const CommandResult made = archive(QStringList{"correct"} + c.args + QStringList{"--reason", "laut Zettel"});
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string totals = archive({"totals", "--from", "07.11.2026", "--to", "16.11.2026"}).out;
        EXPECT_NE(totals.find(c.totals), std::string::npos) << totals;
        EXPECT_EQ(balance(), c.balance);
        const std::string check = archive({"check", "--from", "13.11.2026", "--to", "13.11.2026"}).out;
        EXPECT_EQ(check.find("13.11.2026\tKein \"Aus\"") != std::string::npos, c.stillFlagged) << check;
        // Opens the archive directly, not through the command, to read the month sheet's per-day
        // correction notes for ident 2.
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error));
        worktime::TargetCalendar calendar;
        ASSERT_TRUE(calendar.load(a, &error));
        worktime::MonthSheet sheet;
        ASSERT_TRUE(worktime::WorktimeEvaluation(a, calendar).month(2, {}, 2026, 11, &sheet, &error));
        // The add case corrects Saturday the 7th; every other case corrects the 13th.
        const QDate day = c.args[0] == "add" ? QDate(2026, 11, 7) : QDate(2026, 11, 13);
        // sheet.days is indexed from the 1st of the month at 0, so day 13 is element 12.
        const worktime::SheetDay& corrected = sheet.days[static_cast<std::size_t>(day.day() - 1)];
        // Exactly one note is expected, which holds only because the previous case's correction
        // was withdrawn.
        ASSERT_EQ(corrected.corrections.size(), 1);
        EXPECT_TRUE(corrected.corrections[0].startsWith("korrigiert, ")) << corrected.corrections[0].toStdString();
        EXPECT_TRUE(corrected.corrections[0].endsWith(": laut Zettel")) << corrected.corrections[0].toStdString();
        EXPECT_TRUE(worktime::MarkText(corrected, 1).contains("korrigiert (")) << worktime::MarkText(corrected, 1).toStdString();

        const std::string listed = archive({"corrections"}).out;
        // Takes the first tab field of the line after the first line of the listing. This relies
        // on the plain listing showing only the correction just made.
        const QString id = QString::fromStdString(listed).split('\n').value(1).section('\t', 0, 0);
        ok({"correct", "withdraw", id, "--reason", "zurück"});
        // Withdrawing makes the rows count as recorded again, back to the 64:00 of the uncorrected
        // month.
        EXPECT_EQ(balance(), "64:00");
    }
    const std::string all = archive({"corrections", "--all"}).out;
    // The --all listing keeps withdrawn corrections, so there is one "zurück" note per case.
    EXPECT_EQ(QString::fromStdString(all).count("von clerk@office: zurück"), static_cast<qsizetype>(std::size(cases))) << all;
}

namespace {

// The shared opening of every refusal against the closed month; each refusal adds what it would
// have changed.
const char kClosed[] = "Der Monat 11.2026 ist für die Ident-Nummer 2 abgeschlossen";

} // namespace

// A month is closed only when each flagged day is corrected or acknowledged; after the close
// nothing that would change it is taken, rows collected into it wait, and a reopen with its
// reason lets them count; closing again keeps the first close beside the second.
TEST_F(BookCommandsTest, AClosedMonthStaysAsPayrollWasPaidFromIt)
{
    // The current month cannot be closed because it has not ended yet.
    const CommandResult early = archive({"close", "--month", QDate::currentDate().toString("MM.yyyy")});
    EXPECT_EQ(early.status, 2);
    EXPECT_NE(early.err.find("ist noch nicht vorbei"), std::string::npos) << early.err;
    // November is refused while the 13th is still flagged.
    CommandResult close = archive({"close", "--month", "11.2026"});
    EXPECT_EQ(close.status, 2);
    EXPECT_NE(close.err.find("13.11.2026 (Ident-Nummer 2): Kein \"Aus\""), std::string::npos) << close.err;
    // A refused close must leave no timesheet file behind in "abschluesse".
    EXPECT_FALSE(QDir(dir_.filePath("abschluesse")).exists() &&
                 !QDir(dir_.filePath("abschluesse")).isEmpty(QDir::Files));

    ok({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45", "--reason", "Aus vergessen"});
    close = archive({"close", "--month", "11.2026"});
    ASSERT_EQ(close.status, 0) << close.err;
    // All 21 November weekdays work 8:00 except the corrected 13th at 8:45, so the close records a
    // Saldo of 0:45.
    EXPECT_NE(close.out.find("11.2026 abgeschlossen für 2 (Version 1), Saldo 0:45; Stundenzettel abschluesse/2026-11_"),
              std::string::npos)
        << close.out;
    const QString before = balance("30.11.2026");
    EXPECT_EQ(before, "0:45");
    const std::string listBefore = archive({"list"}).out;

    // Each of these commands would change November's figures: plans, absences, holidays, the
    // state, the opening balance, or corrections. Each is expected to return status 2 with the
    // kClosed text.
    const struct {
        QStringList args;
        const char* what;
    } refused[] = {
        {{"plan", "2", "--from", "01.11.2026", "Mo-Fr=7:00"}, "der Wochenplan ab dem 01.11.2026"},
        {{"plan", "2", "--from", "01.11.2026", "--remove"}, "der Wochenplan ab dem 01.11.2026"},
        {{"absence", "2", "20.11.2026", "Urlaub"}, "die Abwesenheit 20.11.2026"},
        {{"absence", "2", "28.11.2026..02.12.2026", "Krank"}, "die Abwesenheit 28.11.2026 bis 02.12.2026"},
        {{"holiday", "add", "19.11.2026", "Betriebsausflug"}, "der Betriebsfeiertag am 19.11.2026"},
        {{"holiday", "land", "BY"}, "das Bundesland (es bestimmt die Feiertage)"},
        {{"balance", "2", "--from", "01.11.2026", "5:00"}, "der Anfangssaldo"},
        {{"correct", "acknowledge", "2", "20.11.2026", "--reason", "geprüft"}, "die Korrektur am 20.11.2026"},
        {{"correct", "add", "2", "21.11.2026", "--start", "09:00", "--end", "11:00", "--key", "1", "--reason", "x"},
         "die Korrektur am 21.11.2026"},
        {{"correct", "remove", "2", "20.11.2026", "07:30", "--reason", "x"}, "die Korrektur am 20.11.2026"},
        {{"correct", "withdraw", "1", "--reason", "doch nicht"}, "die Rücknahme der Korrektur Nr. 1"},
    };
    // Status and message are checked per command; none may slip through.
    for (const auto& r : refused) {
        const CommandResult result = archive(r.args);
        EXPECT_EQ(result.status, 2) << r.args.join(' ').toStdString();
        EXPECT_NE(result.err.find(std::string(kClosed) + "; " + r.what + " würde ihn ändern"), std::string::npos)
            << r.args.join(' ').toStdString() << ": " << result.err;
    }
    // What does not touch November is taken: a plan before it that ends with November's.
    ok({"plan", "2", "--from", "01.10.2026", "Mo-Fr=7:00"});
    // December on, and names and the office, lie outside the closed month and are accepted.
    ok({"plan", "2", "--from", "01.12.2026", "Mo-Fr=7:00"});
    ok({"absence", "2", "01.12.2026", "Urlaub"});
    ok({"office", "Büro Nord"});
    ok({"name", "2", "Anna"});

    // A Saturday's work collected after the close: stored, held back, counted after a reopen.
    store({Event(2, "2026-11-21 09:00:00", 1, 2 * kHour), Event(2, "2026-11-21 11:00:00", kAus)});
    EXPECT_EQ(balance("30.11.2026"), before);
    const CommandResult list = archive({"list"});
    EXPECT_EQ(list.out, listBefore);
    // The list is unchanged on stdout and notes on stderr that two rows are held back.
    EXPECT_NE(list.err.find("2 Zeile(n) nach Abschluss eingegangen"), std::string::npos) << list.err;
    EXPECT_NE(archive({"list", "--raw"}).out.find("21.11.2026\t09:00:00"), std::string::npos);
    // Held-back rows are not counted as tampering by verify.
    EXPECT_EQ(archive({"verify"}).status, 0) << archive({"verify"}).out;

    const CommandResult noReason = archive({"reopen", "--month", "11.2026"});
    EXPECT_EQ(noReason.status, 2);
    EXPECT_NE(noReason.err.find("Begründung"), std::string::npos) << noReason.err;
    ok({"reopen", "--month", "11.2026", "--reason", "Samstagsarbeit nachgereicht"});
    // The Saturday's two hours now count: 0:45 + 2:00 = 2:45.
    EXPECT_EQ(balance("30.11.2026"), "2:45");
    close = archive({"close", "--month", "11.2026"});
    ASSERT_EQ(close.status, 0) << close.err;
    // A second close makes version 2, and the list of closes keeps version 1 beside it.
    EXPECT_NE(close.out.find("(Version 2), Saldo 2:45"), std::string::npos) << close.out;
    const std::string closes = archive({"closes"}).out;
    // The closes listing shows month, ident, the name set earlier, and the version number.
    EXPECT_NE(closes.find("11.2026\t2\tAnna\t1\t"), std::string::npos) << closes;
    EXPECT_NE(closes.find("Samstagsarbeit nachgereicht"), std::string::npos) << closes;
    EXPECT_NE(closes.find("11.2026\t2\tAnna\t2\t"), std::string::npos) << closes;
    EXPECT_EQ(archive({"verify"}).status, 0) << archive({"verify"}).out;
    const std::string log = archive({"log", "--ident", "2"}).out;
    // Each kind of change done above must leave its own action name in ident 2's log.
    for (const char* action : {"\tWochenplan\t", "\tKorrektur\t", "\tAbschluss\t", "\tWiedereröffnung\t",
                               "\tAbwesenheit\t", "\tName\t"})
        EXPECT_NE(log.find(action), std::string::npos) << action << "\n" << log;
}

namespace {

// Copies every file of `from` into `to`.
void copyFolder(const QString& from, const QString& to)
{
    // Walks subfolders too, so the "abschluesse" folder and its timesheet are copied along with
    // the database.
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Keeps each file's path relative to the source folder.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        // QFile::copy does not create missing folders, so the parent path is made first.
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy refuses to overwrite an existing file; the target folder is fresh, so a
        // failure here means the copy itself failed.
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

} // namespace

// verify on copies of a closed archive: each kind of tampering found and named, nothing on
// the untouched copy.
// A workday without any record is a flagged day like the others: it stands in the way of
// the close until the clerk acknowledges it, and then owes its Soll in the closed Saldo.
TEST_F(BookCommandsTest, AWorkdayWithoutARecordIsAcknowledgedBeforeTheClose)
{
    // Removes every row of ident 2 on Wednesday the 18th, so that workday has no booking at all.
    ASSERT_TRUE(hltest::RawSql(dir_.path(), {"DELETE FROM records WHERE ident = 2 AND start LIKE '2026-11-18%'"}));
    ok({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45", "--reason", "Aus vergessen"});
    CommandResult close = archive({"close", "--month", "11.2026"});
    EXPECT_EQ(close.status, 2);
    EXPECT_NE(close.err.find("18.11.2026 (Ident-Nummer 2): An diesem Arbeitstag (Soll 8:00 Std.) gibt es keine Buchung"),
              std::string::npos)
        << close.err;

    // Acknowledging clears the day for the close without adding any work.
    ok({"correct", "acknowledge", "2", "18.11.2026", "--reason", "unbezahlt frei, laut Anna"});
    close = archive({"close", "--month", "11.2026"});
    ASSERT_EQ(close.status, 0) << close.err;
    // 21 workdays owe 168:00; 19 days at 8:00 plus the 13th at 8:45 give 160:45, so the Saldo is
    // -7:15.
    EXPECT_NE(close.out.find("11.2026 abgeschlossen für 2 (Version 1), Saldo -7:15;"), std::string::npos) << close.out;
}

TEST_F(BookCommandsTest, VerifyFindsWhatWasChangedBehindTheBooksBack)
{
    ok({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45", "--reason", "Aus vergessen"});
    ok({"close", "--month", "11.2026"});
    // Takes the first file in "abschluesse", the timesheet kept by the single close.
    const auto pdfOf = [](const QString& folder) {
        return QDir(QDir(folder).filePath("abschluesse")).entryInfoList(QDir::Files).value(0).filePath();
    };
    const struct {
        const char* name;
        std::function<void(const QString& folder)> tamper;
        // An empty text here means verify must pass with status 0.
        const char* found; // empty: nothing
    } cases[] = {
        {"untouched", [](const QString&) {}, ""},
        {"a row of the closed month edited",
         [](const QString& f) {
             // duration is in seconds, so 3600 adds an hour to a row the close already summed.
             ASSERT_TRUE(hltest::RawSql(f, {"UPDATE records SET duration = duration + 3600 WHERE start = "
                                            "'2026-11-03 07:30:00'"}));
         },
         "Die Zeilen des Monats im Archiv sind nicht mehr die beim Abschluss"},
        {"a row of the closed month deleted",
         [](const QString& f) { ASSERT_TRUE(hltest::RawSql(f, {"DELETE FROM records WHERE start = '2026-11-03 16:00:00'"})); },
         "Die Zeilen des Monats im Archiv sind nicht mehr die beim Abschluss"},
        {"a closed figure edited",
         [](const QString& f) {
             // Changes the kept figure for the 4th, so it no longer matches what the rows give
             // today.
             ASSERT_TRUE(hltest::RawSql(f, {"UPDATE closed_days SET worked = worked + 60 WHERE day = '2026-11-04'"}));
         },
         "Der 04.11.2026 ergibt heute Ist 8:00"},
        {"a log line deleted",
         [](const QString& f) { ASSERT_TRUE(hltest::RawSql(f, {"DELETE FROM book_log WHERE seq = 2"})); },
         "Protokoll: Zeile 2 fehlt"},
        {"a log line changed",
         [](const QString& f) { ASSERT_TRUE(hltest::RawSql(f, {"UPDATE book_log SET new_value = 'Mo 9:00' WHERE seq = 1"})); },
         "Protokoll: Zeile 1 wurde nachträglich geändert"},
        {"a log line changed with its hash made anew",
         [](const QString& f) {
             QVariant line;
             ASSERT_TRUE(hltest::RawSql(f, {"UPDATE book_log SET hash = 'ab' || substr(hash, 3) WHERE seq = 1"}));
         },
         "Protokoll: Zeile 2 passt nicht zur Zeile davor"},
        {"the kept timesheet replaced",
         [&](const QString& f) {
             // Truncates the kept PDF and writes other content, so its contents no longer match
             // the file kept at the close.
             QFile pdf(pdfOf(f));
             ASSERT_TRUE(pdf.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_GT(pdf.write("%PDF-1.4 another\n"), 0);
         },
         "ist nicht mehr der beim Abschluss abgelegte"},
        {"the kept timesheet removed", [&](const QString& f) { ASSERT_TRUE(QFile::remove(pdfOf(f))); }, "fehlt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps the tampering from one case out of the next.
        QTemporaryDir copy;
        copyFolder(dir_.path(), copy.path());
        c.tamper(copy.path());
        // Runs verify in this process against the copy through --archive, capturing stdout and
        // stderr.
        const CommandResult r = Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run({"archive", "--archive", copy.path(), "verify"}, out, err);
        });
        if (std::string(c.found).empty()) {
            EXPECT_EQ(r.status, 0) << r.out << r.err;
        } else {
            // Status 1 means verify ran and found something; the named finding must appear on
            // stdout.
            EXPECT_EQ(r.status, 1) << r.out << r.err;
            EXPECT_NE(r.out.find(c.found), std::string::npos) << r.out;
        }
    }
}

// December's "Saldo Vormonat" is November's as it was closed, even when November's rows say
// otherwise now (verify names that); reopened, the rows count again.
TEST_F(BookCommandsTest, TheNextMonthCarriesTheClosedSaldo)
{
    ok({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45", "--reason", "Aus vergessen"});
    ok({"close", "--month", "11.2026"});
    // Edits a row of the closed month behind the book's back: one hour more on the 3rd.
    ASSERT_TRUE(hltest::RawSql(dir_.path(), {"UPDATE records SET duration = duration + 3600 WHERE start = "
                                             "'2026-11-03 07:30:00'"}));
    const auto december = [&] {
        archive::Archive a;
        QString error;
        EXPECT_TRUE(a.open(dir_.path(), {}, &error));
        worktime::TargetCalendar calendar;
        EXPECT_TRUE(calendar.load(a, &error));
        worktime::MonthSheet sheet;
        EXPECT_TRUE(worktime::WorktimeEvaluation(a, calendar).month(2, {}, 2026, 12, &sheet, &error)) << error.toStdString();
        // December's carried-over balance is read from the sheet itself, in seconds.
        return sheet.balanceBeforeSeconds;
    };
    // While November stays closed, December carries the closed 0:45, not the edited rows.
    EXPECT_EQ(december(), 45 * kMinute);
    EXPECT_EQ(archive({"verify"}).status, 1);
    ok({"reopen", "--month", "11.2026", "--reason", "Zeile geprüft"});
    // After the reopen, November's rows count again, including the extra hour: 0:45 + 1:00.
    EXPECT_EQ(december(), kHour + 45 * kMinute);
}
