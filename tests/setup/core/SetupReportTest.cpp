/*
 * Checks the setup report against a new image and against an image shaped like one read from a
 * terminal. LayoutSetupReport turns a SetupImage into positioned text cells through a
 * caller-supplied TextMeasure, and SetupReportLines gives the same report as plain lines of text.
 * Every cell expectation is run under two pitches, so positions must come from the measure and not
 * from fixed pixels. The line tests check that cells sit at their character columns and that row
 * ends are trimmed.
 */
#include "setup/core/SetupReport.h"
#include "setup/core/SetupImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using hlmini::ReportCell;
using hlmini::SetupImage;

namespace {

// One expected cell: its row index, its left edge counted in characters so it scales with any
// pitch, and its exact text including trailing spaces.
struct Expected {
    int row;
    int x;  // in characters
    const char* text;  // UTF-8
};

// A fixed-pitch measure: every character `w` wide, every text `h` high.
hlmini::TextMeasure fixedPitch(int w, int h)
{
    // The width grows with the QString length in UTF-16 units, so "größtes " measures eight
    // characters like any other eight-letter text.
    return [w, h](const QString& text) { return QSize(w * static_cast<int>(text.size()), h); };
}

// Rows are H apart, except that row 1 starts one and a half H below row 0.
int rowY(int row, int h) { return row == 0 ? 0 : h + h / 2 + (row - 1) * h; }

// Lays the image out twice and compares cell by cell in drawing order. Example: a cell expected at
// row 2, column 41 must sit at x 41, y 2 under pitch 1x1 (rowY gives 1 + 0 + 1). Under 7x13 it
// must sit at x 287, y 32 (13 + 6 + 13).
void expectCells(const SetupImage& image, const std::vector<Expected>& expected)
{
    struct Pitch {
        int w;
        int h;
    };
    // With 1x1 the extra half row vanishes because 1 / 2 is 0. With 7x13 rows fall at 0, 19, 32
    // and so on, so both the integer division and the scaling are exercised.
    for (Pitch p : {Pitch{1, 1}, Pitch{7, 13}}) {
        const std::vector<ReportCell> cells = hlmini::LayoutSetupReport(image, fixedPitch(p.w, p.h));
        // A count mismatch stops this pitch before either vector is indexed past its end.
        ASSERT_EQ(cells.size(), expected.size()) << "pitch " << p.w << "x" << p.h;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Expected& e = expected[i];
            EXPECT_EQ(cells[i].text.toStdString(), std::string(e.text)) << "cell " << i;
            EXPECT_EQ(cells[i].x, e.x * p.w) << "cell " << i << " '" << e.text << "' pitch " << p.w;
            EXPECT_EQ(cells[i].y, rowY(e.row, p.h)) << "cell " << i << " pitch " << p.h;
        }
    }
}

// Texts of SetupImage::NewImage. In these expectations later columns start at the end of the
// widest text in the column to their left. For example, 26 + the 15 characters of "Ereignisliste
// " = 41, 43 + the 8 of "65000s  " = 51, and 51 + 8 for "größtes " = 59.
TEST(SetupReport, NewDocument)
{
    expectCells(SetupImage::NewImage(),
                {
                    {0, 0, "SetUp Daten Horalux Dere  "},
                    {0, 26, "                            "},
                    {0, 54, "Ident-Nummer: 0"},
                    {1, 0, "Aufzeichnungsart: "},
                    {1, 26, "Ereignisliste  "},
                    {2, 0, "Batteriebetrieb: "},
                    {2, 26, "freigegeben  "},
                    {2, 41, "Automatisches Ausschalten: "},
                    {2, 68, "65000s          "},
                    {3, 0, "Akustische Meldung: "},
                    {3, 26, "ein  "},
                    {3, 41, "Blinkdauer nach Bedienung: "},
                    {3, 68, "42944s          "},
                    {4, 0, "Bestätigungsaufforderung: "},
                    {4, 26, "aus  "},
                    {4, 41, " "},
                    {4, 68, " "},
                    {5, 0, "Dauer Bestätigungsaufforderung: "},
                    {5, 43, "232s       "},
                    {5, 59, " "},
                    {6, 0, "Interval 1. Aufforderung kleinstes: "},
                    {6, 43, "65000s  "},
                    {6, 51, "größtes "},
                    {6, 59, "65044s       "},
                    {7, 0, "Interval 2.,3... Aufforderungen kleinstes: "},
                    {7, 43, "0s  "},
                    {7, 51, "größtes "},
                    {7, 59, "0s       "},
                    {8, 0, "Anzahl Intervalle: "},
                    {8, 26, "0  "},
                });
}

// An image as a read from a terminal with firmware 1.4 leaves it: every flag the other way
// round from a new one (bits 4..7 set as well, which the report ignores), ident bytes all
// FF, blink word 0.
SetupImage readImage()
{
    SetupImage image;
    image[SetupImage::kFlags] = 0xF1;
    image.set8(SetupImage::kPromptDuration, 30);
    image.set16(SetupImage::kSmallest1, 10);
    image.setSpan(SetupImage::kSmallest1, 301);
    image.set16(SetupImage::kSmallest23, 100);
    image.setSpan(SetupImage::kSmallest23, 23);
    image.set8(SetupImage::kIntervalCount, 5);
    image.set16(SetupImage::kSwitchOff, 600);
    // Four FF bytes come out as "Ident-Nummer: -1" in the expectations below.
    for (int i = 0; i < 4; ++i)
        image[SetupImage::kIdent + i] = 0xFF;
    image.fixMarker();
    image[SetupImage::kKeyCountPlus2] = 7;
    // The read marker and version bytes replace the blank second cell of row 0 with "Version 1.4
    // ". The cases further down show that the version appears only while kVersionKnown is
    // non-zero.
    image[SetupImage::kReadMarker] = 1;
    image[SetupImage::kVersionMajor] = 1;
    image[SetupImage::kVersionMinor] = 4;
    image[SetupImage::kVersionKnown] = 1;
    return image;
}

// Compared with NewDocument, the shorter version cell moves the ident from column 54 to 40. The
// 16-character "Zeitkonto je Tag" pushes the right-hand column from 41 to 42, and "100s  " puts
// "größtes" at 43 + 6 = 49. The blink word left at 0 shows as -256s.
TEST(SetupReport, ReadImageWithVersion)
{
    expectCells(readImage(),
                {
                    {0, 0, "SetUp Daten Horalux Dere  "},
                    {0, 26, "Version 1.4   "},
                    {0, 40, "Ident-Nummer: -1"},
                    {1, 0, "Aufzeichnungsart: "},
                    {1, 26, "Zeitkonto je Tag"},
                    {2, 0, "Batteriebetrieb: "},
                    {2, 26, "gesperrt     "},
                    {2, 42, "Automatisches Ausschalten: "},
                    {2, 69, "600s          "},
                    {3, 0, "Akustische Meldung: "},
                    {3, 26, "aus  "},
                    {3, 42, "Blinkdauer nach Bedienung: "},
                    {3, 69, "-256s          "},
                    {4, 0, "Bestätigungsaufforderung: "},
                    {4, 26, "ein  "},
                    {4, 42, " "},
                    {4, 69, " "},
                    {5, 0, "Dauer Bestätigungsaufforderung: "},
                    {5, 43, "30s       "},
                    {5, 57, " "},
                    {6, 0, "Interval 1. Aufforderung kleinstes: "},
                    {6, 43, "10s  "},
                    {6, 49, "größtes "},
                    {6, 57, "310s       "},
                    {7, 0, "Interval 2.,3... Aufforderungen kleinstes: "},
                    {7, 43, "100s  "},
                    {7, 49, "größtes "},
                    {7, 57, "123s       "},
                    {8, 0, "Anzahl Intervalle: "},
                    {8, 26, "5  "},
                });
}

// Each case changes one field of a new image and checks the text of one cell. Cells are addressed
// by their index in the NewDocument order: 1 version, 2 ident, 12 blink, 18 prompt duration, 23
// largest 1st interval.
TEST(SetupReport, CellTextsFollowTheStoredBytes)
{
    struct Case {
        const char* what;
        std::function<void(SetupImage&)> change;
        int cell;  // index in drawing order
        const char* text;
    };
    // The 1st-interval case expects 547608395775, which is above 2^32, so the report's arithmetic
    // there is not 32-bit. Blink 255 giving -1s matches readImage's 0 giving -256s. A known byte
    // of 7 shows the version like 1 does, while version bytes alone leave the cell blank.
    const Case cases[] = {
        {"largest ident", [](SetupImage& i) { i.setIdent(99999999); }, 2, "Ident-Nummer: 99999999"},
        {"version bytes without the known byte",
         [](SetupImage& i) {
             i[SetupImage::kVersionMajor] = 2;
             i[SetupImage::kVersionMinor] = 10;
         },
         1, "                            "},
        {"version 255.255",
         [](SetupImage& i) {
             i[SetupImage::kVersionMajor] = 255;
             i[SetupImage::kVersionMinor] = 255;
             i[SetupImage::kVersionKnown] = 7;
         },
         1, "Version 255.255   "},
        {"largest 1st interval beyond 32 bits",
         [](SetupImage& i) {
             i.set16(SetupImage::kSmallest1, 65535);
             i[SetupImage::kSmallest1 + 2] = 255;
             i[SetupImage::kSmallest1 + 3] = 31;
         },
         23, "547608395775s       "},
        {"blink word below 256", [](SetupImage& i) { i.set16(SetupImage::kBlink, 255); }, 12, "-1s          "},
        {"prompt duration 255", [](SetupImage& i) { i.set8(SetupImage::kPromptDuration, 255); }, 18,
         "255s       "},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh new image, so one case's bytes never carry into the next.
        SetupImage image = SetupImage::NewImage();
        c.change(image);
        // Unit pitch is enough here: only texts are compared, and positions are covered by
        // expectCells.
        const auto cells = hlmini::LayoutSetupReport(image, fixedPitch(1, 1));
        // Stops before indexing if the layout ever yields fewer cells than the case addresses.
        ASSERT_LT(static_cast<std::size_t>(c.cell), cells.size());
        EXPECT_EQ(cells[static_cast<std::size_t>(c.cell)].text.toStdString(), std::string(c.text)) << c.what;
    }
}

// Lines pad each cell out to its character column and drop trailing spaces. Row 0 is the
// 26-character title plus 28 blanks, then the ident from column 54. Row 4 ends right after "aus"
// even though its cell and the blank cells to its right carry spaces.
TEST(SetupReport, LinesOfANewDocument)
{
    const QStringList expected = {
        QStringLiteral("SetUp Daten Horalux Dere                              Ident-Nummer: 0"),
        QStringLiteral("Aufzeichnungsart:         Ereignisliste"),
        QStringLiteral("Batteriebetrieb:          freigegeben    Automatisches Ausschalten: 65000s"),
        QStringLiteral("Akustische Meldung:       ein            Blinkdauer nach Bedienung: 42944s"),
        QStringLiteral("Bestätigungsaufforderung: aus"),
        QStringLiteral("Dauer Bestätigungsaufforderung:            232s"),
        QStringLiteral("Interval 1. Aufforderung kleinstes:        65000s  größtes 65044s"),
        QStringLiteral("Interval 2.,3... Aufforderungen kleinstes: 0s      größtes 0s"),
        QStringLiteral("Anzahl Intervalle:        0"),
    };
    const QStringList lines = hlmini::SetupReportLines(SetupImage::NewImage());
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), expected[i].toStdString()) << "row " << i;
}

// Spot checks: the version narrows the gap before the ident in row 0, row 3 shows the negative
// blink, and in row 6 "10s" plus padding puts "größtes" at column 49.
TEST(SetupReport, LinesOfAReadImage)
{
    const QStringList lines = hlmini::SetupReportLines(readImage());
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0].toStdString(), "SetUp Daten Horalux Dere  Version 1.4   Ident-Nummer: -1");
    EXPECT_EQ(lines[3].toStdString(), "Akustische Meldung:       aus             Blinkdauer nach Bedienung: -256s");
    EXPECT_EQ(lines[6].toStdString(), "Interval 1. Aufforderung kleinstes:        10s   größtes 310s");
}

} // namespace
