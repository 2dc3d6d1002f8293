#pragma once
// The readout program's main window: menus 128 (no document) and 129 (readout window), the
// smaller toolbar without clipboard buttons, the accelerators, the About command, the
// "Auswertung" window beside a readout, and the worker's stop when it closes.
#include "docview/FrameDefinition.h"
#include "archivewindow/ArchiveDocument.h"
#include "transferui/TransferMainFrame.h"

namespace hlminid {

class CMainFrame : public transferui::TransferMainFrame {
    Q_OBJECT
public:
    enum CommandId : int {
        ID_AUSWERTUNG = 32777,
        ID_ARCHIV_OEFFNEN = 32778,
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
    // "Archiv öffnen…": asks for an archive (starting with `location`, from the recent list),
    // opens it in an archive window and puts it first in the recent list. Returns false
    // only when the archive cannot be opened.
    bool OnArchivOeffnen(const archivewindow::ArchiveLocation& location = {});

protected:
    // An archive of the recent list opens through "Archiv öffnen…" (its password asked for
    // again); a readout file as a document.
    bool openRecentEntry(const QString& entry) override;

private:
    hl::TransferWorker& worker_;
};

} // namespace hlminid
