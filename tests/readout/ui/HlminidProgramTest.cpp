// hlminid as a whole process, headless: --print-pdf of a full event log and of a new
// document, files and names it refuses, and its settings kept apart from the setup program's.
// The program under test is the built hlminid, or the one named by $HL_HLMINID.
#include "ProgramRun.h"
#include "SpecialFileRefusal.h"
#include "RecordedImage.h"
#include "WaitUntil.h"

#include "protocol/TerminalTime.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/EventListing.h"
#include "reports/SummaryTable.h"
#include "records/TimeSummary.h"

#include <QDate>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>


namespace {

using hltest::ProgramResult;

const QByteArray kOldContent = "the previous file\n";
const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0);

std::string hlminidPath()
{
    const char* other = std::getenv("HL_HLMINID");
    return other ? other : HL_HLMINID;
}

QByteArray bytesOf(const records::DataImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), records::DataImage::kSize);
}

// The lines of a text with their blanks collapsed, empty lines dropped: what stays the same
// whether columns are placed by a font's widths or by character counts.
QStringList words(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            kept << simple;
    }
    return kept;
}

class HlminidProgramTest : public ::testing::Test {
protected:
    ProgramResult hlminid(const std::vector<std::string>& args)
    {
        return hltest::RunProgram(hlminidPath(), args, hltest::HeadlessProgram(folder_));
    }

    // The PDF's text, page by page, without the pages' feet; those go to feet_, one per page
    // (empty where a page has none).
    QStringList pdfPages(const std::string& name)
    {
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(path(name)),
                                                    QStringLiteral("-")});
        EXPECT_TRUE(extract.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
        QStringList pages = QString::fromUtf8(extract.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        static const QRegularExpression foot(QStringLiteral("Seite \\d+ von \\d+"));
        feet_.clear();
        for (QString& page : pages) {
            QStringList lines = page.split(QLatin1Char('\n'));
            QString pageFoot;
            for (qsizetype i = lines.size() - 1; i >= 0; --i) {
                if (lines[i].contains(foot)) {
                    pageFoot = lines[i].simplified();
                    lines.removeAt(i);
                    break;
                }
            }
            feet_ << pageFoot;
            page = lines.join(QLatin1Char('\n'));
        }
        return pages;
    }

    // `image`, saved as `name`, printed to PDF twice: the listing alone, then with
    // "--summary"; the pages of each.
    struct PrintedPages {
        QStringList listing;
        QStringList withSummary;
        QStringList listingFeet;
        QStringList withSummaryFeet;
    };
    PrintedPages printWithAndWithoutSummary(const records::DataImage& image, const std::string& name)
    {
        writeFile(name, bytesOf(image));
        PrintedPages printed;
        for (const bool summary : {false, true}) {
            std::vector<std::string> args{"--print-pdf", path("out.pdf"), path(name)};
            if (summary)
                args.push_back("--summary");
            const ProgramResult r = hlminid(args);
            EXPECT_EQ(r.exitCode, 0) << hltest::Describe(r);
            (summary ? printed.withSummary : printed.listing) = pdfPages("out.pdf");
            (summary ? printed.withSummaryFeet : printed.listingFeet) = feet_;
        }
        return printed;
    }

    std::string path(const std::string& name) const { return folder_.path(name); }
    void writeFile(const std::string& name, const QByteArray& bytes) const { folder_.write(name, bytes); }
    QByteArray readFile(const std::string& name) const { return folder_.read(name); }

    hltest::ByteNamedFolder folder_;
    QStringList feet_;
};

// A full memory's event log: every line of the listing exactly once, in order, over as many
// pages as it needs.
TEST_F(HlminidProgramTest, PrintPdfOfAFullLogPrintsEveryLineOnce)
{
    const records::DataImage image = readouttest::RecordedImage(400, 3, hlsim::Storage::Events, kNow);
    ASSERT_GT(image.eventCount(), 2000);
    writeFile("voll.hld", bytesOf(image));

    const ProgramResult r = hlminid({"--print-pdf", path("voll.pdf"), path("voll.hld")});
    ASSERT_EQ(r.exitCode, 0) << hltest::Describe(r);

    const QStringList pages = pdfPages("voll.pdf");
    EXPECT_GT(pages.size(), 20);
    QStringList printed;
    for (const QString& page : pages) {
        const QStringList lines = words(page.split(QLatin1Char('\n')));
        EXPECT_FALSE(lines.isEmpty()) << "an empty page";
        printed << lines;
    }
    const QStringList expected = words(hlminid::ListingLines(image, kNow));
    ASSERT_EQ(expected.size(), image.eventCount());
    EXPECT_EQ(printed.size(), expected.size());
    for (qsizetype k = 0; k < std::min(printed.size(), expected.size()); ++k) {
        if (printed[k] != expected[k]) {
            ADD_FAILURE() << "line " << k << ": " << printed[k].toStdString() << " instead of "
                          << expected[k].toStdString();
            break;
        }
    }
}

// Every printed page of the listing and of the Auswertung names at its foot the file, the
// terminal's ident, "Seite n von N" counted over the whole printout, and the print date.
TEST_F(HlminidProgramTest, EveryPrintedPageHasItsFoot)
{
    records::DataImage image = readouttest::RecordedImage(120, 1, hlsim::Storage::Events, kNow);
    const QString ident = QString::number(image.GetIdentNumber());
    const PrintedPages printed = printWithAndWithoutSummary(image, "lang.hld");
    const QStringList& withSummaryFeet = printed.withSummaryFeet;
    ASSERT_GT(printed.listing.size(), 1);
    ASSERT_GT(printed.withSummary.size(), printed.listing.size() + 1);
    ASSERT_EQ(withSummaryFeet.size(), printed.withSummary.size());
    const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const auto pages = static_cast<int>(withSummaryFeet.size());
    for (int n = 1; n <= pages; ++n) {
        const QString& foot = withSummaryFeet[n - 1];
        EXPECT_TRUE(foot.contains(QStringLiteral("Seite %1 von %2").arg(n).arg(pages))) << n << ": " << foot.toStdString();
        // The chart's upright names can make pdftotext read the foot's parts apart.
        const QString page = words(printed.withSummary[n - 1].split('\n')).join(' ') + ' ' + foot;
        EXPECT_TRUE(page.contains(QStringLiteral("lang.hld Ident-Nummer ") + ident + ' ')) << foot.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Gedruckt am ") + date)) << foot.toStdString();
        if (n < pages) {
            EXPECT_EQ(foot, QStringLiteral("lang.hld Ident-Nummer %1 Seite %2 von %3 Gedruckt am %4")
                                .arg(ident).arg(n).arg(pages).arg(date));
        }
    }
    // The listing alone counts its own pages.
    ASSERT_EQ(printed.listingFeet.size(), printed.listing.size());
    EXPECT_TRUE(printed.listingFeet.back().contains(QStringLiteral("Seite %1 von %1").arg(printed.listing.size())))
        << printed.listingFeet.back().toStdString();
}

TEST_F(HlminidProgramTest, PrintPdfOfANewDocumentSaysThereIsNoData)
{
    writeFile("neu.hld", QByteArray(records::DataImage::kSize, '\0'));
    const ProgramResult r = hlminid({"--print-pdf", path("neu.pdf"), path("neu.hld")});
    ASSERT_EQ(r.exitCode, 0) << hltest::Describe(r);
    EXPECT_EQ(words(pdfPages("neu.pdf").join('\n').split('\n')), QStringList{"Keine Daten vorhanden"});
}

// "--summary" adds the Auswertung per day after the listing, on pages of its own: its table
// with the keys' names and the sums, and the chart with its legend and hour axis. Without
// it the PDF holds the listing alone, as it did before.
TEST_F(HlminidProgramTest, PrintPdfWithSummaryAddsItsPagesAfterTheListing)
{
    const records::DataImage image = readouttest::RecordedImage(7, 1, hlsim::Storage::Events, kNow);
    const PrintedPages printed = printWithAndWithoutSummary(image, "woche.hld");
    const QStringList& listing = printed.listing;
    const QStringList& both = printed.withSummary;
    ASSERT_FALSE(listing.isEmpty());
    EXPECT_EQ(words(listing.join('\n').split('\n')), words(hlminid::ListingLines(image, kNow)));
    EXPECT_FALSE(listing.join('\n').contains("Auswertung"));
    ASSERT_GT(both.size(), listing.size());
    EXPECT_EQ(both.mid(0, listing.size()), listing);

    const QStringList summary = words(both.mid(listing.size()).join('\n').split('\n'));
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary.first(), "Auswertung je Tag: woche.hld");
    const QStringList expectedRows = {
        "Zeitraum F01 Montage F02 Büro F03 Fahrt F04 Wartung F05 Schulung F06 Lager Summe U Auto-U Aus Ein",
        "30.11.2026 0:00 0:00 1:59 2:21 4:22 0:00 8:42 1 0 1 1",
        "04.12.2026 0:23 2:21 4:20 2:40 0:48 0:00 10:32 1 0 1 1",
        "Summe 7:02 6:49 13:47 8:44 13:28 11:26 61:16 7 0 7 7",
    };
    for (const QString& row : expectedRows)
        EXPECT_TRUE(summary.contains(row)) << row.toStdString() << "\n" << summary.join('\n').toStdString();
    // The sums are those of the rounded cells above them, and the line below says so.
    EXPECT_EQ(summary.value(summary.indexOf(expectedRows.last()) + 1), "Summen der gerundeten Werte");
    // The chart: the hour axis's title and the keys' names in its legend, after the table.
    const QString text = summary.join('\n');
    const qsizetype chartAt = text.indexOf("Stunden");
    EXPECT_GT(chartAt, text.indexOf("Summe 7:02"));
    for (const char* key : {"F01 Montage", "F06 Lager"})
        EXPECT_GT(text.lastIndexOf(key), chartAt) << key;
}

// A summary table longer than a page: every page of it starts with the header row, and
// every period is printed exactly once.
TEST_F(HlminidProgramTest, ALongSummaryTableKeepsItsHeaderOnEveryPage)
{
    const records::DataImage image = readouttest::RecordedImage(120, 1, hlsim::Storage::Events, kNow);
    const PrintedPages printed = printWithAndWithoutSummary(image, "lang.hld");
    const QStringList pages = printed.withSummary.mid(printed.listing.size());
    const QRegularExpression period(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} "));
    QStringList periods;
    int tablePages = 0;
    for (const QString& page : pages) {
        const QStringList lines = words(page.split('\n'));
        const QStringList rows = lines.filter(period);
        if (rows.isEmpty())
            continue;
        ++tablePages;
        ASSERT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^Zeitraum F01 "))).isEmpty())
            << "page " << tablePages << " of the table lacks its header:\n" << page.toStdString();
        periods += rows;
    }
    EXPECT_GT(tablePages, 1);
    const records::TimeSummary summary = records::TimeSummary::FromImage(image, records::SummaryPeriod::Day, kNow);
    const reports::SummaryTable table(summary, records::KeyColumnsOf(image, summary), records::DurationStyle::HoursMinutes);
    QStringList expected;
    for (std::size_t i = 1; i + 1 < table.cells().size(); ++i)
        expected << table.cells()[i].first();
    QStringList printedPeriods;
    for (const QString& row : periods)
        printedPeriods << row.section(' ', 0, 0);
    EXPECT_EQ(printedPeriods, expected);
}

// Whatever is refused, an older PDF at the output path stays as it was.
TEST_F(HlminidProgramTest, RefusedFilesAndNamesLeaveTheOutputAlone)
{
    writeFile("kurz.hld", QByteArray(records::DataImage::kSize - 1, '\0'));
    writeFile("ok.hld", QByteArray(records::DataImage::kSize, '\0'));
    writeFile("alt.pdf", kOldContent);
    // "\xfc" is a Windows-1252 u-umlaut: a name that is no text.
    writeFile("\xfc.hld", readFile("ok.hld"));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {{"--print-pdf", path("alt.pdf"), path("kurz.hld")}, 1, "Unerwartetes Dateiformat."},
        {{"--print-pdf", path("alt.pdf"), path("fehlt.hld")}, 1, "fehlt.hld wurde nicht gefunden."},
        {{"--print-pdf", path("alt.pdf"), path("\xfc.hld")}, 2, "\\xfc"},
        {{"--print-pdf", path("\xfc.pdf"), path("ok.hld")}, 2, "\\xfc"},
        {{"/p", path("\xfc.hld")}, 2, "\\xfc"},
        {{path("\xfc.hld")}, 2, "\\xfc"},
        {{"--print-pdf", path("alt.pdf")}, 2, "Aufruf: hlminid"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = hlminid(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back() << ": " << hltest::Describe(r);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args.back() << ": " << r.err;
        EXPECT_EQ(readFile("alt.pdf"), kOldContent) << c.args.back();
    }
    EXPECT_EQ(readFile("\xfc.pdf"), "<missing>");
    ::unlink(path("\xfc.hld").c_str()); // Qt's clean-up cannot name it
}

// Only a regular file is printed: a pipe, a device, a folder or a socket in its place is
// refused at once with a message (a pipe without waiting for a writer), and an older PDF stays.
TEST_F(HlminidProgramTest, PrintPdfReadsOnlyARegularFile)
{
    hltest::ExpectPrintPdfReadsOnlyARegularFile(folder_, [&](const std::vector<std::string>& args) { return hlminid(args); });
}

// scripts/demo.sh readout shows the readout at work: the simulator's week read as "Daten
// lesen" reads it, and hlminid with that week's listing and its Auswertung
// side by side, both with data, in the screenshot it leaves.
TEST_F(HlminidProgramTest, TheDemoShowsTheReadWeekBesideItsAuswertung)
{
    hltest::ProgramOptions options = hltest::HeadlessProgram(folder_);
    options.env.push_back("HL_DEMO_OUT=" + folder_.root());
    options.env.push_back(std::string("HL_BUILD=") + HL_BUILD_DIR);
    const ProgramResult r = hltest::RunProgram("/bin/bash", {std::string(HL_SOURCE_DIR) + "/scripts/demo.sh", "readout"}, options);
    ASSERT_EQ(r.exitCode, 0) << hltest::Describe(r);

    hlminid::CHLminiDDoc read;
    QString error;
    ASSERT_TRUE(read.loadFile(QString::fromStdString(path("woche.hld")), &error)) << error.toStdString();
    EXPECT_TRUE(read.image().eventRecording());
    EXPECT_GT(read.image().eventCount(), 20);

    QImage shot;
    ASSERT_TRUE(shot.load(QString::fromStdString(path("hlminid.png")))) << hltest::Describe(r);
    // The chart's bars in the colours of the keys F01 and F02, and the listing's dark text
    // in the left third, where the listing stands beside the Auswertung.
    int bars = 0, listingText = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            bars += pixel == qRgb(0x20, 0x9f, 0xdf) || pixel == qRgb(0x99, 0xca, 0x53);
            listingText += x < shot.width() / 4 && y > shot.height() / 8 && qGray(pixel) < 64;
        }
    }
    EXPECT_GT(bars, 300) << "the Auswertung's chart";
    EXPECT_GT(listingText, 1000) << "the listing's lines";
}

// The readout program keeps its recent files under its own name and leaves the setup
// program's settings, port choice and recent files alone.
TEST_F(HlminidProgramTest, SettingsStayApartFromTheSetupProgram)
{
    ASSERT_EQ(::mkdir(path("config").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(path("config/Horalux Dere").c_str(), 0700), 0);
    const QByteArray setup = "[Einstellungen]\nCom%20Num=3\nDevice3=/dev/ttyUSB0\n\n"
                             "[Recent%20File%20List]\nFile1=/home/x/terminal.hlm\n";
    writeFile("config/Horalux Dere/HLmini.conf", setup);
    writeFile("woche.hld", bytesOf(readouttest::RecordedImage(7, 1, hlsim::Storage::Events, kNow)));

    hltest::Program running(hlminidPath(), {path("woche.hld")}, hltest::HeadlessProgram(folder_));
    // The recent-file list is written when the file has been opened.
    const std::string own = "config/Horalux Dere/HLminiD.conf";
    EXPECT_TRUE(hltest::WaitUntil([&] { return readFile(own).contains("woche.hld"); }));
    running.signal(SIGKILL);
    running.wait();

    const QByteArray written = readFile(own);
    EXPECT_TRUE(written.contains("File1=" + QByteArray::fromStdString(path("woche.hld")))) << written.toStdString();
    EXPECT_FALSE(written.contains("Com")) << "the port is written only by \"COM einstellen\"";
    EXPECT_EQ(readFile("config/Horalux Dere/HLmini.conf"), setup);
}

} // namespace
