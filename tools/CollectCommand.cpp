#include "tools/CollectCommand.h"

#include "archive/CollectReadout.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/DeleteUnchangedData.h"
#include "tools/EndAtOnceOnSignal.h"
#include "tools/Output.h"

#include <memory>
#include <optional>

namespace hlctl {

namespace {

constexpr int kFileError = 2;

} // namespace

QString CollectCommand::FileName(std::time_t readTime) { return archive::CollectReadout::FileName(readTime); }

int CollectCommand::Run(const JobRunner& run, const CollectOptions& options, std::FILE* out, std::FILE* err)
{
    using Part = archive::CollectReadout::Refusal::Part;
    const archive::CollectTarget target{options.folder, options.database, options.exportFile};
    // What can be refused without the terminal is refused before it is read.
    if (const auto refusal = archive::CollectReadout::Check(target); refusal.part != Part::None) {
        PrintLine(err, (refusal.part == Part::Export ? QStringLiteral("hlctl: --export: ") : QStringLiteral("hlctl: ")) +
                           refusal.text);
        return kFileError;
    }

    // 1. Read.
    hlminid::CHLminiDDoc doc;
    doc.onNewDocument();
    if (const int status = ReadoutCommands::Read(run, options.correctDate, err, &doc); status != 0)
        return status;
    const hlminid::DataImage& image = doc.image();

    // 2.-4. Save, archive, export. A signal meanwhile ends the process at once: a server
    // that never answers must not hold it, and every step here is whole or not at all (the
    // export's bookkeeping included).
    std::optional<EndAtOnceOnSignal> endAtOnce;
    endAtOnce.emplace();
    const archive::CollectReport report = archive::CollectReadout::Store(image, target, std::time(nullptr));
    for (const QString& line : report.lines)
        PrintLine(out, line);
    for (const QString& error : report.errors)
        PrintLine(err, QStringLiteral("hlctl: ") + error);
    if (!report.complete(target))
        return kFileError;
    endAtOnce.reset();

    // 5. Delete.
    if (!options.deleteData)
        return 0;
    auto memory = std::make_shared<hl::TransferArea>(image.data(), image.data() + hlminid::DataImage::kMemorySize);
    const int final = run(hlminid::DeleteUnchangedData, memory);
    if (final == hl::TR_DONE) {
        PrintLine(out, QStringLiteral("Daten im Terminal gelöscht."));
        return 0;
    }
    if (final != hl::TR_NOT_EMPTY)
        PrintLine(err, QStringLiteral("hlctl: Das Löschen ist nicht vollständig; die gelesenen Daten sind gesichert "
                                      "und archiviert. Die nächste Sammlung holt, was im Terminal geblieben ist."));
    return final;
}

} // namespace hlctl
