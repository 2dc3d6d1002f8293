// A .hld file of any content and length, opened as a readout document, then laid out as the
// listing with both measures (character counts and a proportional stand-in for font
// metrics) and written as export lines.
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/EventListing.h"
#include "readout/core/ExportLines.h"

#include "InputFile.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteInputFile(QStringLiteral("input.hld"), data, size);

    hlminid::CHLminiDDoc doc;
    const hlminid::DataImage before = doc.image();
    QString error;
    if (!doc.loadFile(path, &error)) {
        // A refused file changes nothing.
        if (doc.image() != before || error.isEmpty())
            std::abort();
        return 0;
    }
    if (size < static_cast<std::size_t>(hlminid::DataImage::kSize))
        std::abort();

    const std::time_t now = 1765558800;
    const QStringList lines = hlminid::ListingLines(doc.image(), now);
    if (lines.isEmpty())
        std::abort();
    const auto listing = hlminid::LayoutListing(doc.image(), [](const QString& text) {
        int width = 0;
        for (QChar c : text)
            width += c.isUpper() ? 9 : (c.isSpace() ? 3 : 6);
        return QSize(width, 13);
    }, now);
    (void)listing;
    const QByteArray rows = hlminid::ExportRows(doc.image(), now);
    if (!rows.isEmpty() && !rows.endsWith('\n'))
        std::abort();
    return 0;
}
