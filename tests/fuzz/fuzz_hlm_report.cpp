// A .hlm file of any content and length, opened as a document, then laid out as the report
// with both measures (character counts and a proportional stand-in for font metrics).
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupReport.h"

#include "InputFile.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteInputFile(QStringLiteral("input.hlm"), data, size);

    hlmini::CHLminiDoc doc;
    const hlmini::SetupImage before = doc.image();
    QString error;
    if (!doc.loadFile(path, &error)) {
        // A refused file changes nothing.
        if (doc.image() != before || error.isEmpty())
            std::abort();
        return 0;
    }
    if (size < static_cast<std::size_t>(hlmini::SetupImage::kSize))
        std::abort();

    (void)hlmini::SetupReportLines(doc.image());
    const auto cells = hlmini::LayoutSetupReport(doc.image(), [](const QString& text) {
        int width = 0;
        for (QChar c : text)
            width += c.isUpper() ? 9 : (c.isSpace() ? 3 : 6);
        return QSize(width, 13);
    });
    (void)cells;
    return 0;
}
