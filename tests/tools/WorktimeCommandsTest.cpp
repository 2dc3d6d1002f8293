// hlctl archive's working-time commands: a month of four persons recorded by the simulator,
// summed by hand against the plans; the checks; the settings' commands and their refusals.
#include "tools/HlctlCommand.h"
#include "tools/SheetWriters.h"

#include "ArchiveCommandFixture.h"
#include "CommandOutput.h"
#include "Faketime.h"
#include "RawSql.h"
#include "RecordedImage.h"
#include "ShownTable.h"
#include "WorkingTimeActWeeks.h"
#include "WorktimeRows.h"
#include "archive/Archive.h"
#include "records/DayAmount.h"
#include "worktime/Hours.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace worktimetest;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) { *os << '[' << texts.join('|').toStdString() << ']'; }

namespace {

QString hm(std::int64_t seconds) { return worktime::Hours::Text(seconds); }

class WorktimeCommandsTest : public ArchiveCommandFixture {
protected:
    void SetUp() override
    {
        ArchiveCommandFixture::SetUp();
        // As the program does: the month's timesheet, its sheets written as PDF or workbook.
        hlctl::SheetWriters::HandIn();
    }
};

void setIdent(records::DataImage& image, std::uint32_t ident)
{
    for (int i = 0; i < 4; ++i)
        image[13 + i] = static_cast<std::uint8_t>(ident >> (8 * (3 - i)));
}

// The key time of `image` in November 2026, summed by the readout core.
std::int64_t novemberKeyTime(const records::DataImage& image)
{
    std::int64_t seconds = 0;
    for (const records::DayAmount& a : records::DayAmountsOf(records::WorkEventsOf(image)))
        if (a.code >= 1 && a.code <= 20 && a.day.year() == 2026 && a.day.month() == 11)
            seconds += static_cast<std::int64_t>(a.seconds);
    return seconds;
}

// The cells of the line starting with `first` in tab-separated `text`.
QStringList cellsOf(const std::string& text, const QString& first)
{
    for (const QString& line : QString::fromStdString(text).split('\n'))
        if (line.startsWith(first + '\t'))
            return line.split('\t');
    return {};
}

} // namespace

// November 2026 in Sachsen: Buß- und Bettag on Wednesday 18.11., 21 weekdays of which 20
// are owed. Four persons recorded on every weekday by the simulator (the holiday and the
// Krank day too: that day's work leaves nothing of its Soll to credit); Soll, credit,
// difference and balance summed by hand, Ist as the readout core sums the recording (the
// difference from its exact seconds); shown, each day's Ist is rounded to the minute and
// the month and the balance are the sums of the days as shown:
//   101 Mo-Fr 8:00                        20 x 8:00                        = 160:00
//   102 Mo-Do 8:00, Fr 6:00; Krank 10.11. (5 Mo + 4 Di + 3 Mi + 4 Do) x 8:00 + 4 x 6:00 = 152:00, 0:00 credited
//       (8:00 or more recorded on the 10th)
//   103 Mo-Fr 4:00 (6:00 only from 01.12.) 20 x 4:00                        = 80:00
//   104 Mo, Mi, Fr 7:30; opening +10:00   (5 Mo + 3 Mi + 4 Fr) x 7:30       = 90:00
TEST_F(WorktimeCommandsTest, AMonthOfFourPersonsAgainstTheirPlans)
{
    const std::time_t now = hl::LocalTime(2026, 11, 30, 23, 0, 0);
    const struct {
        std::uint32_t ident;
        const char* plan;
        const char* worked; // the recording's key time in November, as the readout core sums it
        const char* soll;
        const char* credited;
        const char* difference;
        const char* before;
    } persons[] = {
        {101, "Mo-Fr=8:00", "197:27", "160:00", "0:00", "37:27", "0:00"},
        {102, "Mo-Do=8:00 Fr=6:00", "197:49", "152:00", "0:00", "45:49", "0:00"},
        {103, "Mo-Fr=4:00", "198:45", "80:00", "0:00", "118:45", "0:00"},
        {104, "Mo=7:30 Mi=7:30 Fr=7:30", "196:10", "90:00", "0:00", "106:10", "10:00"},
    };
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error));
        for (const auto& p : persons) {
            records::DataImage image = readouttest::RecordedImage(21, p.ident, hlsim::Storage::Events, now);
            setIdent(image, p.ident);
            EXPECT_EQ(hm(novemberKeyTime(image)), p.worked) << p.ident;
            archive::Archive::Stored stored;
            ASSERT_TRUE(a.store(archive::ReadoutRecords(image, QString::number(p.ident) + "/r.hld", now), &stored, &error))
                << error.toStdString();
        }
    }
    ok({"holiday", "land", "SN"});
    for (const auto& p : persons)
        ok({"plan", QString::number(p.ident), "--from", "01.10.2026", p.plan});
    ok({"plan", "103", "--from", "01.12.2026", "Mo-Fr=6:00"});
    ok({"absence", "102", "10.11.2026", "Krank"});
    ok({"balance", "104", "--from", "01.11.2026", "10:00"});
    ok({"name", "101", "Müller, Anna"});

    const CommandResult summary =
        archive({"summary", "--soll", "--by", "month", "--from", "01.11.2026", "--to", "30.11.2026", "--format", "tsv"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    const QStringList blocks = QString::fromStdString(summary.out).split("\n\n");
    ASSERT_EQ(blocks.size(), 4) << summary.out;
    for (std::size_t i = 0; i < std::size(persons); ++i) {
        const auto& p = persons[i];
        const std::string block = blocks[static_cast<qsizetype>(i)].toStdString();
        EXPECT_NE(block.find("(Ident-Nummer " + std::to_string(p.ident) + "), 01.11.2026 bis 30.11.2026"), std::string::npos)
            << block;
    }
    EXPECT_NE(summary.out.find("Müller, Anna (Ident-Nummer 101)"), std::string::npos) << summary.out;

    // The timesheets get the same numbers, one sheet per person.
    std::vector<worktime::MonthSheet> sheets;
    hlctl::SheetWriters::HandIn([&](const std::vector<worktime::MonthSheet>& s, const QString& path, QString*) {
        sheets = s;
        EXPECT_EQ(path, "monat.pdf");
        return true;
    });
    ok({"office", "Praxis Dr. Weiß"});
    ok({"timesheet", "--month", "11.2026", "monat.pdf"});
    ASSERT_EQ(sheets.size(), std::size(persons));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto& p = persons[i];
        const worktime::MonthSheet& s = sheets[i];
        EXPECT_EQ(s.ident, static_cast<int>(p.ident));
        EXPECT_EQ(s.officeName, "Praxis Dr. Weiß");
        EXPECT_EQ(s.days.size(), 30u);
        EXPECT_EQ(hm(s.workedSeconds), p.worked) << p.ident;
        EXPECT_EQ(hm(s.targetSeconds), p.soll) << p.ident;
        EXPECT_EQ(hm(s.creditedSeconds), p.credited) << p.ident;
        EXPECT_EQ(hm(s.differenceSeconds), p.difference) << p.ident;
        EXPECT_EQ(hm(s.balanceBeforeSeconds), p.before) << p.ident;
        EXPECT_EQ(s.days[17].holidayName, "Buß- und Bettag");
        // The summary shows the days as the timesheet does: Ist the time worked, each day's
        // exact seconds rounded once to the minute, the credit beside it; the balance follows
        // what is shown.
        std::int64_t shown = 0, target = 0, credited = 0, before = 0;
        for (const worktime::SheetDay& day : s.days)
            shown += (day.workedSeconds + 30) / 60 * 60;
        ASSERT_TRUE(worktime::Hours::Parse(p.soll, &target) && worktime::Hours::Parse(p.credited, &credited) &&
                    worktime::Hours::Parse(p.before, &before));
        const std::int64_t difference = shown + credited - target;
        EXPECT_EQ(s.balanceAfterSeconds, before + difference) << p.ident;
        EXPECT_EQ(cellsOf(blocks[static_cast<qsizetype>(i)].toStdString(), "Summe"),
                  (QStringList{"Summe", hm(shown), p.soll, p.credited, hm(difference), hm(before + difference)}))
            << blocks[static_cast<qsizetype>(i)].toStdString();
    }
    EXPECT_EQ(sheets[0].personName, "Müller, Anna");
    EXPECT_EQ(sheets[1].days[9].marks & worktime::Sick, unsigned{worktime::Sick});

    // --ident chooses the persons.
    ok({"timesheet", "--month", "11.2026", "--ident", "103", "monat.pdf"});
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].ident, 103);
}

// The lines of the table in `out` (text: the last five words are the figures; tsv: the
// cells) from the header to "Summe"; what follows the table into *after.
std::vector<hltest::ShownLine> shownLines(const std::string& out, bool tsv, QStringList* after)
{
    std::vector<hltest::ShownLine> lines;
    bool table = false;
    for (const QString& line : QString::fromStdString(out).split('\n', Qt::SkipEmptyParts)) {
        const QStringList words =
            tsv ? line.split('\t') : line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (words.value(0) == "Zeitraum") {
            table = true;
        } else if (!table) {
            *after << line;
        } else {
            const qsizetype figures = words.size() - hltest::kShownFigures;
            lines.push_back(hltest::ShownLineOf(words.mid(0, figures).join(' '), words.mid(figures)));
            table = lines.back().label != "Summe";
        }
    }
    return lines;
}

// October and November 2026 of the rounding cases from an opening balance of +0:30 on
// 01.10.: per day, week and month, as text and as tab-separated lines, every table adds up
// as it reads, says so below it when a figure was rounded, and ends on the same Summe; the
// CSV gives the same figures in decimal hours.
TEST_F(WorktimeCommandsTest, ShownFiguresAddUpInEveryTable)
{
    for (const RoundingCase& c : RoundingCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        {
            archive::Archive a;
            archive::Archive::Stored stored;
            QString error;
            ASSERT_TRUE(a.open(dir.path(), {}, &error) && a.store(RoundingRows(c), &stored, &error) &&
                        archive::WorktimeBook(a).setPlan(9, FlagPlan(), &error) &&
                        archive::WorktimeBook(a).setOpeningBalance(9, {QDate(2026, 10, 1), 30 * kMinute}, &error))
                << error.toStdString();
        }
        const auto summary = [&](const char* by, const char* format) {
            return Capture([&](std::FILE* out, std::FILE* err) {
                return hlctl::HlctlCommand::Run({"archive", "--archive", dir.path(), "summary", "--soll", "--from",
                                                 "01.10.2026", "--to", "30.11.2026", "--by", by, "--format", format},
                                                out, err);
            });
        };
        const bool seconds = std::any_of(c.days.begin(), c.days.end(), [](const auto& d) { return d.second % 60 != 0; });
        std::vector<std::array<std::int64_t, 5>> sums;
        for (const char* by : {"day", "week", "month"}) {
            for (const char* format : {"text", "tsv"}) {
                SCOPED_TRACE(std::string(by) + " " + format);
                const CommandResult r = summary(by, format);
                ASSERT_EQ(r.status, 0) << r.err;
                QStringList after;
                const std::vector<hltest::ShownLine> lines = shownLines(r.out, QByteArray(format) == "tsv", &after);
                ASSERT_FALSE(lines.empty()) << r.out;
                hltest::ExpectAddsUp(lines, 30);
                EXPECT_EQ(after.contains("Summen der gerundeten Werte"), seconds) << r.out;
                sums.push_back(lines.back().minutes);
            }
            // The CSV's Summe in decimal hours of the same minutes.
            const CommandResult csv = summary(by, "csv");
            ASSERT_EQ(csv.status, 0) << csv.err;
            QStringList hours;
            for (const std::int64_t minutes : sums.back())
                hours << QString::number(static_cast<double>(minutes) / 60.0, 'f', 2).replace('.', ',');
            EXPECT_NE(csv.out.find(("Summe;" + hours.join(';') + "\r\n").toStdString()), std::string::npos)
                << hours.join(';').toStdString() << "\n" << csv.out;
        }
        EXPECT_EQ(sums, (std::vector<std::array<std::int64_t, 5>>(sums.size(), sums.front())));
    }
}

// hlctl under Debian's faketime, so that the real clock is what it asks: on Friday
// 13.11.2026 a balance as of today owes from the range's start up to today, nothing after.
// Ident 9 (Mo-Fr 8:00 from 01.01.2026, opening +1:00 on 01.10.2026) worked 8:00 on
// 02.11. and 9:00 on 13.11.; Urlaub on 12.11. (past) and 20.11. (to come).
//   October: 22 weekdays (03.10. a Saturday) = 176:00 owed
//   November to the 13th: 10 weekdays = 80:00 owed, 8:00 credited, 17:00 worked
//   2026 to the 13.11.: 227 weekdays less Neujahr, Karfreitag, Ostermontag, 1. Mai,
//   Himmelfahrt, Pfingstmontag = 221 x 8:00 = 1768:00
TEST_F(WorktimeCommandsTest, SollCountsUpToTodayOnTheRealClock)
{
    {
        archive::Archive a;
        archive::Archive::Stored stored;
        archive::WorktimeBook book(a);
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) &&
                    a.store({Event(9, "2026-11-02 08:00:00", 1, 8 * kHour), Event(9, "2026-11-02 16:00:00", kAus),
                             Event(9, "2026-11-13 07:00:00", 1, 9 * kHour), Event(9, "2026-11-13 16:00:00", kAus)},
                            &stored, &error) &&
                    book.setPlan(9, FlagPlan(), &error) &&
                    book.setOpeningBalance(9, {QDate(2026, 10, 1), kHour}, &error) &&
                    book.setAbsence(9, QDate(2026, 11, 12), QDate(2026, 11, 12), book.Vacation(), &error) &&
                    book.setAbsence(9, QDate(2026, 11, 20), QDate(2026, 11, 20), book.Vacation(), &error))
            << error.toStdString();
    }
    const struct {
        const char* from;
        const char* to;
        const char* by;
        std::vector<const char*> lines; // tab-separated, from the first period to "Summe"
    } cases[] = {
        {"01.10.2026", "31.10.2026", "month",
         {"10.2026\t0:00\t176:00\t0:00\t-176:00\t-175:00", "Summe\t0:00\t176:00\t0:00\t-176:00\t-175:00"}},
        {"01.11.2026", "30.11.2026", "month",
         {"11.2026\t17:00\t80:00\t8:00\t-55:00\t-230:00", "Summe\t17:00\t80:00\t8:00\t-55:00\t-230:00"}},
        {"01.11.2026", "30.11.2026", "week",
         {"KW 45/2026\t8:00\t40:00\t0:00\t-32:00\t-207:00", "KW 46/2026\t9:00\t40:00\t8:00\t-23:00\t-230:00",
          "KW 47/2026\t0:00\t0:00\t0:00\t0:00\t-230:00", "KW 48/2026\t0:00\t0:00\t0:00\t0:00\t-230:00",
          "Summe\t17:00\t80:00\t8:00\t-55:00\t-230:00"}},
        {"01.01.2026", "31.12.2026", "month",
         {"11.2026\t17:00\t80:00\t8:00\t-55:00\t-230:00", "12.2026\t0:00\t0:00\t0:00\t0:00\t-230:00",
          "Summe\t17:00\t1768:00\t8:00\t-1743:00\t-230:00"}},
        {"01.12.2026", "31.12.2026", "month",
         {"12.2026\t0:00\t0:00\t0:00\t0:00\t-230:00", "Summe\t0:00\t0:00\t0:00\t0:00\t-230:00"}},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", QString::fromStdString(hltest::AsanOptionsBesideFaketime()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to + " " + c.by);
        QProcess hlctl;
        hlctl.setProcessEnvironment(environment);
        hlctl.start("faketime", {"2026-11-13 10:00:00", HL_HLCTL, "archive", "--archive", dir_.path(), "summary", "--soll",
                                 "--ident", "9", "--from", c.from, "--to", c.to, "--by", c.by, "--format", "tsv"});
        ASSERT_TRUE(hlctl.waitForFinished(60000)) << "faketime (Debian package faketime) is needed";
        ASSERT_EQ(hlctl.exitCode(), 0) << hlctl.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(hlctl.readAllStandardOutput());
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        for (const char* expected : c.lines)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << out.toStdString();
    }
}

TEST_F(WorktimeCommandsTest, CheckFindsEachKindOfDayAndNothingInOrdinaryWeeks)
{
    // Each up to its last read: the days after it owe, not yet collected, up to today.
    const struct {
        FlagFixture fixture;
        const char* to;
        int status;
        std::vector<const char*> lines; // date and a part of the reason
    } cases[] = {
        {OneOfEachFlag(), "10.11.2026", 1,
         {"02.11.2026\tKein \"Aus\"", "02.11.2026\tArbeit ohne \"Aus\" vom 02.11.2026 08:00 Uhr an über 34:00 Std.",
          "03.11.2026\tMehr als 10 Stunden", "03.11.2026\tZu wenig Pause nach § 4 ArbZG: 11:00 Std. Arbeit",
          "03.11.2026\tMehr als 6:00 Std. Arbeit am Stück", "04.11.2026\tRuhezeit von nur 10:00", "05.11.2026\tLücke",
          "06.11.2026\tLücke", "10.11.2026\tBeim Auslesen lief noch", "10.11.2026\tDer Speicher des Terminals war"}},
        {OrdinaryWeeks(), "09.11.2026", 0, {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        {
            archive::Archive a;
            QString error;
            ASSERT_TRUE(a.open(dir.path(), {}, &error) && StoreFixture(a, c.fixture, &error)) << error.toStdString();
        }
        const CommandResult r = Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run({"archive", "--archive", dir.path(), "check", "--to", c.to}, out, err);
        });
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        const QStringList lines = QString::fromStdString(r.out).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(c.lines.size()) + 1) << r.out;
        EXPECT_EQ(lines[0], "Ident-Nummer\tName\tDatum\tGrund");
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(lines[static_cast<qsizetype>(i) + 1].startsWith(QString("9\t9\t") + QString::fromUtf8(c.lines[i])))
                << lines[static_cast<qsizetype>(i) + 1].toStdString();
    }
}

TEST_F(WorktimeCommandsTest, SettingsAreShownAsSetAndWrongOnesRefused)
{
    ok({"plan", "5", "--from", "01.01.2026", "Mo-Do=8:00, Fr=6:00"});
    ok({"plan", "5", "--from", "2026-07-01", "Mo-Fr=4:30"});
    ok({"plan", "6", "--from", "01.01.2026", "Sa=3:00 So=3:00"});
    ok({"holiday", "add", "24.12.2026", "Heiligabend"});
    ok({"holiday", "land", "by"});
    ok({"absence", "5", "03.08.2026..05.08.2026", "Urlaub"});
    ok({"absence", "5", "04.08.2026", "--remove"});
    // As the usage shows it, with the kind: only days of that kind go.
    ok({"absence", "5", "06.08.2026", "Krank"});
    ok({"absence", "5", "03.08.2026..06.08.2026", "Krank", "--remove"});
    ok({"balance", "6", "--from", "01.01.2026", "--", "-4:15"});
    const struct {
        QStringList args;
        const char* out;
    } shown[] = {
        {{"plans"},
         "Ident-Nummer\tName\tab\tSollzeiten\n5\t5\t01.01.2026\tMo-Do=8:00 Fr=6:00\n5\t5\t01.07.2026\tMo-Fr=4:30\n"
         "6\t6\t01.01.2026\tSa-So=3:00\n"},
        {{"absences"}, "Ident-Nummer\tName\tDatum\tAbwesenheit\n5\t5\t03.08.2026\tUrlaub\n5\t5\t05.08.2026\tUrlaub\n"},
        {{"holidays", "--from", "01.12.2026", "--to", "31.12.2026"},
         "Bundesland: BY Bayern\nDatum\tArt\tName\n24.12.2026\tBetrieb\tHeiligabend\n25.12.2026\tFeiertag\t1. Weihnachtstag\n"
         "26.12.2026\tFeiertag\t2. Weihnachtstag\n"},
        {{"balance", "5"}, "5: kein Anfangssaldo (der Saldo beginnt mit 0:00 im ersten Monat mit Daten)\n"},
        {{"balance", "6"}, "6: Anfangssaldo -4:15 zu Beginn des 01.01.2026\n"},
    };
    for (const auto& s : shown) {
        const CommandResult r = archive(s.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, s.out) << s.args.join(' ').toStdString();
    }

    const struct {
        QStringList args;
        const char* says;
    } refused[] = {
        {{"plan", "5", "Mo=8:00"}, "--from"},
        {{"plan", "5", "--from", "01.01.2026", "Mo=25:00"}, "keine Sollzeit"},
        {{"plan", "5", "--from", "01.01.2026", "Mo-Fr=8:00 Fr=6:00"}, "Fr ist schon genannt"},
        {{"plan", "5", "--from", "01.01.2026", "So-Mi=8:00 Mo=6:00"}, "Mo ist schon genannt"},
        {{"plan", "x", "--from", "01.01.2026", "Mo=8:00"}, "Ident-Nummer"},
        {{"plan", "5", "--from", "01.02.2026", "--remove"}, "keinen Wochenplan"},
        {{"holiday", "land", "XY"}, "unbekannt"},
        {{"holiday", "add", "31.02.2026", "Nie"}, "holiday erwartet"},
        {{"absence", "5", "05.08.2026..03.08.2026", "Urlaub"}, "Zeitraum"},
        {{"absence", "5", "03.08.2026", "Frei"}, "\"Frei\""},
        {{"absence", "5", "03.08.2026", "Frei", "--remove"}, "\"Frei\""},
        {{"balance", "5", "--from", "01.01.2026", "zehn"}, "H:MM"},
        {{"balance", "5", "10:00"}, "--from"},
        {{"timesheet", "monat.pdf"}, "--month"},
        {{"timesheet", "--month", "13.2026", "monat.pdf"}, "--month"},
        // Only the archive's days (01.01.1970 to 31.12.2099): a day after them has no text.
        {{"plan", "5", "--from", "01.01.2100", "Mo=8:00"}, "01.01.1970 bis zum 31.12.2099"},
        {{"holiday", "add", "24.12.1969", "Heiligabend"}, "01.01.1970 bis zum 31.12.2099"},
        {{"absence", "5", "31.12.2099..01.01.2100", "Urlaub"}, "01.01.1970 bis zum 31.12.2099"},
        {{"holidays", "--to", "31.12.9999"}, "--to 31.12.9999: Das Archiv kennt nur die Tage"},
        {{"timesheet", "--month", "12.9999", "monat.pdf"}, "--month 12.9999: Das Archiv kennt nur die Tage"},
        // Said for what it is.
        {{"holiday", "add", "24.12.2026", QString(201, 'x')}, "zu lang: er hat 201 Zeichen"},
        {{"holiday", "remove", "23.12.2026"}, "Der 23.12.2026 ist kein Betriebsfeiertag"},
        {{"timesheet", "--month", "11.2026", ""}, "Der Dateiname ist leer"},
        {{"office", QString::fromUtf8("B\u00fcro \u202Eost")}, "Formatzeichen"},
        {{"office", "--setting", "pause", "0:7x"}, "office --setting pause: erwartet wird eine Dauer H:MM bis 24:00"},
        {{"office", "--setting", "freie-sonntage", "60"}, "eine ganze Zahl von 1 bis 53, nicht \"60\""},
        {{"office", "--setting", "nix", "1"}, "Eine Einstellung \"nix\" gibt es nicht"},
        {{"office", "--setting", "pause"}, "office --setting NAME erwartet den Wert"},
    };
    for (const auto& r : refused) {
        const CommandResult result = archive(r.args);
        EXPECT_EQ(result.status, 2) << r.args.join(' ').toStdString();
        EXPECT_NE(result.err.find(r.says), std::string::npos) << r.args.join(' ').toStdString() << ": " << result.err;
    }
    // Nothing of that changed what was set.
    EXPECT_EQ(archive({"plans"}).out, shown[0].out);
    EXPECT_EQ(archive({"absences"}).out, shown[1].out);
    EXPECT_EQ(archive({"holidays", "--from", "01.12.2026", "--to", "31.12.2026"}).out, shown[2].out);
}

TEST_F(WorktimeCommandsTest, EveryReaderStopsOnADamagedRowOrADayBeyondTheArchive)
{
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) && StoreFixture(a, OrdinaryWeeks(), &error)) << error.toStdString();
    }
    const QString pdf = dir_.filePath("monat.pdf");
    const QList<QStringList> readers = {
        {"list"},
        {"list", "--from", "01.11.2026", "--to", "30.11.2026"},
        {"totals", "--from", "01.11.2026"},
        {"summary", "--to", "30.11.2026"},
        {"summary", "--soll"},
        {"summary", "--soll", "--from", "01.11.2026", "--to", "30.11.2026"},
        {"check"},
        {"check", "--from", "01.11.2026", "--to", "30.11.2026"},
        {"export", "-", "--from", "01.11.2026"},
        {"timesheet", "--month", "11.2026", pdf},
    };
    // Sound rows are read: 0, or for check 1 when it flags days (up to today, days the
    // fixture's terminal was not collected on).
    for (const QStringList& reader : readers)
        ASSERT_LT(archive(reader).status, 2) << reader.join(' ').toStdString();
    // A day after the archive's last: refused, not an empty answer with status 0.
    for (const QStringList& reader : readers) {
        if (reader.first() == "timesheet")
            continue;
        const CommandResult r = archive(reader + QStringList{"--to", "31.12.9999"});
        EXPECT_EQ(r.status, 2) << reader.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << reader.join(' ').toStdString();
        EXPECT_NE(r.err.find("--to 31.12.9999: Das Archiv kennt nur die Tage vom 01.01.1970 bis zum 31.12.2099."),
                  std::string::npos)
            << r.err;
    }
    // One row's start spoiled: a number (stored as its digits), a day beyond the archive's,
    // text that is no day. Each sorts outside the days a reader asks for; none is left out.
    for (const char* start : {"20261104", "'9999-12-30 08:00:00'", "'kaputt'"}) {
        ASSERT_TRUE(hltest::RawSql(dir_.path(), {QString("UPDATE records SET start = %1 WHERE id = 3").arg(start)}));
        for (const QStringList& reader : readers) {
            QFile::remove(pdf);
            const CommandResult r = archive(reader);
            EXPECT_EQ(r.status, 2) << start << ": " << reader.join(' ').toStdString();
            EXPECT_NE(r.err.find("Archiv: Die Zeile 3 der Tabelle records ist beschädigt (Spalte start)."),
                      std::string::npos)
                << start << ": " << reader.join(' ').toStdString() << ": " << r.err;
            EXPECT_FALSE(QFile::exists(pdf)) << start;
        }
    }
}

TEST_F(WorktimeCommandsTest, AWriterThatFailsIsSaidAndTheStatusIs2)
{
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) && StoreFixture(a, OrdinaryWeeks(), &error)) << error.toStdString();
    }
    hlctl::SheetWriters::HandIn([](const std::vector<worktime::MonthSheet>&, const QString&, QString* e) {
        *e = "Die Datei ist schreibgeschützt.";
        return false;
    });
    const CommandResult r = archive({"timesheet", "--month", "11.2026", "monat.pdf"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Die Datei ist schreibgeschützt."), std::string::npos) << r.err;
    // A month without data writes nothing.
    const CommandResult empty = archive({"timesheet", "--month", "01.2026", "monat.pdf"});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("keine Person Daten"), std::string::npos) << empty.err;
}

TEST_F(WorktimeCommandsTest, TheTimesheetIsAPdfOrAWorkbookByItsNameAndNothingElse)
{
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) && StoreFixture(a, OrdinaryWeeks(), &error)) << error.toStdString();
    }
    const struct {
        const char* name;
        int status;
        const char* starts; // the file's first bytes; none: no file
    } files[] = {{"monat.xlsx", 0, "PK\x03\x04"}, {"monat.XLSX", 0, "PK\x03\x04"}, {"monat.pdf", 0, "%PDF"},
                 {"monat.txt", 2, nullptr},         {"monat", 2, nullptr},              {"monat.pdf.txt", 2, nullptr}};
    for (const auto& f : files) {
        const QString path = dir_.filePath(f.name);
        const CommandResult r = archive({"timesheet", "--month", "11.2026", path});
        EXPECT_EQ(r.status, f.status) << f.name << ": " << r.err;
        QFile file(path);
        if (f.starts) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.name;
            EXPECT_TRUE(file.read(4).startsWith(f.starts)) << f.name;
        } else {
            EXPECT_FALSE(file.exists()) << f.name;
            EXPECT_NE(r.err.find("hlctl: "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(".pdf"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(".xlsx"), std::string::npos) << r.err;
        }
    }
}

// A question that cannot have an answer is refused with the reason (status 2), never
// answered with an empty one: days from a later --from to an earlier --to, by every command
// that reads days; a timesheet of an ident the archive knows nothing of, which would be an
// empty sheet ready to sign (nothing written). An ident the archive knows by its name alone
// still gets its sheet.
TEST_F(WorktimeCommandsTest, AQuestionWithoutAnAnswerIsRefusedNotAnsweredEmpty)
{
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) && StoreFixture(a, OrdinaryWeeks(), &error)) << error.toStdString();
    }
    const QStringList backwards{"--from", "30.11.2026", "--to", "2026-11-01"};
    for (const QStringList& command : {QStringList{"list"}, QStringList{"totals"}, QStringList{"summary"},
                                       QStringList{"summary", "--soll"}, QStringList{"check"}, QStringList{"export", "-"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CommandResult r = archive(command + backwards);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("hlctl: --from 30.11.2026 liegt nach --to 2026-11-01"), std::string::npos) << r.err;
    }
    // The same day at both ends is a day.
    EXPECT_EQ(archive({"check", "--from", "02.11.2026", "--to", "02.11.2026"}).status, 0);

    ok({"name", "77", "Neu Eingestellt"});
    const struct {
        const char* ident;
        int status;
        const char* says;
    } sheets[] = {
        {"99", 2, "Die Ident-Nummer 99 kommt im Archiv nicht vor; keine Datei geschrieben."},
        {"9", 0, ""},
        {"77", 0, ""},
    };
    for (const auto& c : sheets) {
        for (const char* ending : {".xlsx", ".pdf"}) {
            SCOPED_TRACE(std::string(c.ident) + ending);
            const QString path = dir_.filePath(QStringLiteral("zettel-") + c.ident + ending);
            const CommandResult r = archive({"timesheet", "--month", "11.2026", "--ident", c.ident, path});
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_EQ(QFile::exists(path), c.status == 0);
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
    }
    // One unknown among known ones: nothing written for any.
    const QString both = dir_.filePath("beide.xlsx");
    EXPECT_EQ(archive({"timesheet", "--month", "11.2026", "--ident", "9", "--ident", "99", both}).status, 2);
    EXPECT_FALSE(QFile::exists(both));
}

TEST_F(WorktimeCommandsTest, TheTimesheetRunsInAProcessWithoutADisplay)
{
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) && StoreFixture(a, OrdinaryWeeks(), &error)) << error.toStdString();
    }
    QProcess hlctl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    hlctl.setProcessEnvironment(environment);
    const QString pdf = dir_.filePath("november.pdf");
    hlctl.start(HL_HLCTL, {"archive", "--archive", dir_.path(), "timesheet", "--month", "11.2026", pdf});
    ASSERT_TRUE(hlctl.waitForFinished(60000));
    const QByteArray err = hlctl.readAllStandardError();
    ASSERT_EQ(hlctl.exitStatus(), QProcess::NormalExit) << err.toStdString();
    // Written, or refused by the writer with its reason: never a display it could not open.
    if (hlctl.exitCode() == 0) {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    } else {
        EXPECT_EQ(hlctl.exitCode(), 2);
        EXPECT_TRUE(err.contains("hlctl: ")) << err.toStdString();
    }
    EXPECT_FALSE(err.contains("display")) << err.toStdString();
}

// The four weeks of tests/support through hlctl: check names each finding of the Working
// Hours Act on its day (exit status 1), the last week alone none (0); the timesheet's
// "Vermerk" carries the reasons (the PDF as pdftotext reads it).
TEST_F(WorktimeCommandsTest, TheWorkingTimeActFindingsOfFourWeeks)
{
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) && StoreActWeeks(a, &error)) << error.toStdString();
    }
    const CommandResult check = archive({"check", "--from", "03.05.2026", "--to", "31.05.2026"});
    ASSERT_EQ(check.status, 1) << check.err;
    const QStringList lines = QString::fromStdString(check.out).split('\n', Qt::SkipEmptyParts);
    const std::vector<ActFlag> expected = ActWeekFlags();
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size() + 1)) << check.out;
    EXPECT_EQ(lines[0], "Ident-Nummer\tName\tDatum\tGrund");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QStringList cells = lines[static_cast<qsizetype>(i + 1)].split('\t');
        ASSERT_EQ(cells.size(), 4) << lines[static_cast<qsizetype>(i + 1)].toStdString();
        EXPECT_EQ(cells[0], "9");
        EXPECT_EQ(cells[2], expected[i].date.toString("dd.MM.yyyy"));
        EXPECT_TRUE(cells[3].contains(QString::fromUtf8(expected[i].says))) << cells[3].toStdString();
    }
    const CommandResult clean = archive({"check", "--from", "24.05.2026", "--to", "31.05.2026"});
    EXPECT_EQ(clean.status, 0) << clean.out;

    const QString pdf = dir_.filePath("mai.pdf");
    QProcess hlctl;
    hlctl.start(HL_HLCTL, {"archive", "--archive", dir_.path(), "timesheet", "--month", "05.2026", pdf});
    ASSERT_TRUE(hlctl.waitForFinished(60000));
    ASSERT_EQ(hlctl.exitCode(), 0) << hlctl.readAllStandardError().toStdString();
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
    // One line of text, however the Vermerk's column wraps it.
    const QString all = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char* says : {"Zu wenig Pause nach § 4 ArbZG", "Arbeit am Stück ohne Pause", "Im Durchschnitt mehr als",
                             "Arbeit an einem Sonntag", "freie Sonntage im Jahr 2026", "gesetzlichen Feiertag",
                             "Kein Ersatzruhetag"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(says))) << says << "\n" << all.toStdString();
}

// archive office lists the thresholds below the office's name, each with its meaning and
// the law's value; --setting changes one (a logged change of the book), "" restores the law's.
TEST_F(WorktimeCommandsTest, OfficeListsAndSetsTheThresholds)
{
    ok({"office", "Praxis Dr. Weiß"});
    ok({"office", "--setting", "pause", "0:25"});
    ok({"office", "--setting", "sonntagsarbeit", "Gaststätte (§ 10 Abs. 1 Nr. 4 ArbZG)"});
    const CommandResult listed = archive({"office"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const QStringList lines = QString::fromStdString(listed.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 15) << listed.out;
    EXPECT_EQ(lines[0], "Praxis Dr. Weiß");
    EXPECT_EQ(lines[1], "pause-ab\t6:00\tPause bei Arbeit über (Vorgabe: 6:00)");
    EXPECT_EQ(lines[2], "pause\t0:25\tPause mindestens (Vorgabe: 0:30)");
    EXPECT_EQ(lines[14], "sonntagsarbeit\tGaststätte (§ 10 Abs. 1 Nr. 4 ArbZG)\tSonntagsarbeit erlaubt, weil "
                         "(Vorgabe: keine)");
    EXPECT_NE(archive({"log"}).out.find("arbzg.pause"), std::string::npos);
    ok({"office", "--setting", "pause", ""});
    EXPECT_NE(archive({"office"}).out.find("pause\t0:30\t"), std::string::npos);
}
