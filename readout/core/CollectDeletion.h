#pragma once
// The deletion that ends a collection, as hlctl collect and hlminid's archive window both run
// it: only after the collection stored everything (archive::CollectReport::complete), and then
// as DeleteUnchangedData on the collected readout's memory, which deletes only when the
// terminal has recorded nothing since that read. What each final code of it means for the
// user, in the words both programs say.
#include "link/TransferJob.h"

#include <QString>

namespace records {
class DataImage;
}

namespace hlminid {

class CollectDeletion {
public:
    enum class Outcome {
        Deleted,         // TR_DONE
        TerminalChanged, // TR_NOT_EMPTY: nothing deleted, the next collection takes it
        Incomplete,      // any other code: the deletion may have stopped half-way
    };

    // The area DeleteUnchangedData runs on: a copy of the memory of `readout` as it was read.
    static hl::TransferAreaPtr Memory(const records::DataImage& readout);
    static Outcome OutcomeOf(int final);

    // "Daten im Terminal gelöscht."
    static QString DeletedText();
    // Why the terminal keeps its data after it recorded since the read.
    static QString TerminalChangedText();
    // What a deletion that failed half-way leaves: the readout is saved and archived, the
    // next collection takes what stayed in the terminal.
    static QString IncompleteText();
};

} // namespace hlminid
