/*
 * Builds the one-page setup report from the image in three passes: every text is composed first,
 * then the column positions are derived as running sums of the widest text in each column under
 * the caller's measure, and finally each text becomes a cell at its row and column. All rows share
 * one height, the measured height of the title, with an extra half row after the title row.
 * SetupReportLines passes base::CharacterMeasure, so the same column arithmetic yields text
 * columns for plain output.
 */
#include "setup/core/SetupReport.h"

#include "base/TextLines.h"
#include "setup/core/SetupImage.h"

#include <algorithm>
#include <initializer_list>

namespace hlmini {

namespace {

// Returns the number, the unit "s" and then trailingBlanks spaces. The blanks count in the
// measured width, so they push the next column further right; for example, seconds(232, 7) is
// "232s" followed by seven blanks.
QString seconds(qint64 value, int trailingBlanks)
{
    return QString::number(value) + QStringLiteral("s") + QString(trailingBlanks, QLatin1Char(' '));
}

// Width of the widest of the given texts under measure, or 0 when the list is empty.
int widest(const TextMeasure& measure, std::initializer_list<const QString*> texts)
{
    int w = 0;
    for (const QString* t : texts)
        w = std::max(w, measure(*t).width());
    return w;
}

} // namespace

std::vector<ReportCell> LayoutSetupReport(const SetupImage& image, const TextMeasure& measure)
{
    using F = SetupImage::Flag;

    // Every text first, then the columns they need, then the cells.
    const QString title = QStringLiteral("SetUp Daten Horalux Dere  ");
    // Byte 515 is set only when a version was read from the terminal. Otherwise 28 blanks take the
    // place of the version, so that U still lies one measured width to the right of the title.
    const QString version = image[SetupImage::kVersionKnown] != 0
                                ? QStringLiteral("Version %1.%2   ")
                                      .arg(image[SetupImage::kVersionMajor])
                                      .arg(image[SetupImage::kVersionMinor])
                                : QString(28, QLatin1Char(' '));
    // The ident is decoded as a signed 32-bit value, so a stored ident with its top bit set prints
    // as negative.
    const QString ident = QStringLiteral("Ident-Nummer: ") + QString::number(image.ident());

    const QString l1 = QStringLiteral("Aufzeichnungsart: ");
    const QString v1 = image.flag(F::EventRecording) ? QStringLiteral("Ereignisliste  ")
                                                     : QStringLiteral("Zeitkonto je Tag");
    const QString l2 = QStringLiteral("Batteriebetrieb: ");
    const QString v2 = image.flag(F::BatteryEnabled) ? QStringLiteral("freigegeben  ")
                                                     : QStringLiteral("gesperrt     ");
    const QString l3 = QStringLiteral("Akustische Meldung: ");
    // Bits 0 and 2 are "off" flags: a set bit prints "aus" and a clear bit prints "ein".
    const QString v3 = image.flag(F::AcousticOff) ? QStringLiteral("aus  ") : QStringLiteral("ein  ");
    const QString l4 = QStringLiteral("Bestätigungsaufforderung: ");
    const QString v4 = image.flag(F::PromptOff) ? QStringLiteral("aus  ") : QStringLiteral("ein  ");
    const QString l5 = QStringLiteral("Dauer Bestätigungsaufforderung: ");
    const QString v5 = seconds(image.get8(SetupImage::kPromptDuration), 7);
    const QString l6 = QStringLiteral("Interval 1. Aufforderung kleinstes: ");
    const QString v6 = seconds(image.get16(SetupImage::kSmallest1), 2);
    const QString m6 = QStringLiteral("größtes ");
    // smallest + (mantissa << exponent), computed in 64 bits; for example, 65000 with mantissa 44
    // and exponent 0 prints as 65044s.
    const QString g6 = seconds(image.largestInterval(SetupImage::kSmallest1), 7);
    const QString l7 = QStringLiteral("Interval 2.,3... Aufforderungen kleinstes: ");
    const QString v7 = seconds(image.get16(SetupImage::kSmallest23), 2);
    const QString m7 = QStringLiteral("größtes ");
    const QString g7 = seconds(image.largestInterval(SetupImage::kSmallest23), 7);
    const QString l8 = QStringLiteral("Anzahl Intervalle: ");
    const QString v8 = QString::number(image.get8(SetupImage::kIntervalCount)) + QStringLiteral("  ");
    const QString r2 = QStringLiteral("Automatisches Ausschalten: ");
    const QString s2 = seconds(image.get16(SetupImage::kSwitchOff), 10);
    const QString r3 = QStringLiteral("Blinkdauer nach Bedienung: ");
    // A stored value below 256 makes this negative, and it is then printed with a minus sign.
    const QString s3 = seconds(image.blinkDuration(), 10);
    const QString blank = QStringLiteral(" ");
    // The blank placeholders give rows 4 and 5 a cell in every column; r4 also takes part in the
    // width that fixes D.
    const QString& r4 = blank;
    const QString& s4 = blank;
    const QString& g5 = blank;

    const QSize titleSize = measure(title);
    const int T = titleSize.width();
    const int U = T + measure(version).width();
    const int A = 0;
    // Column B is the widest label of rows 1-4 and 8; by character counts it is 26, the length of
    // l4. C is B plus the widest of those rows' values, and v5 counts here even though it is
    // placed at E.
    const int B = widest(measure, {&l1, &l2, &l3, &l4, &l8});
    const int C = B + widest(measure, {&v1, &v2, &v3, &v4, &v5, &v8});
    const int D = C + widest(measure, {&r2, &r3, &r4});
    // Rows 5-7 have longer labels, so their values start at a separate column E. Fc follows the
    // widest "smallest" value, and G follows "größtes ".
    const int E = widest(measure, {&l5, &l6, &l7});
    const int Fc = E + widest(measure, {&v6, &v7});
    const int G = Fc + measure(m6).width();

    const int H = titleSize.height();
    // Row 0 lies at y 0, row 1 at 1.5 H, and each later row one H below the last; with H = 10, row
    // 1 is at 15 and row 8 at 85.
    auto rowY = [H](int row) { return row == 0 ? 0 : H + H / 2 + (row - 1) * H; };

    std::vector<ReportCell> cells;
    // Cells are appended in call order, and that order is the drawing order.
    auto put = [&](int row, const QString& text, int x) { cells.push_back({text, x, rowY(row)}); };
    put(0, title, 0);
    put(0, version, T);
    put(0, ident, U);
    put(1, l1, A);
    put(1, v1, B);
    put(2, l2, A);
    put(2, v2, B);
    put(2, r2, C);
    put(2, s2, D);
    put(3, l3, A);
    put(3, v3, B);
    put(3, r3, C);
    put(3, s3, D);
    put(4, l4, A);
    put(4, v4, B);
    put(4, r4, C);
    put(4, s4, D);
    put(5, l5, A);
    put(5, v5, E);
    put(5, g5, G);
    put(6, l6, A);
    put(6, v6, E);
    put(6, m6, Fc);
    put(6, g6, G);
    put(7, l7, A);
    put(7, v7, E);
    put(7, m7, Fc);
    put(7, g7, G);
    put(8, l8, A);
    put(8, v8, B);
    return cells;
}

QStringList SetupReportLines(const SetupImage& image)
{
    return base::TextLines(LayoutSetupReport(image, base::CharacterMeasure()));
}

} // namespace hlmini
