#include "readout/core/EventListing.h"

#include "readout/core/DataImage.h"
#include "terminal/TextLines.h"

#include <algorithm>
#include <cstdio>

namespace hlminid {

namespace {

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
    const int n = std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text, n);
}

QString keyOrState(int code)
{
    switch (code) {
    case DataImage::kStateU: return QStringLiteral("U ");
    case DataImage::kStateAutoU: return QStringLiteral("Auto-U ");
    case DataImage::kStateAus: return QStringLiteral("Aus  ");
    case DataImage::kStateEin: return QStringLiteral("Ein  ");
    default: return QStringLiteral("Unbek.");
    }
}

Listing layoutEventList(const DataImage& image, const terminal::TextMeasure& measure)
{
    const int n = image.eventCount();
    const int keys = image.keyCount();
    const QString ident = printed("%8d  ", image.GetIdentNumber());
    const QString autoU = QStringLiteral("Auto-U");

    Listing listing;
    listing.scrollSize = QSize(kScrollWidth, n * measure(QStringLiteral("ID")).height());

    const int w1 = measure(QStringLiteral("88888888  ")).width();
    const QSize autoUSize = measure(autoU);
    const int w2 = autoUSize.width();
    int w3 = w2;
    for (int j = 0; j < keys; ++j)
        w3 = std::max(w3, measure(image.GetFTastName(j) + QLatin1Char(' ')).width());
    const int w4 = measure(image.FormatEventTime(0, ' ') + QStringLiteral("  ")).width();
    const int x2 = w1, x3 = w1 + w2, x4 = x3 + w3, x5 = x4 + w4;
    const int h = autoUSize.height();

    const QString blanks = QStringLiteral("  ");
    listing.cells.reserve(static_cast<std::size_t>(n) * 5);
    for (int k = 0; k < n; ++k) {
        const int code = image.eventCode(k);
        const bool key = code >= 1 && code <= 20;
        const int y = k * h;
        listing.cells.push_back({ident, 0, y});
        listing.cells.push_back({key ? FKeyLabels(code - 1) + QLatin1Char(' ') : keyOrState(code), x2, y});
        listing.cells.push_back({key ? image.GetFTastName(code - 1) + QLatin1Char(' ') : blanks, x3, y});
        listing.cells.push_back({image.FormatEventTime(k, ' ') + blanks, x4, y});
        listing.cells.push_back({key ? image.FormatEventDuration(k) + blanks : blanks, x5, y});
    }
    return listing;
}

Listing layoutDayAccounts(const DataImage& image, const terminal::TextMeasure& measure, std::time_t now)
{
    const int n = image.GetDayCount();
    const int keys = image.keyCount();
    Listing listing;
    listing.scrollSize = QSize(kScrollWidth, n * (keys * measure(QStringLiteral("ID")).height() + kDayGap));

    const QString a = printed("%08d  ", image.GetIdentNumber());
    // The key column reads the same every day.
    std::vector<QString> c(static_cast<std::size_t>(keys));
    for (int j = 0; j < keys; ++j)
        c[static_cast<std::size_t>(j)] = FKeyLabels(j) + QLatin1Char(' ') + image.GetFTastName(j);

    // Widths come from day 0 alone.
    const QSize aSize = measure(a);
    const int wA = aSize.width();
    const int wB = measure(image.FormatDayDate(0, now) + QStringLiteral("  ")).width();
    int wC = 0;
    for (const QString& text : c)
        wC = std::max(wC, measure(text).width());

    int y = 0;
    listing.cells.reserve(static_cast<std::size_t>(n * keys) * 4);
    for (int k = 0; k < n; ++k) {
        const QString b = image.FormatDayDate(k, now) + QStringLiteral("  ");
        for (int j = 0; j < keys; ++j) {
            listing.cells.push_back({a, 0, y});
            listing.cells.push_back({b, wA, y});
            listing.cells.push_back({c[static_cast<std::size_t>(j)], wA + wB, y});
            listing.cells.push_back({image.FormatDayTotal(k, j), wA + wB + wC, y});
            y += aSize.height();
        }
        y += kDayGap;
    }
    return listing;
}

} // namespace

Listing LayoutListing(const DataImage& image, const terminal::TextMeasure& measure, std::time_t now)
{
    // A listing without a single line would show an empty page; it says so instead.
    if (image.eventRecording())
        return image.eventCount() == 0 ? noData() : layoutEventList(image, measure);
    if (image.GetDayCount() == 0 || image.keyCount() == 0)
        return noData();
    return layoutDayAccounts(image, measure, now);
}

QStringList ListingLines(const DataImage& image, std::time_t now)
{
    return terminal::TextLines(LayoutListing(image, terminal::CharacterMeasure(), now).cells);
}

} // namespace hlminid
