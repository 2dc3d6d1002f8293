#pragma once
// The main window of a program that talks to the terminal: when it goes, after every
// document has been closed, it stops the program's transfer worker.
#include "docview/MainFrame.h"
#include "link/TransferWorker.h"

namespace transferui {

class TransferMainFrame : public docview::MainFrame {
    Q_OBJECT
public:
    // `worker` must outlive the window.
    TransferMainFrame(const docview::FrameDefinition& definition, docview::DocTemplate& docTemplate,
                      hl::TransferWorker& worker, QWidget* parent = nullptr);
    ~TransferMainFrame() override;

protected:
    // Stops the transfer worker; a running transaction ends at its next exchange.
    void shutDown() override;

private:
    hl::TransferWorker& worker_;
};

} // namespace transferui
