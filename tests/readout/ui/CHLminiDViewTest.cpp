// The listing as the view draws it on the screen and prints it: the core's lines at their
// columns, only the exposed lines on the screen, a scroll size that fits the widest line and
// settles, and on paper every line exactly once over as many pages as needed, a day's block
// never split when it fits on a page.
#include "RecordedImage.h"
#include "TextRecorder.h"

#include "base/TextLines.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/EventListing.h"
#include "readout/ui/CHLminiDView.h"
#include "readout/ui/MeasuredListing.h"

#include <QApplication>
#include <QDate>
#include <QRegularExpression>
#include <QFontMetrics>
#include <QPageRanges>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Texts readable in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << texts.size() << " lines: " << texts.mid(0, 3).join(" | ").toStdString() << " ...";
}

using namespace hlminid;
using namespace records;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0);

// The texts of a line joined by single blanks, as a PDF's text reads back.
QString words(const QString& line) { return line.simplified(); }

// The texts of each drawn row.
std::vector<QStringList> rowsOf(const std::vector<DrawnText>& texts)
{
    std::vector<QStringList> rows;
    for (const TextRow& row : RowsOf(texts))
        rows.push_back(row.texts);
    return rows;
}

// The listing's lines as the core writes them, each reduced to its words.
QStringList expectedLines(const DataImage& image)
{
    QStringList lines;
    for (const QString& line : ListingLines(image, kNow))
        lines << words(line);
    return lines;
}

// The pages of a PDF as text, each page's non-empty lines reduced to their words; the line
// of a page's foot ("... Seite n von N ...") goes to `feet` instead, one per page.
std::vector<QStringList> pdfPages(const QString& pdf, QStringList* feet = nullptr)
{
    static const QRegularExpression foot(QStringLiteral("Seite \\d+ von \\d+"));
    QProcess extract;
    // With -layout each printed line comes back as one line of text.
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(extract.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
    QStringList pageTexts = QString::fromUtf8(extract.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pageTexts.isEmpty() && pageTexts.last().trimmed().isEmpty())
        pageTexts.removeLast();
    std::vector<QStringList> pages;
    for (const QString& text : pageTexts) {
        QStringList lines;
        QString pageFoot;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(foot))
                pageFoot = words(line);
            else if (!line.trimmed().isEmpty())
                lines << words(line);
        }
        pages.push_back(lines);
        if (feet)
            *feet << pageFoot;
    }
    return pages;
}

class CHLminiDViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.onNewDocument();
        view = std::make_unique<CHLminiDView>(&doc, worker, nullptr);
    }

    std::vector<DrawnText> drawOn(TextRecorder& device, const QRect& clip = QRect())
    {
        QPainter painter(&device);
        if (!clip.isNull())
            painter.setClipRect(clip);
        view->draw(painter);
        painter.end();
        return device.texts();
    }

    // The view's pages printed into a PDF, read back as text.
    std::vector<QStringList> printed(const QPageRanges& ranges = QPageRanges())
    {
        const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(300);
            writer.setPageRanges(ranges);
            EXPECT_TRUE(view->printPages(writer));
        }
        feet.clear();
        return pdfPages(pdf, &feet);
    }

    hl::TransferWorker worker{hl::LinkProfile::Readout(), {}};
    CHLminiDDoc doc;
    std::unique_ptr<CHLminiDView> view;
    QTemporaryDir dir;
    QStringList feet; // of the last printout, one per page
};

TEST_F(CHLminiDViewTest, ANewDocumentSaysThatThereAreNoData)
{
    TextRecorder screen;
    EXPECT_EQ(rowsOf(drawOn(screen)), std::vector<QStringList>{{"Keine Daten vorhanden"}});
    // The size the view opened with stays.
    EXPECT_EQ(view->scrollSize(), QSize(500, 2000));

    const std::vector<QStringList> pages = printed();
    EXPECT_EQ(pages, std::vector<QStringList>{{"Keine Daten vorhanden"}});
}

TEST_F(CHLminiDViewTest, DrawsTheListingsCellsWithTheDevicesMetrics)
{
    doc.image() = readouttest::RecordedImage(2, 5, hlsim::Storage::Events, kNow);
    for (const int dpi : {96, 600}) {
        SCOPED_TRACE(dpi);
        TextRecorder device(dpi);
        const std::vector<DrawnText> texts = drawOn(device);
        const QFontMetrics metrics(QFont(), &device);
        const Listing listing = LayoutListing(
            doc.image(), [&](const QString& text) { return QSize(metrics.horizontalAdvance(text), metrics.height()); },
            kNow);
        ASSERT_EQ(texts.size(), listing.cells.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, listing.cells[i].text) << i;
            EXPECT_EQ(texts[i].baseline, QPointF(listing.cells[i].x, listing.cells[i].y + metrics.ascent())) << i;
        }
    }
}

TEST_F(CHLminiDViewTest, TheScrollSizeFitsTheWidestLineAndAllLines)
{
    // Wide key names make the widest line wider than the 500 that the listing asks for.
    doc.image() = readouttest::RecordedImage(3, 2, hlsim::Storage::Events, kNow);
    for (int key = 0; key < doc.image().keyCount(); ++key)
        std::fill_n(doc.image().data() + terminal::ConfigBlock::kNames + terminal::ConfigBlock::kNameWidth * key,
                    terminal::ConfigBlock::kNameWidth, 'W');
    doc.image().DecodeEvents();

    TextRecorder device(120);
    const std::vector<DrawnText> texts = drawOn(device);
    const QFontMetrics metrics(QFont(), &device);
    qreal widest = 0;
    for (const DrawnText& t : texts)
        widest = std::max(widest, t.baseline.x() + metrics.horizontalAdvance(t.text));
    ASSERT_GT(widest, 500);
    EXPECT_EQ(view->scrollSize(), QSize(static_cast<int>(widest), doc.image().eventCount() * metrics.height()));
}

TEST_F(CHLminiDViewTest, OnTheScreenOnlyTheLinesInTheExposedAreaAreDrawn)
{
    doc.image() = readouttest::RecordedImage(400, 7, hlsim::Storage::Events, kNow);
    TextRecorder device;
    const int h = QFontMetrics(QFont(), &device).height();
    // From the middle of line 100 to the middle of line 110: lines 100 to 110.
    const std::vector<QStringList> rows = rowsOf(drawOn(device, QRect(0, 100 * h + h / 2, 300, 10 * h)));
    const QStringList all = expectedLines(doc.image());
    ASSERT_EQ(rows.size(), 11u);
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(words(rows[r].join(QString())), all[100 + static_cast<int>(r)]) << r;
}

TEST_F(CHLminiDViewTest, AFullMemoryPaintsOnceAndSettles)
{
    doc.image() = readouttest::RecordedImage(400, 7, hlsim::Storage::Events, kNow);
    ASSERT_GE(doc.image().eventCount(), 2000);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    view->viewport()->installEventFilter(&counter);
    view->resize(500, 400);
    view->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const int paints = counter.paints;
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, 3) << "the first drawing sets the size, the next finds it set";
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(counter.paints, paints) << "nothing changed, nothing repainted";
    EXPECT_EQ(view->verticalScrollBar()->maximum(),
              view->scrollSize().height() - view->viewport()->height());
}

// Ctrl+End from the top shows the end of a full log, Ctrl+Home its top, as Home and End do.
TEST_F(CHLminiDViewTest, CtrlEndShowsTheEndOfAFullLog)
{
    doc.image() = readouttest::RecordedImage(400, 7, hlsim::Storage::Events, kNow);
    view->resize(500, 400);
    view->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const int lines = static_cast<int>(expectedLines(doc.image()).size());
    ASSERT_GE(view->scrollSize().height(), lines * view->fontMetrics().height()) << "measured, all lines";
    for (const Qt::KeyboardModifiers modifiers : {Qt::ControlModifier, Qt::NoModifier}) {
        QTest::keyClick(view.get(), Qt::Key_End, modifiers);
        EXPECT_EQ(view->verticalScrollBar()->value() + view->viewport()->height(), view->scrollSize().height());
        QTest::keyClick(view.get(), Qt::Key_Home, modifiers);
        EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    }
}

TEST_F(CHLminiDViewTest, AFullEventLogPrintsEveryLineOnceInOrder)
{
    doc.image() = readouttest::RecordedImage(400, 7, hlsim::Storage::Events, kNow);
    const QStringList expected = expectedLines(doc.image());
    ASSERT_EQ(expected.size(), doc.image().eventCount());

    const std::vector<QStringList> pages = printed();
    ASSERT_GT(pages.size(), 20u);
    QStringList all;
    for (const QStringList& page : pages)
        all += page;
    EXPECT_EQ(all, expected);
    // Every page but the last is full: all pages but the last hold the same number of lines.
    for (std::size_t p = 1; p + 1 < pages.size(); ++p)
        EXPECT_EQ(pages[p].size(), pages[0].size()) << "page " << p + 1;
    EXPECT_LE(pages.back().size(), pages[0].size());
    // Every page's foot: the document and its ident, "Seite n von N", the print date.
    doc.setTitle(QStringLiteral("voll.hld"));
    const auto count = static_cast<int>(printed().size());
    const QString ident = QString::number(doc.image().GetIdentNumber());
    const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    ASSERT_EQ(feet.size(), count);
    for (int n = 1; n <= count; ++n)
        EXPECT_EQ(feet[n - 1], QStringLiteral("voll.hld Ident-Nummer %1 Seite %2 von %3 Gedruckt am %4")
                                   .arg(ident).arg(n).arg(count).arg(date));

    // A range chosen in the print dialog prints those pages only, numbered as in the whole.
    QPageRanges ranges;
    ranges.addRange(2, 3);
    const std::vector<QStringList> chosen = printed(ranges);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], pages[1]);
    EXPECT_EQ(chosen[1], pages[2]);
    EXPECT_TRUE(feet.value(0).contains(QStringLiteral("Seite 2 von %1").arg(count))) << feet.value(0).toStdString();
}

TEST_F(CHLminiDViewTest, DailyStatisticsPrintEachDayOnOnePage)
{
    doc.image() = readouttest::RecordedImage(120, 4, hlsim::Storage::Days, kNow);
    const QStringList expected = expectedLines(doc.image());
    const int keys = doc.image().keyCount();
    ASSERT_EQ(expected.size(), doc.image().GetDayCount() * keys);

    const std::vector<QStringList> pages = printed();
    ASSERT_GT(pages.size(), 5u);
    QStringList all;
    for (const QStringList& page : pages) {
        // Whole days only: a page's lines are whole blocks of all keys.
        EXPECT_EQ(page.size() % keys, 0) << page.first().toStdString();
        all += page;
    }
    EXPECT_EQ(all, expected);
}

// The page rule on lines measured in characters: a line is 1 high, days are 3 apart.
TEST(MeasuredListingPages, EveryLineOnOnePageAndDaysWholeWhereTheyFit)
{
    const DataImage days = readouttest::DayImage({{100, {1}}, {101, {2}}, {102, {3}}, {103, {4}}, {104, {5}}},
                                                 hl::LocalTime(2026, 1, 10, 12, 0, 0), 6);
    const DataImage events = readouttest::RecordedImage(1, 3, hlsim::Storage::Events, kNow);
    struct Case {
        const char* name;
        const DataImage& image;
        int pageHeight;
        std::vector<docview::View::PageBand> pages;
    };
    // Day k's lines lie at 9k .. 9k + 5.
    const Case cases[] = {
        {"two days fit, the third moves on", days, 20, {{0, 15}, {18, 33}, {36, 42}}},
        {"exactly one day a page", days, 6, {{0, 6}, {9, 15}, {18, 24}, {27, 33}, {36, 42}}},
        {"a day longer than a page is split by lines", days, 4,
         {{0, 4}, {4, 6}, {9, 13}, {13, 15}, {18, 22}, {22, 24}, {27, 31}, {31, 33}, {36, 40}, {40, 42}}},
        {"all on one page", days, 100, {{0, 42}}},
        {"a page lower than a line still holds one", days, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredListing listing(c.image, base::CharacterMeasure(), kNow);
        const auto pages = listing.pages(c.pageHeight);
        if (c.pageHeight == 0) {
            // One line a page, each line once.
            ASSERT_EQ(pages.size(), listing.lines().size());
            for (std::size_t i = 0; i < pages.size(); ++i)
                EXPECT_EQ(pages[i], (docview::View::PageBand{listing.lines()[i].top, listing.lines()[i].bottom}));
            continue;
        }
        EXPECT_EQ(pages, c.pages);
    }

    // The event list is one block: pages of as many lines as fit.
    const MeasuredListing listing(events, base::CharacterMeasure(), kNow);
    const int n = static_cast<int>(listing.lines().size());
    ASSERT_GT(n, 10);
    const auto pages = listing.pages(7);
    ASSERT_EQ(static_cast<int>(pages.size()), (n + 6) / 7);
    for (std::size_t p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pages[p], (docview::View::PageBand{7 * static_cast<int>(p), std::min(n, 7 * static_cast<int>(p) + 7)}));
}

} // namespace
