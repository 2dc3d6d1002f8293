/*
 * Checks the readout document, which holds a fixed-size DataImage. The image is created empty,
 * loaded from and saved to files, or replaced by a completed terminal read through takeReadImage.
 * takeReadImage takes the read image (null for a failed read), a callback that asks whether to
 * correct an implausible terminal date, and the reading time. It stamps the reading time, settles
 * the date correction, decodes the events into the image's table and marks the document modified.
 * The listing checks show that a saved and reopened file displays what the fresh read showed.
 */
#include "readout/core/CHLminiDDoc.h"

#include "LogImage.h"
#include "readout/core/EventListing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hlminid;
using namespace records;
using readouttest::DayImage;
using readouttest::LogImage;

namespace {

// A fixed reading time keeps the read times, the date plausibility and the listing dates
// independent of when the test runs.
const std::time_t kNow = hl::LocalTime(2026, 12, 12, 18, 0, 0);

// Returns an empty array when the file cannot be opened, which then shows up as a mismatch in the
// comparison.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing ASSERT here returns only from this helper, and the calling test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

DataImage eventRead()
{
    DataImage image = LogImage({{0xC8, 0x4E20}, {0x37, 25000}, {1, 26000}, {22, 27000}, {0x33, 30000}, {3, 31000}}, 1, 4);
    image[19] = 22;
    image[35] = 'A';
    // The terminal clock reads a 1970 date, so the event test can show that even such a date
    // raises no question.
    readouttest::setReadClock(image, hl::TimeToTerminalTime(hl::LocalTime(1970, 3, 1, 10, 0, 0)));
    return image;
}

TEST(CHLminiDDocTest, NewDocumentIsAllZeroAndSavesAsZeroBytes)
{
    QTemporaryDir dir;
    CHLminiDDoc doc;
    // Setting a byte first shows that onNewDocument really clears the image.
    doc.image()[5] = 1;
    ASSERT_TRUE(doc.onNewDocument());
    EXPECT_EQ(doc.image(), DataImage());
    EXPECT_EQ(ListingLines(doc.image(), kNow), QStringList{"Keine Daten vorhanden"});

    const QString path = dir.filePath("new.hld");
    QString error;
    ASSERT_TRUE(doc.saveFile(path, &error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray(DataImage::kSize, 0));
    CHLminiDDoc opened;
    ASSERT_TRUE(opened.loadFile(path, &error));
    EXPECT_EQ(ListingLines(opened.image(), kNow), QStringList{"Keine Daten vorhanden"});
}

TEST(CHLminiDDocTest, ShortFilesAreRefusedLongerOnesGiveTheirFirstBytes)
{
    QTemporaryDir dir;
    CHLminiDDoc doc;
    doc.image()[100] = 0x55;
    doc.setModifiedFlag(true);
    const QString path = dir.filePath("short.hld");
    write(path, QByteArray(DataImage::kSize - 1, 0x11));
    QString error;
    // A file one byte short is refused with the format message, and the image and the modified
    // flag stay as they were.
    EXPECT_FALSE(doc.loadFile(path, &error));
    EXPECT_EQ(error, "Unerwartetes Dateiformat.");
    EXPECT_EQ(doc.image()[100], 0x55);
    EXPECT_EQ(doc.image()[101], 0);
    EXPECT_TRUE(doc.isModified());

    // A file with extra bytes loads its first kSize bytes and clears the modified flag.
    write(path, QByteArray(DataImage::kSize, 0x11) + QByteArray(100, 0x22));
    ASSERT_TRUE(doc.loadFile(path, &error));
    EXPECT_EQ(doc.image()[0], 0x11);
    EXPECT_EQ(doc.image()[DataImage::kSize - 1], 0x11);
    EXPECT_FALSE(doc.isModified());
}

TEST(CHLminiDDocTest, ACompletedReadReplacesTheImageAndDecodesTheEvents)
{
    CHLminiDDoc doc;
    doc.onNewDocument();
    int updates = 0;
    QObject::connect(&doc, &docview::Document::viewsNeedUpdate, [&] { ++updates; });
    int asked = 0;
    DataImage read = eventRead();
    // A set date-correction byte in the read must not survive. The expected image below clears it,
    // stamps kNow and decodes the events, the same steps the document takes.
    read[DataImage::kDateCorrection] = 1;
    doc.takeReadImage(&read, [&] { return ++asked, true; }, kNow);

    EXPECT_EQ(asked, 0); // never in event recording, however implausible the terminal's date
    EXPECT_FALSE(doc.image().dateCorrection());
    EXPECT_EQ(doc.image().readTime(), kNow);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(updates, 1);
    DataImage decoded = read;
    decoded.setDateCorrection(false);
    decoded.setReadTime(kNow);
    decoded.DecodeEvents();
    EXPECT_EQ(doc.image(), decoded);
    EXPECT_EQ(doc.image().eventCount(), 4);
    EXPECT_EQ(doc.image().eventCode(1), 2); // F1 turned into F2 by the key change
}

TEST(CHLminiDDocTest, TheDateQuestionInDailyStatistics)
{
    const hl::TerminalTime implausible = hl::TimeToTerminalTime(hl::LocalTime(1971, 6, 1, 12, 0, 0));
    const hl::TerminalTime plausible = hl::TimeToTerminalTime(hl::LocalTime(2026, 12, 12, 17, 0, 0));
    struct Case {
        hl::TerminalTime clock;
        bool answer;
        int asked;
        bool corrected;
        const char* lastDate;
    };
    // An implausible 1971 clock raises the question once. A yes corrects the dates and updates the
    // views a second time; a no leaves the dates uncorrected. A clock an hour before kNow raises
    // no question.
    for (const Case c : {Case{implausible, true, 1, true, "12.12.2026"}, Case{implausible, false, 1, false, "03.06.1970"},
                         Case{plausible, true, 0, false, "03.06.1970"}}) {
        CHLminiDDoc doc;
        doc.onNewDocument();
        int updates = 0;
    QObject::connect(&doc, &docview::Document::viewsNeedUpdate, [&] { ++updates; });
        const DataImage read = DayImage({{300, {60}}, {302, {120}}, {304, {180}}}, c.clock, 1);
        int asked = 0;
        doc.takeReadImage(&read, [&] { return ++asked, c.answer; }, kNow);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(doc.image().dateCorrection(), c.corrected);
        EXPECT_EQ(updates, c.corrected ? 2 : 1);
        EXPECT_TRUE(doc.isModified());
        // The dates of a corrected readout stay those of the day it was read.
        EXPECT_EQ(doc.image().FormatDayDate(2, kNow + 40 * 86400).toStdString(), c.lastDate);
    }
}

TEST(CHLminiDDocTest, AFailedReadLeavesTheImageAndDecodesAgain)
{
    QTemporaryDir dir;
    CHLminiDDoc doc;
    DataImage stored = eventRead();
    stored.DecodeEvents();
    doc.image() = stored;
    int asked = 0;
    // A null read stands for a failed read: the image stays, no question is asked and the document
    // is not marked modified.
    doc.takeReadImage(nullptr, [&] { return ++asked, true; }, kNow);
    EXPECT_EQ(doc.image(), stored);
    EXPECT_FALSE(doc.isModified());

    // A table that is not what the log decodes to (an older decoding) is decoded anew.
    doc.image()[DataImage::kEventTable] = 9;
    // An empty callback is passed because a failed read must not ask. The altered table byte is
    // restored because the events are decoded again from the log.
    doc.takeReadImage(nullptr, {}, kNow);
    EXPECT_EQ(doc.image(), stored);
    EXPECT_EQ(asked, 0);
}

TEST(CHLminiDDocTest, SavedAndOpenedAfterAReadShowsTheSameListing)
{
    QTemporaryDir dir;
    CHLminiDDoc doc;
    const DataImage read = eventRead();
    doc.takeReadImage(&read, {}, kNow);
    const QStringList listing = ListingLines(doc.image(), kNow);
    ASSERT_EQ(listing.size(), 4);
    const QString path = dir.filePath("read.hld");
    QString error;
    // A successful save clears the modified flag.
    ASSERT_TRUE(doc.saveFile(path, &error));
    EXPECT_FALSE(doc.isModified());

    CHLminiDDoc opened;
    ASSERT_TRUE(opened.loadFile(path, &error));
    // The log bytes are gone from the opened image: what shows comes from the stored table.
    std::fill(opened.image().data() + DataImage::kRecords, opened.image().data() + 8192, std::uint8_t{0});
    EXPECT_EQ(ListingLines(opened.image(), kNow), listing);
}

TEST(CHLminiDDocTest, AFailedSaveKeepsTheOldFileAndTheDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.hld");
    write(path, QByteArray(DataImage::kSize, 0x33));
    CHLminiDDoc doc;
    doc.image()[0] = 8;
    doc.setModifiedFlag(true);
    QString error;
    // A directory's path cannot be written as a file, so the save fails. The document stays
    // modified and the earlier file keeps all its 0x33 bytes.
    EXPECT_FALSE(doc.saveFile(dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(contents(path), QByteArray(DataImage::kSize, 0x33));
}

} // namespace
