#pragma once
// The setup program's main window: menus 128 (no document) and 129 (setup window), the
// toolbar, the accelerators, the About command, and the worker's stop when it closes.
#include "docview/FrameDefinition.h"
#include "transferui/TransferMainFrame.h"

namespace hlmini {

class CMainFrame : public transferui::TransferMainFrame {
    Q_OBJECT
public:
    // `worker` is stopped when the window goes and must outlive it.
    CMainFrame(docview::DocTemplate& docTemplate, hl::TransferWorker& worker, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command, menu, toolbar and accelerator tables of the setup program.
    static docview::FrameDefinition Definition();

    void OnAppAbout();
};

} // namespace hlmini
