/*
 * Routes the worker's slow-echo signal to a note in the frame's status bar; the frame is the
 * connection's context, so the note stops once the frame is destroyed.
 */
#include "transferui/SlowLineNote.h"

#include "docview/MainFrame.h"
#include "link/TransferTexts.h"
#include "link/TransferWorker.h"

#include <chrono>

namespace transferui {

void NoteSlowLineIn(hl::TransferWorker& worker, docview::MainFrame* frame)
{
    QObject::connect(&worker, &hl::TransferWorker::slowEcho, frame, [frame](qint64 echoMicros) {
        const QString text = hl::SlowEchoText(std::chrono::microseconds(echoMicros));
        frame->showStatusNote(text, text + QLatin1Char('\n') + hl::SlowEchoHowTo());
    });
}

} // namespace transferui
