/*
 * Runs the readout commands: reading the terminal into a .hld file, listing a file, and exporting
 * its rows. Each returns 0, a transaction's final code, or kFileError. Read fills a transfer area
 * through the JobRunner and hands the image to the document, and ReadData saves it. List and
 * Export load the file first, and WriteExport sends rows to out or appends them to a file. Rows
 * binds these functions into command table entries.
 */
#include "tools/ReadoutCommands.h"

#include "readout/core/CHLminiDDoc.h"
#include "readout/core/EventListing.h"
#include "records/ExportFile.h"
#include "records/ExportLines.h"
#include "readout/core/ReadoutTransactions.h"
#include "tools/Output.h"

#include <QDir>

#include <memory>

namespace hlctl::ReadoutCommands {

namespace {

// The exit status for an unreadable or unwritable file, shared with wrong usage.
constexpr int kFileError = 2;

// On failure the document's message goes to err behind the file name, and the caller returns
// kFileError.
bool load(hlminid::CHLminiDDoc& doc, const QString& file, std::FILE* err)
{
    QString error;
    if (doc.loadFile(file, &error))
        return true;
    PrintLine(err, file + QStringLiteral(": ") + error);
    return false;
}

} // namespace

int Read(const JobRunner& run, bool correctDate, std::FILE* err, hlminid::CHLminiDDoc* doc)
{
    // Zero-filled and sized to the whole data image; the copy below writes the area's bytes into
    // read, so it must still hold kSize bytes.
    auto area = std::make_shared<hl::TransferArea>(records::DataImage::kSize, 0);
    const int final = run(hlminid::ReadData, area);
    // Any code other than TR_DONE, e.g. 6 for a line error, becomes the exit status, and doc is
    // left as it was.
    if (final != hl::TR_DONE)
        return final;
    records::DataImage read;
    std::copy(area->begin(), area->end(), read.data());
    // The callback's messages are about a disturbed date in the terminal. It explains the choice
    // on err, and its return value, correctDate, decides whether the days are dated backward from
    // today.
    doc->takeReadImage(&read, [&] {
        PrintLine(err, QStringLiteral("Datum im Horalux ist gestört."));
        PrintLine(err, correctDate ? QStringLiteral("Die Tage werden vom heutigen Tag an rückwärts datiert.")
                               : QStringLiteral("Die Tage tragen das Datum des Horalux; --correct-date datiert sie "
                                                "vom heutigen Tag an rückwärts."));
        return correctDate;
    });
    return 0;
}

int ReadData(const JobRunner& run, const QString& file, bool correctDate, std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    doc.onNewDocument();
    if (const int status = Read(run, correctDate, err, &doc); status != 0)
        return status;
    QString error;
    // A read that succeeded but cannot be saved still ends with the file status 2.
    if (!doc.saveFile(file, &error)) {
        PrintLine(err, error);
        return kFileError;
    }
    return 0;
}

int List(const QString& file, std::FILE* out, std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    if (!load(doc, file, err))
        return kFileError;
    for (const QString& line : hlminid::ListingLines(doc.image(), std::time(nullptr)))
        PrintLine(out, Escaped(line)); // a key name's control bytes would act on the terminal
    // Output is buffered by stdio, so a failed write may only show at fflush; a failing fflush or
    // the stream's error flag gives 2.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : kFileError;
}

int Export(const QString& file, const QString& target, bool append, std::FILE* out, std::FILE* err)
{
    hlminid::CHLminiDDoc doc;
    if (!load(doc, file, err))
        return kFileError;
    return WriteExport(records::ExportRows(doc.image(), std::time(nullptr)), target, append, out, err);
}

int WriteExport(const QByteArray& rows, const QString& target, bool append, std::FILE* out,
                                 std::FILE* err)
{
    // For "-", the export header always goes before the rows, and no append check applies.
    if (target == QLatin1String("-")) {
        return WriteBytes(out, records::ExportHeader() + rows) && std::fflush(out) == 0 ? 0 : kFileError;
    }
    QString error;
    // AppendRows asks the callback whether to add to a file that already holds data; answering
    // with --append makes a non-empty target without that flag come back Declined.
    const auto result = records::ExportFile::AppendRows(target, rows, [&] { return append; }, &error);
    switch (result) {
    case records::ExportFile::Result::Written:
        return 0;
    case records::ExportFile::Result::Declined:
        PrintLine(err, target + QStringLiteral(": Die Datei enthält bereits Daten. Mit --append werden die neuen Daten "
                                           "angehängt; die Datei ist unverändert."));
        return kFileError;
    case records::ExportFile::Result::OpenFailed:
    case records::ExportFile::Result::WriteFailed:
        // Some texts name the file themselves.
        PrintLine(err, error.contains(QDir::toNativeSeparators(target)) ? error : target + QStringLiteral(": ") + error);
        return kFileError;
    }
    // Reached only for a Result value outside the cases above, which still counts as a file error.
    return kFileError;
}

// Each entry's minArgs and maxArgs bound the positional arguments its run lambda indexes
// (args.first(), args[0], args[1]), so they must change together. Only read-data sets .program;
// list and export work on files alone.
std::vector<Command> Rows()
{
    return {
        {.name = "read-data",
         .arguments = "DATEI [--correct-date]",
         .summary = "alle Daten lesen und als .hld-Datei speichern, wie HLminiD\nnach \"Daten lesen\"",
         .manual = "alle Daten lesen und als .hld-Datei speichern, wie hlminid nach \"Daten lesen\".",
         .program = &ReadoutProgram(),
         .minArgs = 1,
         .maxArgs = 1,
         .argumentsError = "read-data erwartet eine Datei",
         .flags = {{.name = "correct-date",
                    .help = "bei gestörtem Datum im Horalux die Tage vom heutigen\nTag an rückwärts datieren"}},
         .run = [](Invocation& in) {
             // The runner binds this Invocation, which lives throughout this call.
             return ReadData(in.runner(), in.args.first(), in.flag("correct-date"), in.err);
         }},
        {.name = "list",
         .arguments = "DATEI",
         .summary = "Ereignisliste oder Zeitkonten einer .hld-Datei ausgeben",
         .manual = "Ereignisliste oder Zeitkonten einer .hld-Datei ausgeben.",
         .minArgs = 1,
         .maxArgs = 1,
         .argumentsError = "list erwartet eine .hld-Datei",
         .run = [](Invocation& in) { return List(in.args.first(), in.out, in.err); }},
        {.name = "export",
         .arguments = "DATEI ZIEL [--append]",
         .summary = "ASCII-Export einer .hld-Datei in ZIEL (- : Standardausgabe);\nan eine Datei mit Daten wird nur "
                    "mit --append angehängt",
         .manual = "ASCII-Export (tabulatorgetrennt) einer .hld-Datei nach ZIEL (-: Standardausgabe); an eine Datei "
                   "mit Daten wird nur mit --append angehängt.",
         .minArgs = 2,
         .maxArgs = 2,
         .argumentsError = "export erwartet eine .hld-Datei und eine Zieldatei (- für die Standardausgabe)",
         .flags = {{.name = "append", .help = "an eine Datei, die schon Daten enthält, anhängen"}},
         .run = [](Invocation& in) { return Export(in.args[0], in.args[1], in.flag("append"), in.out, in.err); }},
    };
}

} // namespace hlctl::ReadoutCommands
