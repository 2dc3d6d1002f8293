// hlctl archive for payroll: overtime paid out (refused in a closed month, logged, in the
// balance), the persons' and the office's numbers and the wage types with their checks, the
// hour buckets below summary --soll.
#include "tools/HlctlCommand.h"
#include "tools/SheetWriters.h"

#include "ArchiveCommandFixture.h"
#include "CommandOutput.h"
#include "PayrollMonthScenario.h"
#include "WorktimeRows.h"
#include "archive/Actor.h"
#include "archive/Archive.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

// Each test starts from Ident 5's clock rows for November 2026, a plan of Mo-Fr=8:00 from
// 01.11.2026 and holiday land SN. The actor is fixed so that payout lists can show "clerk@office".
class PayrollCommandsTest : public ArchiveCommandFixture {
protected:
    void SetUp() override
    {
        ArchiveCommandFixture::SetUp();
        archive::Actor::SetOverride(QStringLiteral("clerk@office"));
        hlctl::SheetWriters::HandIn();
        // Ident 5, Mo-Fr 8:00: every weekday of November 2026 08:00 to 12:00, a break, 12:30 to
        // 16:30, on Mondays to 17:30 (9:00).
        std::vector<archive::ArchiveRecord> rows;
        // 01.11.2026 is a Sunday, so starting on the 2nd loses no workday. Of the 21 weekdays, the
        // 18th is skipped, which leaves 20 days with rows.
        for (QDate day(2026, 11, 2); day <= QDate(2026, 11, 30); day = day.addDays(1)) {
            // No rows are written on the holiday 18.11., so its 8:00 reaches the balance only as a
            // credit.
            if (day.dayOfWeek() >= 6 || day == QDate(2026, 11, 18))
                continue;
            const QByteArray d = day.toString(Qt::ISODate).toLatin1();
            // Mondays get 9 hours (5 Mondays × 1:00 above plan = +5:00 for the month); every other
            // weekday gets 8.
            const std::int64_t hours = day.dayOfWeek() == 1 ? 9 : 8;
            // The 4 hours before the break plus (hours − 4) after it add up to the day's hours.
            // The kAus time is 12:30 plus that remainder, so 17:30 for 9 hours and 16:30 for 8.
            rows.push_back(Event(5, d + " 08:00:00", 1, 4 * kHour));
            rows.push_back(Event(5, d + " 12:00:00", kBreak));
            rows.push_back(Event(5, d + " 12:30:00", 1, (hours - 4) * kHour));
            rows.push_back(Event(5, d + (hours == 9 ? " 17:30:00" : " 16:30:00"), kAus));
        }
        store(rows);
        ok({"plan", "5", "--from", "01.11.2026", "Mo-Fr=8:00"});
        ok({"holiday", "land", "SN"});
    }
    void TearDown() override { archive::Actor::SetOverride({}); }

};

} // namespace

// November: 20 workdays, five Mondays of 9:00: +5:00. Paid out 3:00 in November, the Saldo is
// +2:00; closed, no payout reaches it or a month before it; one after it does.
TEST_F(PayrollCommandsTest, APayoutLowersTheBalanceIsLoggedAndAClosedMonthRefusesIt)
{
    // The first payout in the archive gets Nr. 1.
    CommandResult paid = archive({"payout", "5", "--month", "11.2026", "3:00", "--reason", "Auszahlung November"});
    ASSERT_EQ(paid.status, 0) << paid.err;
    EXPECT_EQ(paid.out, "Auszahlung Nr. 1\n");
    const std::string summary =
        archive({"summary", "--soll", "--by", "month", "--from", "01.11.2026", "--to", "30.11.2026"}).out;
    // The month's Saldo is 173:00 (165:00 worked + 8:00 holiday credit) − 168:00 Soll − 3:00 paid
    // out = 2:00.
    EXPECT_NE(summary.find("     2:00\n"), std::string::npos) << summary;
    const std::string log = archive({"log"}).out;
    // Creating a payout logs an empty before-field and the hours with the reason as the
    // after-field.
    EXPECT_NE(log.find("Auszahlung\t5\tNr. 1, 11.2026\t\t3:00; Grund: Auszahlung November"), std::string::npos) << log;

    const CommandResult close = archive({"close", "--month", "11.2026"});
    ASSERT_EQ(close.status, 0) << close.err;
    EXPECT_NE(close.out.find("Saldo 2:00"), std::string::npos) << close.out;
    // A month before the closed one is refused too, and the message names the closed month 11.2026
    // in both cases.
    for (const char* month : {"11.2026", "10.2026"}) {
        SCOPED_TRACE(month);
        const CommandResult refused = archive({"payout", "5", "--month", month, "1:00", "--reason", "zu spät"});
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("Der Monat 11.2026 ist für die Ident-Nummer 5 abgeschlossen"), std::string::npos)
            << refused.err;
    }
    // Removing payout Nr. 1 is refused because it belongs to the closed month.
    const CommandResult removed = archive({"payout", "1", "--remove"});
    EXPECT_EQ(removed.status, 2);
    EXPECT_NE(removed.err.find("abgeschlossen"), std::string::npos) << removed.err;

    // December comes after the close, so this is accepted and numbered 2.
    ok({"payout", "5", "--month", "12.2026", "0:30", "--reason", "Dezember"});
    std::string list = archive({"payouts"}).out;
    EXPECT_NE(list.find("1\t5\t5\t11.2026\t3:00\tAuszahlung November\tclerk@office\t"), std::string::npos) << list;
    EXPECT_NE(list.find("2\t5\t5\t12.2026\t0:30\tDezember\tclerk@office\t"), std::string::npos) << list;
    ok({"payout", "2", "--remove"});
    list = archive({"payouts"}).out;
    EXPECT_EQ(list.find("Dezember"), std::string::npos) << list;
    // A removal logs the old value in the before-field and leaves the after-field empty, the
    // reverse of a creation.
    EXPECT_NE(archive({"log"}).out.find("Auszahlung\t5\tNr. 2, 12.2026\t0:30; Grund: Dezember\t"), std::string::npos);
}

TEST_F(PayrollCommandsTest, APayoutNeedsHoursAMonthAndAReason)
{
    struct Case {
        QStringList args;
        const char* error;
    };
    // Each case must fail with exit 2 and a message containing the given fragment: a missing
    // reason or month, zero hours, text that is not H:MM, more than 1000 hours, or an unknown
    // payout number.
    const std::vector<Case> cases{
        {{"payout", "5", "--month", "11.2026", "3:00"}, "--reason"},
        {{"payout", "5", "3:00", "--reason", "x"}, "--month MM.JJJJ"},
        {{"payout", "5", "--month", "11.2026", "0:00", "--reason", "x"}, "mehr als 0:00"},
        {{"payout", "5", "--month", "11.2026", "drei", "--reason", "x"}, "H:MM"},
        {{"payout", "5", "--month", "11.2026", "1001:00", "--reason", "x"}, "höchstens 1000 Stunden"},
        {{"payout", "7", "--remove"}, "keine Auszahlung Nr. 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandResult r = archive(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
    // Only the header remains, so no rejected call stored a payout.
    EXPECT_EQ(archive({"payouts"}).out, "Nr.\tIdent-Nummer\tName\tMonat\tStunden\tGrund\tvon\tam\n");
}

TEST_F(PayrollCommandsTest, TheNumbersOfPayrollAreCheckedAndKept)
{
    struct Case {
        QStringList args;
        const char* error; // nullptr: taken
    };
    // A case with nullptr must succeed. Otherwise it must exit 2 with the fragment on stderr. The
    // accepted cases show the rules: a cost centre needs a personnel number, "00042" is taken, and
    // the wage-type area must be known.
    const std::vector<Case> cases{
        {{"person", "5", "--personnel-number", "123456"}, "Die Personalnummer hat 1 bis 5 Ziffern"},
        {{"person", "5", "--personnel-number", "12a"}, "Die Personalnummer"},
        {{"person", "5", "--personnel-number", "0"}, "ist nicht 0"},
        {{"person", "5", "--cost-centre", "100"}, "braucht die Personalnummer"},
        {{"person", "5", "--personnel-number", "42", "--cost-centre", "KST-1"}, "Die Kostenstelle"},
        {{"person", "5", "--personnel-number", "42", "--cost-centre", "123456789"}, "Die Kostenstelle"},
        {{"person", "5", "--personnel-number", "42"}, nullptr}, // a new person's, without a cost centre
        {{"person", "5", "--personnel-number", "00042", "--cost-centre", "Lager1"}, nullptr},
        {{"office", "--adviser", "123"}, "Die Beraternummer hat 4 bis 7 Ziffern"},
        {{"office", "--adviser", "12345678"}, "Die Beraternummer"},
        {{"office", "--client", "123456"}, "Die Mandantennummer hat 1 bis 5 Ziffern"},
        {{"office", "--adviser", "1234567", "--client", "99999"}, nullptr},
        {{"wage-type", "nacht", "1"}, "kein Bereich"},
        {{"wage-type", "night", "12345"}, "Die Lohnart hat 1 bis 4 Ziffern"},
        {{"wage-type", "night", "1a"}, "Die Lohnart"},
        {{"wage-type", "night", "1102"}, nullptr},
        {{"wage-type", "worked", "100"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandResult r = archive(c.args);
        if (!c.error) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
    // The personnel number keeps its leading zeros as given ("00042"), together with the cost
    // centre.
    EXPECT_EQ(archive({"person"}).out, "Ident-Nummer\tName\tPersonalnummer\tKostenstelle\n5\t5\t00042\tLager1\n");
    ok({"office", "Tischlerei Beispiel"});
    // Below them the thresholds of the Working Hours Act's checks.
    EXPECT_EQ(archive({"office"}).out.rfind("Tischlerei Beispiel\nBeraternummer: 1234567\nMandantennummer: 99999\npause-ab\t", 0),
              0u);
    const std::string types = archive({"wage-types"}).out;
    EXPECT_NE(types.find("Bereich\tName\tLohnart\nworked\tArbeitszeit\t100\nurlaub\tUrlaub\t\n"), std::string::npos)
        << types;
    EXPECT_NE(types.find("night\tNachtarbeit\t1102\nnight_early\tNachtarbeit 0-4 Uhr\t\n"), std::string::npos) << types;
    // `--remove` clears only the number; the area stays listed with an empty Lohnart.
    ok({"wage-type", "night", "--remove"});
    EXPECT_NE(archive({"wage-types"}).out.find("night\tNachtarbeit\t\n"), std::string::npos);
    // Removing the personnel number takes the cost centre with it; each change is logged.
    ok({"person", "5", "--personnel-number", ""});
    EXPECT_EQ(archive({"person"}).out, "Ident-Nummer\tName\tPersonalnummer\tKostenstelle\n");
    const std::string log = archive({"log"}).out;
    // Three log rows follow one another: 42 set from nothing, 42 changed to 00042 with the cost
    // centre, and then their removal with an empty after-field.
    EXPECT_NE(log.find("Personalnummer\t5\t\t\t42\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Personalnummer\t5\t\t42\t00042, Kostenstelle Lager1"), std::string::npos) << log;
    EXPECT_NE(log.find("Personalnummer\t5\t\t00042, Kostenstelle Lager1\t"), std::string::npos) << log;
    EXPECT_NE(log.find("wage_type:night\t1102\t"), std::string::npos) << log;
}

// The hour buckets follow today's output of summary --soll, a table per person by month.
TEST_F(PayrollCommandsTest, SummaryBucketsFollowTheWorkingTimeTables)
{
    ok({"payout", "5", "--month", "11.2026", "3:00", "--reason", "Auszahlung"});
    const QStringList args{"summary", "--soll", "--by", "month", "--from", "01.11.2026", "--to", "30.11.2026"};
    const CommandResult plain = archive(args);
    // `--buckets` appends the payroll table after the normal TSV output and does not change that
    // output.
    const CommandResult withBuckets = archive(args + QStringList{"--buckets", "--format", "tsv"});
    ASSERT_EQ(withBuckets.status, 0) << withBuckets.err;
    const std::string tsv = archive(args + QStringList{"--format", "tsv"}).out;
    // The bucket run must begin with exactly the bytes of the plain TSV run; whatever follows is
    // the bucket table.
    ASSERT_EQ(withBuckets.out.substr(0, tsv.size()), tsv);
    const std::string buckets = withBuckets.out.substr(tsv.size());
    // 17 is the length of "\nLohnabrechnung: ": 1 newline, 14 letters and ": ".
    EXPECT_EQ(buckets.substr(0, 17), "\nLohnabrechnung: ");
    // 15 days of 8:00 and 5 of 9:00 = 165:00; the holiday 18.11. (Wednesday) credits 8:00.
    EXPECT_NE(buckets.find("Monat\tArbeitszeit\tUrlaub\tUrlaubstage\tKrank\tKrankheitstage\tFeiertagsgutschrift\t"
                           "Ausgezahlt\tNachtarbeit\tNachtarbeit 0-4 Uhr\tSonntagsarbeit\tFeiertagsarbeit\t"
                           "24./31.12. ab 14 Uhr\t25./26.12. und 1.5.\n"
                           "11.2026\t165:00\t0:00\t0\t0:00\t0\t8:00\t3:00\t0:00\t0:00\t0:00\t0:00\t0:00\t0:00\n"),
              std::string::npos)
        << buckets;
    // Without `--buckets` no payroll table appears.
    EXPECT_EQ(plain.out.find("Lohnabrechnung"), std::string::npos);
    const CommandResult xlsx = archive(args + QStringList{"--buckets", "--format", "xlsx", "--output", "x.xlsx"});
    // Buckets are refused for xlsx output with the usage status 2.
    EXPECT_EQ(xlsx.status, 2);
}
