// A .hlm file of any content and length, opened as a document, then laid out as the report
// with both measures (character counts and a proportional stand-in for font metrics).
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupReport.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/fuzz_hlm_report-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("input.hlm"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            std::abort();
    }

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
