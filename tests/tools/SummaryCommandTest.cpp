// hlctl summary: the sums of a ".hld" file as the core computes them, per day, week and
// month, as text and as tab-separated lines; wrong calls and unreadable files.
#include "CommandOutput.h"
#include "RecordedImage.h"
#include "reports/SummaryTable.h"
#include "tools/HlctlCommand.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace records;
using reports::SummaryTable;

namespace {

// Tuesday 08.12.2026, in KW 50, which begins Monday 07.12.; the week table below also shows KW 49,
// so the recording reaches back into it.
const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0);

class SummaryCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept in image_ so the expected output is computed from the same bytes that are written
        // to week.hld.
        const DataImage image = readouttest::RecordedImage(7, 1, hlsim::Storage::Events, kNow);
        image_ = image;
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(image.data()), DataImage::kSize), DataImage::kSize);
    }
    QString path() const { return dir_.filePath("week.hld"); }
    CommandResult hlctl(const QStringList& args)
    {
        return Capture([&](std::FILE* out, std::FILE* err) { return hlctl::HlctlCommand::Run(args, out, err); });
    }
    // The two tables the command prints, from the core.
    std::string expected(SummaryPeriod kind, bool tsv) const
    {
        // Builds what the command should print from the core: the hours:minutes table first, then
        // the minutes table, with a blank line between them. Text output titles each table; TSV
        // output does not.
        const TimeSummary summary = TimeSummary::FromImage(image_, kind, kNow);
        const auto keys = KeyColumnsOf(image_, summary);
        QByteArray text;
        for (const auto style : {DurationStyle::HoursMinutes, DurationStyle::Minutes}) {
            const SummaryTable table(summary, keys, style, StateColumnsOf(image_));
            if (!text.isEmpty())
                text += '\n';
            if (tsv) {
                text += table.Tsv();
                continue;
            }
            text += style == DurationStyle::Minutes ? "Minuten\n" : "Stunden:Minuten\n";
            text += table.TextLines().join('\n').toLocal8Bit() + '\n';
        }
        return text.toStdString();
    }

    QTemporaryDir dir_;
    DataImage image_;
};

TEST_F(SummaryCommandTest, PrintsTheCoresSumsPerPeriodAndFormat)
{
    struct Case {
        QStringList flags;
        SummaryPeriod kind;
        bool tsv;
    };
    // Without --by the period is the day and without --format the output is text; the order of the
    // flags does not matter.
    for (const Case& c : {Case{{}, SummaryPeriod::Day, false}, Case{{"--by", "week"}, SummaryPeriod::Week, false},
                          Case{{"--by", "month", "--format", "tsv"}, SummaryPeriod::Month, true},
                          Case{{"--format", "tsv", "--by", "day"}, SummaryPeriod::Day, true}}) {
        const CommandResult r = hlctl(QStringList{"summary", path()} + c.flags);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, expected(c.kind, c.tsv)) << c.flags.join(' ').toStdString();
    }
    // The week's totals as a payroll clerk checks them, in both tables.
    const CommandResult r = hlctl({"summary", path(), "--by", "week", "--format", "tsv"});
    EXPECT_NE(r.out.find("KW 49/2026\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("KW 50/2026\t"), std::string::npos) << r.out;
    // TSV lines end in a bare line feed, and the output ends with one.
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_EQ(r.out.back(), '\n');
}

// Daily statistics record no states: their tables end with "Summe", without the four
// columns of zeros; below the rounded table the note that its sums are of rounded cells.
TEST_F(SummaryCommandTest, DailyStatisticsWithoutStateColumns)
{
    const DataImage days = readouttest::RecordedImage(7, 1, hlsim::Storage::Days, kNow);
    const QString file = dir_.filePath("tage.hld");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A daily-statistics recording is written to its own file, beside the fixture's event
    // recording.
    ASSERT_EQ(f.write(reinterpret_cast<const char*>(days.data()), DataImage::kSize), DataImage::kSize);
    f.close();
    const CommandResult r = hlctl({"summary", file, "--format", "tsv"});
    EXPECT_EQ(r.status, 0) << r.err;
    const QStringList lines = QString::fromStdString(r.out).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    // The header runs from the period column through the key columns and ends at Summe, with no
    // state columns after it.
    EXPECT_TRUE(lines.first().startsWith("Zeitraum\tF01")) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith("\tSumme")) << lines.first().toStdString();
    EXPECT_TRUE(lines.contains("Summen der gerundeten Werte")) << r.out;
}

TEST_F(SummaryCommandTest, WrongCallsAndUnreadableFiles)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    // An unknown period, an unknown format, a missing file argument and a missing file each give
    // status 2, nothing on stdout, and a message naming the problem; for the missing file, the
    // message contains its name.
    for (const Case& c : {Case{{"summary", path(), "--by", "year"}, "--by erwartet day, week oder month"},
                          Case{{"summary", path(), "--format", "csv"}, "--format erwartet text oder tsv"},
                          Case{{"summary"}, "summary erwartet eine .hld-Datei"},
                          Case{{"summary", dir_.filePath("missing.hld")}, "missing.hld"}}) {
        const CommandResult r = hlctl(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The help text is printed on stdout and names both options with their placeholders.
    std::string help = hlctl({"summary", "--help"}).out;
    EXPECT_NE(help.find("--by ZEITRAUM"), std::string::npos) << help;
    EXPECT_NE(help.find("--format FORMAT"), std::string::npos) << help;
}

} // namespace

TEST_F(SummaryCommandTest, KeyNamesReachATerminalEscapedAndFilesWithBlanksForControls)
{
    // F01 named with an ESC sequence that would clear the user's screen. In a line-based
    // file (TSV, the export) each control character is a blank, as a tab or a line feed
    // there would split the line.
    DataImage image = image_;
    const char name[] = "B\x1b[2J\x07";
    // Zeroes the 15 bytes at offset 35 and then copies the name's six characters without its
    // terminator, so nothing of the old name is left after them.
    std::fill(image.data() + 35, image.data() + 50, std::uint8_t{0});
    std::copy(name, name + 6, image.data() + 35);
    const QString file = dir_.filePath("esc.hld");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(reinterpret_cast<const char*>(image.data()), DataImage::kSize), DataImage::kSize);
    f.close();
    const struct {
        QStringList args;
        bool raw;
    } cases[] = {
        {{"summary", file}, false},
        {{"list", file}, false},
        {{"summary", file, "--format", "tsv"}, true},
        {{"export", file, "-"}, true},
    };
    for (const auto& c : cases) {
        const CommandResult r = hlctl(c.args);
        const std::string what = c.args.join(' ').toStdString();
        ASSERT_EQ(r.status, 0) << what << r.err;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << what;
        // On a terminal each control character is shown as an escape such as \x1B; in TSV and in
        // the export it becomes a blank, so "B\x1b[2J\x07" shows as "B [2J ".
        EXPECT_NE(r.out.find(c.raw ? "B [2J " : "B\\x1B[2J\\x07"), std::string::npos) << what << r.out.substr(0, 400);
    }
}

TEST_F(SummaryCommandTest, OutputThatCannotBeWrittenIsSaid)
{
    for (const QStringList& args : {QStringList{"summary", path()}, QStringList{"list", path()},
                                    QStringList{"export", path(), "-"}, QStringList{"--help"}}) {
        // Every write to /dev/full fails, so each command, including --help, must notice that its
        // output was lost and end with status 2.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        std::FILE* err = std::tmpfile();
        const int status = hlctl::HlctlCommand::Run(args, full, err);
        std::fclose(full);
        // Error messages go to a temporary file, which is read back once the command has returned.
        const std::string said = ReadAndClose(err);
        EXPECT_EQ(status, 2) << args.join(' ').toStdString();
        EXPECT_NE(said.find("Die Ausgabe konnte nicht"), std::string::npos) << said;
    }
}
