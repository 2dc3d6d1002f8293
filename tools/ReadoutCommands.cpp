#include "tools/ReadoutCommands.h"

#include "readout/core/CHLminiDDoc.h"
#include "readout/core/EventListing.h"
#include "readout/core/ExportFile.h"
#include "readout/core/ExportLines.h"
#include "readout/core/ReadoutTransactions.h"
#include "tools/Output.h"

#include <QDir>

#include <memory>

namespace hlctl {

namespace {

constexpr int kFileError = 2;

void print(std::FILE* f, const QString& text) { std::fprintf(f, "%s\n", text.toLocal8Bit().constData()); }

bool load(hlminid::CHLminiDDoc& doc, const QString& file, std::FILE* err)
{
    QString error;
    if (doc.loadFile(file, &error))
        return true;
    print(err, file + QStringLiteral(": ") + error);
    return false;
}

} // namespace

int ReadoutCommands::Read(const JobRunner& run, bool correctDate, std::FILE* err, hlminid::CHLminiDDoc* doc)
{
    auto area = std::make_shared<hl::TransferArea>(hlminid::DataImage::kSize, 0);
    const int final = run(hlminid::ReadData, area);
    if (final != hl::TR_DONE)
        return final;
    hlminid::DataImage read;
    std::copy(area->begin(), area->end(), read.data());
    doc->takeReadImage(&read, [&] {
        print(err, QStringLiteral("Datum im Horalux ist gestört."));
        print(err, correctDate ? QStringLiteral("Die Tage werden vom heutigen Tag an rückwärts datiert.")
                               : QStringLiteral("Die Tage tragen das Datum des Horalux; --correct-date datiert sie "
                                                "vom heutigen Tag an rückwärts."));
        return correctDate;
    });
    return 0;
}

int ReadoutCommands::ReadData(const JobRunner& run, const QString& file, bool correctDate, std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    doc.onNewDocument();
    if (const int status = Read(run, correctDate, err, &doc); status != 0)
        return status;
    QString error;
    if (!doc.saveFile(file, &error)) {
        print(err, error);
        return kFileError;
    }
    return 0;
}

int ReadoutCommands::List(const QString& file, std::FILE* out, std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    if (!load(doc, file, err))
        return kFileError;
    for (const QString& line : hlminid::ListingLines(doc.image(), std::time(nullptr)))
        print(out, Escaped(line)); // a key name's control bytes would act on the terminal
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : kFileError;
}

int ReadoutCommands::Export(const QString& file, const QString& target, bool append, std::FILE* out, std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    if (!load(doc, file, err))
        return kFileError;
    return WriteExport(hlminid::ExportRows(doc.image(), std::time(nullptr)), target, append, out, err);
}

int ReadoutCommands::WriteExport(const QByteArray& rows, const QString& target, bool append, std::FILE* out,
                                 std::FILE* err)
{
    if (target == QLatin1String("-")) {
        const QByteArray lines = hlminid::ExportHeader() + rows;
        const bool written = std::fwrite(lines.constData(), 1, static_cast<std::size_t>(lines.size()), out) ==
                             static_cast<std::size_t>(lines.size());
        return written && std::fflush(out) == 0 ? 0 : kFileError;
    }
    QString error;
    const auto result = hlminid::ExportFile::AppendRows(target, rows, [&] { return append; }, &error);
    switch (result) {
    case hlminid::ExportFile::Result::Written:
        return 0;
    case hlminid::ExportFile::Result::Declined:
        print(err, target + QStringLiteral(": Die Datei enthält bereits Daten. Mit --append werden die neuen Daten "
                                           "angehängt; die Datei ist unverändert."));
        return kFileError;
    case hlminid::ExportFile::Result::OpenFailed:
    case hlminid::ExportFile::Result::WriteFailed:
        // Some texts name the file themselves.
        print(err, error.contains(QDir::toNativeSeparators(target)) ? error : target + QStringLiteral(": ") + error);
        return kFileError;
    }
    return kFileError;
}

} // namespace hlctl
