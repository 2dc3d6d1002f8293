/*
 * Lays out a readout's listing as positioned text cells, measured by a function the caller passes,
 * so one layout serves screen, printer and plain text. LayoutListing chooses the event list or the
 * day accounts; each fixes its column positions from sample texts first, then emits cells line by
 * line, and finally shifts the registered number cells right through RightAligned.
 */
#include "readout/core/EventListing.h"

#include "base/TextLines.h"
#include "records/DataImage.h"

#include <QHash>

#include <algorithm>
#include <cstdio>

namespace hlminid {

namespace {

// Only the width is fixed; the height asked for comes from the number of lines.
constexpr int kScrollWidth = 500;
// Between the blocks of two days.
constexpr int kDayGap = 3;

Listing noData()
{
    Listing listing;
    listing.cells.push_back({QStringLiteral("Keine Daten vorhanden"), 0, 0});
    return listing;
}

QString printed(const char* format, int value)
{
    char text[24];
    // With the formats used here an int needs at most 13 characters, within the 24-byte buffer, so
    // n is the length of the printed text.
    const int n = std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text, n);
}

QString keyOrState(int code)
{
    switch (code) {
    case records::DataImage::kStateU: return QStringLiteral("U ");
    case records::DataImage::kStateAutoU: return QStringLiteral("Auto-U ");
    case records::DataImage::kStateAus: return QStringLiteral("Aus  ");
    case records::DataImage::kStateEin: return QStringLiteral("Ein  ");
    // Any state code not named here shows as "Unbek."; key codes 1..20 never reach this function,
    // because the caller handles them.
    default: return QStringLiteral("Unbek.");
    }
}

// A column of numbers: its cells, placed at the column's left, are moved right so that all
// end where its widest ends. Their texts keep their blanks; in a proportional font blanks
// are narrower than digits, and only a common right edge lines the digits up.
class RightAligned {
public:
    explicit RightAligned(const base::TextMeasure& measure) : measure_(measure) {}

    void add(std::size_t cell) { cells_.push_back(cell); }

    void align(std::vector<base::TextCell>& cells) const
    {
        // Most texts recur (a day's totals, round durations): each is measured once.
        QHash<QString, int> widths;
        // width[i] belongs to the i-th registered cell, cells_[i], not to the i-th cell of the
        // listing.
        std::vector<int> width(cells_.size());
        int widest = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const QString& text = cells[cells_[i]].text;
            auto known = widths.constFind(text);
            if (known == widths.constEnd())
                known = widths.insert(text, measure_(text).width());
            width[i] = *known;
            widest = std::max(widest, width[i]);
        }
        for (std::size_t i = 0; i < cells_.size(); ++i)
            cells[cells_[i]].x += widest - width[i];
    }

private:
    const base::TextMeasure& measure_;
    std::vector<std::size_t> cells_;
};

Listing layoutEventList(const records::DataImage& image, const base::TextMeasure& measure)
{
    const int n = image.eventCount();
    const int keys = image.keyCount();
    const QString ident = printed("%8d  ", image.GetIdentNumber());
    const QString autoU = QStringLiteral("Auto-U");

    Listing listing;
    listing.scrollSize = QSize(kScrollWidth, n * measure(QStringLiteral("ID")).height());

    // The ident column is as wide as eight 8s and two blanks, the length the "%8d  " field prints
    // for up to eight digits.
    const int w1 = measure(QStringLiteral("88888888  ")).width();
    const QSize autoUSize = measure(autoU);
    const int w2 = autoUSize.width();
    // The name column is at least as wide as "Auto-U" and grows to the widest key name plus a
    // blank.
    int w3 = w2;
    for (int j = 0; j < keys; ++j)
        w3 = std::max(w3, measure(image.GetFTastName(j) + QLatin1Char(' ')).width());
    // The time of event 0 alone sets the width of the time column for every event.
    const int w4 = measure(image.FormatEventTime(0, ' ') + QStringLiteral("  ")).width();
    const int x2 = w1, x3 = w1 + w2, x4 = x3 + w3, x5 = x4 + w4;
    const int h = autoUSize.height();

    const QString blanks = QStringLiteral("  ");
    listing.cells.reserve(static_cast<std::size_t>(n) * 5);
    RightAligned durations(measure);
    for (int k = 0; k < n; ++k) {
        const int code = image.eventCode(k);
        // Codes 1..20 are function keys and get a label, a name and a duration; any other code is
        // a state, with blank name and duration cells.
        const bool key = code >= 1 && code <= 20;
        const int y = k * h;
        listing.cells.push_back({ident, 0, y});
        listing.cells.push_back({key ? records::FKeyLabels(code - 1) + QLatin1Char(' ') : keyOrState(code), x2, y});
        listing.cells.push_back({key ? image.GetFTastName(code - 1) + QLatin1Char(' ') : blanks, x3, y});
        listing.cells.push_back({image.FormatEventTime(k, ' ') + blanks, x4, y});
        // It is registered before the push, so size() is the index the duration cell is about to
        // get.
        if (key)
            durations.add(listing.cells.size());
        listing.cells.push_back({key ? image.FormatEventDuration(k) + blanks : blanks, x5, y});
    }
    durations.align(listing.cells);
    return listing;
}

Listing layoutDayAccounts(const records::DataImage& image, const base::TextMeasure& measure, std::time_t now)
{
    const int n = image.GetDayCount();
    const int keys = image.keyCount();
    Listing listing;
    // Each day takes one line per key plus kDayGap pixels.
    listing.scrollSize = QSize(kScrollWidth, n * (keys * measure(QStringLiteral("ID")).height() + kDayGap));

    const QString a = printed("%08d  ", image.GetIdentNumber());
    // The key column reads the same every day.
    std::vector<QString> c(static_cast<std::size_t>(keys));
    for (int j = 0; j < keys; ++j)
        c[static_cast<std::size_t>(j)] = records::FKeyLabels(j) + QLatin1Char(' ') + image.GetFTastName(j);

    // Widths come from day 0 alone.
    const QSize aSize = measure(a);
    const int wA = aSize.width();
    const int wB = measure(image.FormatDayDate(0, now) + QStringLiteral("  ")).width();
    int wC = 0;
    for (const QString& text : c)
        wC = std::max(wC, measure(text).width());
    // The totals begin a gap after the longest key text, which has no blank of its own.
    const int xD = wA + wB + wC + measure(QStringLiteral("  ")).width();

    int y = 0;
    listing.cells.reserve(static_cast<std::size_t>(n * keys) * 4);
    RightAligned totals(measure);
    for (int k = 0; k < n; ++k) {
        const QString b = image.FormatDayDate(k, now) + QStringLiteral("  ");
        for (int j = 0; j < keys; ++j) {
            listing.cells.push_back({a, 0, y});
            listing.cells.push_back({b, wA, y});
            listing.cells.push_back({c[static_cast<std::size_t>(j)], wA + wB, y});
            // As with the durations, size() before the push is the index of the total's cell.
            totals.add(listing.cells.size());
            listing.cells.push_back({image.FormatDayTotal(k, j), xD, y});
            y += aSize.height();
        }
        y += kDayGap;
    }
    totals.align(listing.cells);
    return listing;
}

} // namespace

Listing LayoutListing(const records::DataImage& image, const base::TextMeasure& measure, std::time_t now)
{
    // A listing without a single line would show an empty page; it says so instead.
    if (image.eventRecording())
        return image.eventCount() == 0 ? noData() : layoutEventList(image, measure);
    // Daily statistics need both days and keys, since with no keys no day would yield a single
    // line.
    if (image.GetDayCount() == 0 || image.keyCount() == 0)
        return noData();
    return layoutDayAccounts(image, measure, now);
}

QStringList ListingLines(const records::DataImage& image, std::time_t now)
{
    return base::TextLines(LayoutListing(image, base::CharacterMeasure(), now).cells);
}

} // namespace hlminid
