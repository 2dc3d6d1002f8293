#pragma once
// What the archive window hands over for the deletion after "Jetzt einsammeln", and what it
// gets back. The program runs the deletion on its own line with its own progress dialog, as
// it reads; the window only decides whether to ask for it and says what came of it.
#include "records/DataImage.h"

#include <QString>

#include <functional>

class QWidget;

namespace archivewindow {

struct TerminalDeletion {
    enum class Outcome {
        Deleted, // the terminal's data are gone
        Kept,    // nothing deleted, and nothing lost: the next collection takes the data
        Failed,  // the deletion stopped; what it left is in `text`
    } outcome = Outcome::Kept;
    // What was done, or why not and what that leaves, in the program's words.
    QString text;
};

// Deletes the terminal's data after `readout` was collected whole, only when the terminal
// has recorded nothing since that read, with the program's progress dialog over `parent`.
using DeleteTerminal = std::function<TerminalDeletion(const records::DataImage& readout, QWidget* parent)>;

} // namespace archivewindow
