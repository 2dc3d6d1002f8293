// hlctl archive's holiday region, holiday eve and overtime-record: the settings as set, shown
// and refused; the Soll of 24 and 31 December through summary --soll; the record of a week
// summed by hand (WorktimeRows.h) from a whole hlctl process.
#include "ArchiveCommandFixture.h"
#include "WorktimeRows.h"

#include <QProcess>

using namespace worktimetest;

namespace {

class OvertimeRecordCommandTest : public ArchiveCommandFixture {
protected:
    void store(const std::vector<archive::ArchiveRecord>& rows)
    {
        archive::Archive a;
        archive::Archive::Stored stored;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error) && a.store(rows, &stored, &error)) << error.toStdString();
    }
    // hlctl as a whole process: its exit code and its standard output.
    std::pair<int, QString> run(const QStringList& args)
    {
        QProcess hlctl;
        hlctl.start(HL_HLCTL, QStringList{"archive", "--archive", dir_.path()} + args);
        EXPECT_TRUE(hlctl.waitForFinished(60000));
        return {hlctl.exitCode(), QString::fromUtf8(hlctl.readAllStandardOutput())};
    }
};

} // namespace

TEST_F(OvertimeRecordCommandTest, RegionAndEveAreSetShownAndRefused)
{
    ok({"holiday", "land", "SN"});
    ok({"holiday", "region", "crostwitz"});
    ok({"holiday", "eve", "half"});
    EXPECT_EQ(archive({"holiday", "region"}).out.substr(0, 40), "Feiertagsgebiet: Crostwitz\nBautzen (Orts");
    EXPECT_EQ(archive({"holidays", "--from", "01.06.2026", "--to", "30.06.2026"}).out,
              "Bundesland: SN Sachsen\nFeiertagsgebiet: Crostwitz\n24. und 31.12.: halbe Sollzeit\nDatum\tArt\tName\n"
              "04.06.2026\tFeiertag\tFronleichnam\n");
    ok({"holiday", "eve", "off"});
    EXPECT_NE(archive({"holidays"}).out.find("24. und 31.12.: keine Sollzeit\n"), std::string::npos);
    const struct {
        QStringList args;
        const char* says;
    } refused[] = {
        {{"holiday", "region", "Augsburg (Stadt)"}, "Feiertagsgebiet \"Augsburg (Stadt)\" unbekannt in SN; bekannt sind: Bautzen"},
        {{"holiday", "eve", "quarter"}, "holiday eve erwartet half"},
        {{"holiday", "eve"}, "holiday erwartet land"},
    };
    for (const auto& r : refused) {
        const CommandResult result = archive(r.args);
        EXPECT_EQ(result.status, 2) << r.args.join(' ').toStdString();
        EXPECT_NE(result.err.find(r.says), std::string::npos) << r.args.join(' ').toStdString() << ": " << result.err;
    }
    // The region belongs to its Land: another Land's goes with it, as does "none".
    ok({"holiday", "eve", "none"});
    ok({"holiday", "land", "BY"});
    EXPECT_EQ(archive({"holidays", "--from", "01.06.2026", "--to", "30.06.2026"}).out,
              "Bundesland: BY Bayern\nDatum\tArt\tName\n04.06.2026\tFeiertag\tFronleichnam\n");
    const CommandResult inNordrhein = [&] {
        ok({"holiday", "land", "NW"});
        return archive({"holiday", "region", "Crostwitz"});
    }();
    EXPECT_NE(inNordrhein.err.find("gelten die Feiertage im ganzen Land"), std::string::npos) << inNordrhein.err;
}

// 22. to 31.12.2025 for Mo-Fr 8:00: Mon 22., Tue 23., Wed 24., Mon 29., Tue 30.
// and Wed 31. owe, the 25. and 26. are holidays: 6 x 8:00 = 48:00 in full; with half days on
// the 24. and 31., 4 x 8:00 + 2 x 4:00 = 40:00; with those off, 4 x 8:00 = 32:00. Only the
// 22. has a booking.
TEST_F(OvertimeRecordCommandTest, TheEvesSollInTheSummary)
{
    store({Event(9, "2025-12-22 08:00:00", 1, 8 * kHour), Event(9, "2025-12-22 16:00:00", kAus)});
    ok({"plan", "9", "--from", "01.12.2025", "Mo-Fr=8:00"});
    const struct {
        const char* eve;
        const char* soll;
        const char* difference;
    } cases[] = {{"none", "48:00", "-40:00"}, {"half", "40:00", "-32:00"}, {"off", "32:00", "-24:00"}};
    for (const auto& c : cases) {
        ok({"holiday", "eve", c.eve});
        const CommandResult r =
            archive({"summary", "--soll", "--from", "22.12.2025", "--to", "31.12.2025", "--format", "tsv"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string sum = std::string("Summe\t8:00\t") + c.soll + "\t0:00\t" + c.difference;
        EXPECT_NE(r.out.find(sum), std::string::npos) << c.eve << ": " << r.out;
        // A half day without a booking still owes and is flagged; a day off is not.
        const CommandResult check = archive({"check", "--from", "22.12.2025", "--to", "31.12.2025"});
        EXPECT_EQ(check.out.find("24.12.2025") != std::string::npos, std::string(c.eve) != "off")
            << c.eve << ": " << check.out;
    }
}

TEST_F(OvertimeRecordCommandTest, TheRecordOfAWeekSummedByHandFromAWholeProcess)
{
    store(OvertimeWeek());
    ok({"holiday", "land", "SN"});
    ok({"holiday", "region", "Crostwitz"});
    const QStringList header{QStringLiteral("Arbeitszeitnachweis nach § 16 Abs. 2 ArbZG, 01.06.2026 bis 07.06.2026"),
                             QStringLiteral("Person\tDatum\tTag\tIst\tüber 8 Std.\tSonn-/Feiertag\tFeiertag")};
    const auto [status, tsv] =
        run({"overtime-record", "--from", "01.06.2026", "--to", "07.06.2026", "--format", "tsv"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(tsv, (header + OvertimeWeekLines()).join('\n') + '\n');

    // One person; without the region Fronleichnam is a workday of 2:00, nothing to record.
    ok({"holiday", "region", ""});
    const auto [one, nine] =
        run({"overtime-record", "--from", "01.06.2026", "--to", "07.06.2026", "--ident", "9", "--format", "tsv"});
    EXPECT_EQ(one, 0);
    EXPECT_EQ(nine.split('\n').filter(QStringLiteral("Summe")),
              (QStringList{QStringLiteral("9\tSumme\t\t30:30\t3:30\t3:00\t"),
                           QStringLiteral("\tSumme alle\t\t30:30\t3:30\t3:00\t")}));

    // Text in columns and CSV with decimal hours, each under its heading.
    const auto [textStatus, text] = run({"overtime-record", "--from", "01.06.2026", "--to", "07.06.2026"});
    EXPECT_EQ(textStatus, 0);
    EXPECT_TRUE(text.startsWith(header[0] + QStringLiteral("\nPerson  ")));
    const auto [csvStatus, csv] =
        run({"overtime-record", "--from", "01.06.2026", "--to", "07.06.2026", "--format", "csv"});
    EXPECT_EQ(csvStatus, 0);
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n9;Summe;;30,50;3,50;3,00;\r\n"))) << csv.toStdString();

    const struct {
        QStringList args;
        const char* says;
    } refused[] = {
        {{"overtime-record", "--from", "01.06.2026"}, "overtime-record braucht --from DATUM und --to DATUM"},
        {{"overtime-record", "--from", "01.06.2026", "--to", "07.06.2026", "--format", "xlsx"}, "text, tsv oder csv"},
    };
    for (const auto& r : refused) {
        const CommandResult result = archive(r.args);
        EXPECT_EQ(result.status, 2) << r.args.join(' ').toStdString();
        EXPECT_NE(result.err.find(r.says), std::string::npos) << r.args.join(' ').toStdString() << ": " << result.err;
    }
}
