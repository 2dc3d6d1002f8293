// hlctl archive summary against the sums of the readouts it was collected from.
#include "archive/Archive.h"
#include "protocol/TerminalTime.h"
#include "CommandOutput.h"
#include "RecordedImage.h"
#include "records/DayAmount.h"
#include "reports/SummaryTable.h"
#include "records/TimeSummary.h"
#include "tools/ArchiveCommands.h"
#include "tools/HlctlCommand.h"
#include "tools/SummaryCommand.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>


using records::DataImage;
using records::WorkEvent;

namespace {

// Builds one archive in a temporary folder from four overlapping slices of a single recording, so
// the tests can set the archive's summary against sums taken straight from the recording's events,
// where every event counts exactly once.
class ArchiveSummaryTest : public ::testing::Test {
protected:
    // Four weekly readouts of one terminal's recording, each of its last eight working days
    // at a Friday evening, so that each holds the three days before the week once more:
    // collected one after another.
    void SetUp() override
    {
        // The recording is made relative to 27.11.2026 23:00 local time, and ReadoutRecords gets
        // the same instant. That day is the fourth Friday the loop below reaches.
        const std::time_t now = hl::LocalTime(2026, 11, 27, 23, 0, 0);
        recording_ = readouttest::RecordedImage(24, 7, hlsim::Storage::Events, now);
        ident_ = recording_.GetIdentNumber();
        // Rows are built once from the whole recording; each week's readout below is just a subset
        // of them.
        const std::vector<archive::ArchiveRecord> rows = archive::ReadoutRecords(recording_, "r.hld", now);
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir_.path(), {}, &error)) << error.toStdString();
        std::size_t added = 0, held = 0;
        for (int week = 0; week < 4; ++week) {
            // Week 0 gives 06.11.2026; the later weeks give 13.11, 20.11 and 27.11.
            const QDate friday = QDate(2026, 11, 6).addDays(7 * week);
            std::vector<archive::ArchiveRecord> readout;
            for (const archive::ArchiveRecord& r : rows) {
                const QDate day = r.start.day;
                // The window runs from nine days before Friday to Friday itself. For week 0 that
                // is 28.10. to 06.11.; week 1 starts on 04.11. So each window repeats 04.–06. of
                // the previous week, and the archive must drop those rows as already held.
                if (day >= friday.addDays(-9) && day <= friday)
                    readout.push_back(r);
            }
            archive::Archive::Stored stored;
            ASSERT_TRUE(archive.store(readout, &stored, &error)) << error.toStdString();
            // Every readout must be stored with zero in `open`.
            ASSERT_EQ(stored.open, 0);
            // `added` counts only the rows the archive took as new, while `held` counts every row
            // offered.
            added += static_cast<std::size_t>(stored.added);
            held += readout.size();
        }
        // Without overlap the loop would test no duplicate handling at all. This guards the test's
        // own setup.
        ASSERT_GT(held, added) << "the readouts must overlap";
        // Set after storing; expected() builds the heading with this name.
        ASSERT_TRUE(archive.setName(ident_, "Müller, Anna", &error)) << error.toStdString();
    }

    // The recording's events from the first readout's first day (28.10.2026) on, each once.
    std::vector<WorkEvent> events() const
    {
        std::vector<WorkEvent> all;
        // Keeps only the events starting on or after 28.10.2026, by local date. There is no upper
        // bound, because the last window ends on the day the recording was made at.
        for (const WorkEvent& e : records::WorkEventsOf(recording_))
            if (QDateTime::fromSecsSinceEpoch(e.start).date() >= QDate(2026, 10, 28))
                all.push_back(e);
        return all;
    }

    // Runs hlctl archive summary in this process on the fixture's archive, with `more` appended
    // and stdout, stderr and the exit status captured.
    CommandResult summary(const QStringList& more)
    {
        return Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(QStringList{"archive", "--archive", dir_.path(), "summary"} + more, out, err);
        });
    }

    // What hlctl summary shows of `summary`, with the readouts' key columns, under its heading.
    QByteArray expected(const records::TimeSummary& sums, QDate from, QDate to, hlctl::SummaryCommand::Format format) const
    {
        // The body comes from SummaryCommand::Tables with the recording's own key and state
        // columns. Only the source of the sums then differs from the archive command's, and any
        // mismatch points at the archive's sums or heading.
        const QString heading = hlctl::ArchiveCommands::SummaryHeading("Müller, Anna", ident_, from, to);
        // CSV starts with the UTF-8 byte order mark and ends its lines in CR LF. TSV writes the
        // heading in Latin-1; text and CSV write it in UTF-8.
        QByteArray text = format == hlctl::SummaryCommand::Format::Csv ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        text += format == hlctl::SummaryCommand::Format::Tsv ? heading.toLatin1()
                                                              : heading.toUtf8();
        text += format == hlctl::SummaryCommand::Format::Csv ? "\r\n" : "\n";
        return text + hlctl::SummaryCommand::Tables(sums, records::KeyColumnsOf(recording_, sums),
                                                    records::StateColumnsOf(recording_), format);
    }

    QTemporaryDir dir_;
    DataImage recording_;
    std::int32_t ident_ = 0;
};

} // namespace

TEST_F(ArchiveSummaryTest, FourOverlappingReadoutsSumAsTheirEventsEachOnce)
{
    // The events are counted once each here, so they are the reference the archive's summaries
    // must match.
    const std::vector<WorkEvent> all = events();
    ASSERT_GT(all.size(), 100u);
    // The heading's range is taken from the first and last elements of the list as returned.
    const QDate first = QDateTime::fromSecsSinceEpoch(all.front().start).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(all.back().start).date();

    // Three periods times three formats gives nine runs, each compared byte for byte with the
    // whole expected output.
    for (const auto& [by, period] : {std::pair{"day", records::SummaryPeriod::Day}, std::pair{"week", records::SummaryPeriod::Week},
                                     std::pair{"month", records::SummaryPeriod::Month}}) {
        for (const auto& [word, format] : {std::pair{"text", hlctl::SummaryCommand::Format::Text},
                                           std::pair{"tsv", hlctl::SummaryCommand::Format::Tsv},
                                           std::pair{"csv", hlctl::SummaryCommand::Format::Csv}}) {
            const CommandResult r = summary({"--by", by, "--format", word});
            ASSERT_EQ(r.status, 0) << r.err;
            // Equality shows that the rows repeated across readouts did not count twice in any
            // period or format.
            EXPECT_EQ(QByteArray::fromStdString(r.out),
                      expected(records::TimeSummary::FromEvents(all, period), first, last, format))
                << by << " " << word;
        }
    }
}

TEST_F(ArchiveSummaryTest, APeriodCutByFromAndToCountsItsDaysInside)
{
    // From a Wednesday to a Monday: the weeks at both ends are cut.
    const QDate from(2026, 11, 11), to(2026, 11, 23);
    // The reference is cut at the level of days and then grouped into weeks. The week of 09.11.
    // thus holds only 11.–15.11., and the week of 23.11. only the Monday.
    std::vector<records::DayAmount> inside;
    for (const records::DayAmount& a : records::DayAmountsOf(events()))
        if (a.day >= from && a.day <= to)
            inside.push_back(a);
    // `--from` is given as dd.MM.yyyy and `--to` as yyyy-MM-dd, so both date forms must be
    // accepted.
    const CommandResult r = summary({"--by", "week", "--from", "11.11.2026", "--to", "2026-11-23", "--ident",
                                     QString::number(ident_), "--format", "tsv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(QByteArray::fromStdString(r.out),
              expected(records::TimeSummary::FromDayAmounts(inside, records::SummaryPeriod::Week), from, to,
                       hlctl::SummaryCommand::Format::Tsv));
    // Another ident holds nothing: no table at all.
    EXPECT_EQ(summary({"--ident", "4711"}).out, "");
    // An unknown format must end with status 2 and a message on stderr.
    const CommandResult wrong = summary({"--format", "xls"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--format erwartet"), std::string::npos);
}

// A single row of 5400 s gives 1.5 h, written with a decimal comma as "1,50" in both the period
// and the total row. No name is set for ident 3, so the heading shows "3" where the name would go.
TEST(ArchiveSummaryCsvTest, HoursWithADecimalCommaBetweenSemicolons)
{
    // 1 h 30 min on F1 on one day; a name with a semicolon is quoted.
    QTemporaryDir dir;
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(dir.path(), {}, &error));
    archive::ArchiveRecord r;
    r.ident = 3;
    r.start = "2026-11-02 08:00:00";
    r.code = 1;
    r.name = "Büro;Lager";
    r.duration = 5400;
    r.readout = "r.hld";
    archive::Archive::Stored stored;
    ASSERT_TRUE(archive.store({r}, &stored, &error));
    const CommandResult out = Capture([&](std::FILE* o, std::FILE* e) {
        return hlctl::HlctlCommand::Run({"archive", "--archive", dir.path(), "summary", "--format", "csv"}, o, e);
    });
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "\xEF\xBB\xBF" "3 (Ident-Nummer 3), 02.11.2026 bis 02.11.2026\r\n"
                       "Zeitraum;\"F01 Büro;Lager\";Summe;U;Auto-U;Aus;Ein\r\n"
                       "02.11.2026;1,50;1,50;0;0;0;0\r\n"
                       "Summe;1,50;1,50;0;0;0;0\r\n");
}

// The archive's Auswertung counts as the working-time book: a night shift on the evening it
// began, also with target time (--soll), and a period over 16 hours cut at midnight.
TEST(ArchiveSummaryNightTest, ANightShiftCountsOnTheEveningItBegan)
{
    QTemporaryDir dir;
    {
        // Aggregate initialisation follows ArchiveRecord's member order. Every row belongs to
        // ident 3001, and only key codes up to 20 get the name "Nacht".
        const auto row = [](const char* start, int code, std::uint32_t seconds) {
            return archive::ArchiveRecord{3001, false, code, start, 0, code <= 20 ? QStringLiteral("Nacht") : QString(),
                                          seconds, QStringLiteral("r.hld"), false};
        };
        archive::Archive archive;
        archive::Archive::Stored stored;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        // Monday's 8 h from 22:00 end at 06:00 Tuesday. Wednesday's 17 h from 20:00 end at 13:00
        // Thursday, over 16 h, so they are split at midnight into 4:00 + 13:00. Each shift is
        // followed by an Aus state row of duration 0.
        ASSERT_TRUE(archive.store({row("2026-11-02 22:00:00", 1, 8 * 3600), row("2026-11-03 06:00:00", DataImage::kStateAus, 0),
                                   row("2026-11-04 20:00:00", 1, 17 * 3600), row("2026-11-05 13:00:00", DataImage::kStateAus, 0)},
                                  &stored, &error))
            << error.toStdString();
    }
    // Fixes the days 02.–05.11.2026 and the tsv day table, so that only the appended arguments
    // change between runs.
    const auto run = [&](const QStringList& more) {
        return Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(QStringList{"archive", "--archive", dir.path(), "summary", "--by", "day",
                                                        "--format", "tsv", "--from", "02.11.2026", "--to", "05.11.2026"} +
                                                more,
                                            out, err);
        });
    };
    const CommandResult plain = run({});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const CommandResult soll = run({"--soll"});
    ASSERT_EQ(soll.status, 0) << soll.err;
    // The plain and --soll runs must place the hours on the same days.
    for (const CommandResult* r : {&plain, &soll}) {
        const QStringList lines = QString::fromStdString(r->out).split('\n');
        const auto line = [&](const char* day) {
            const auto found = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(day); });
            // A missing row gives an empty list, whose value(1) is an empty string, so a missing
            // day fails the comparison.
            return found == lines.end() ? QStringList() : found->split('\t');
        };
        // Monday's night whole on Monday; Wednesday's 17 hours cut at midnight: 4:00 and 13:00.
        EXPECT_EQ(line("02.11.2026").value(1), "8:00") << r->out;
        // Tuesday may show no row at all, or a row with 0:00, but never part of Monday's night.
        EXPECT_TRUE(line("03.11.2026").isEmpty() || line("03.11.2026").value(1) == "0:00") << r->out;
        EXPECT_EQ(line("04.11.2026").value(1), "4:00") << r->out;
        EXPECT_EQ(line("05.11.2026").value(1), "13:00") << r->out;
    }
}
