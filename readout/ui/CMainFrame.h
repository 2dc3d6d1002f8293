#pragma once
// The readout program's main window: menus 128 (no document) and 129 (readout window), the
// smaller toolbar without clipboard buttons, the accelerators, the About command, the
// "Auswertung" window beside a readout, and the worker's stop when it closes.
#include "docview/FrameDefinition.h"
#include "transferui/TransferMainFrame.h"

namespace hlminid {

class CMainFrame : public transferui::TransferMainFrame {
    Q_OBJECT
public:
    enum CommandId : int {
        ID_AUSWERTUNG = 32777,
    };

    // `worker` is stopped when the window goes and must outlive it.
    CMainFrame(docview::DocTemplate& docTemplate, hl::TransferWorker& worker, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command, menu, toolbar and accelerator tables of the readout program.
    static docview::FrameDefinition Definition();

    void OnAppAbout();
    // "Arbeitszeit auswerten": the active readout's "Auswertung" window, opened beside it or,
    // when it is open already, brought to the front.
    void OnAuswertung();
};

} // namespace hlminid
