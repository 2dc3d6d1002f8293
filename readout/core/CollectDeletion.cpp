/*
 * Gives the deletion at the end of a collection the area it runs on, and turns its final code into
 * an outcome and the text shown to the user.
 */
#include "readout/core/CollectDeletion.h"

#include "records/DataImage.h"

#include <memory>

namespace hlminid {

hl::TransferAreaPtr CollectDeletion::Memory(const records::DataImage& readout)
{
    // The area gets only the first kMemorySize bytes of the image, the terminal's memory part.
    return std::make_shared<hl::TransferArea>(readout.data(), readout.data() + records::DataImage::kMemorySize);
}

CollectDeletion::Outcome CollectDeletion::OutcomeOf(int final)
{
    if (final == hl::TR_DONE)
        return Outcome::Deleted;
    // TR_NOT_EMPTY is the one code that means nothing was deleted; any other failure may have
    // stopped part-way, so it maps to Incomplete.
    return final == hl::TR_NOT_EMPTY ? Outcome::TerminalChanged : Outcome::Incomplete;
}

QString CollectDeletion::DeletedText() { return QStringLiteral("Daten im Terminal gelöscht."); }

QString CollectDeletion::TerminalChangedText()
{
    return QStringLiteral("Das Terminal hat seit dem Lesen aufgezeichnet; seine Daten werden nicht gelöscht. "
                          "Die nächste Sammlung holt sie.");
}

QString CollectDeletion::IncompleteText()
{
    return QStringLiteral("Das Löschen ist nicht vollständig; die gelesenen Daten sind gesichert und archiviert. "
                          "Die nächste Sammlung holt, was im Terminal geblieben ist.");
}

} // namespace hlminid
