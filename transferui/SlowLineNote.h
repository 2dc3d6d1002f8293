#pragma once
// Where a program tells the user that its line holds echoes back: a lasting note in the main
// window's status bar with what to do as its tooltip, never a box in the middle of a transfer.
namespace docview {
class MainFrame;
}
namespace hl {
class TransferWorker;
}

namespace transferui {

// From now on, `worker`'s slow-line warning shows in `frame`'s status bar, as long as the
// frame lives.
void NoteSlowLineIn(hl::TransferWorker& worker, docview::MainFrame* frame);

} // namespace transferui
