#pragma once
// The readout program's main window: menus 128 (no document) and 129 (readout window), the
// smaller toolbar without clipboard buttons, the accelerators, the About command, the
// "Auswertung" window beside a readout, and the worker's stop when it closes.
#include "docview/FrameDefinition.h"
#include "archivewindow/ArchiveDocument.h"
#include "transferui/TransferMainFrame.h"

#include <functional>

namespace hlminid {

class CMainFrame : public transferui::TransferMainFrame {
    Q_OBJECT
public:
    enum CommandId : int {
        ID_AUSWERTUNG = 32777,
        ID_ARCHIV_OEFFNEN = 32778,
    };

    // Where "COM einstellen" stores a confirmed choice (the application's settings).
    using PortChoiceStore = std::function<void(int comPort, const hl::PortTable& ports)>;

    // `worker` is stopped when the window goes and must outlive it.
    CMainFrame(docview::DocTemplate& docTemplate, hl::TransferWorker& worker, QWidget* parent = nullptr);
    CMainFrame(docview::DocTemplate& docTemplate, hl::TransferWorker& worker, PortChoiceStore storePortChoice,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command, menu, toolbar and accelerator tables of the readout program.
    static docview::FrameDefinition Definition();

    void OnAppAbout();
    // "Arbeitszeit auswerten": the active readout's "Auswertung" window, opened beside it or,
    // when it is open already, brought to the front.
    void OnAuswertung();
    // "Archiv öffnen…": asks for an archive (starting with `location`, from the recent list),
    // opens it in an archive window and puts it first in the recent list; the archive open
    // before is closed. A folder without an archive becomes one only when the user says so.
    // Returns false only when the archive cannot be opened.
    bool OnArchivOeffnen(const archivewindow::ArchiveLocation& location = {});
    // A readout file as a document; a folder as the archive in it (refused, with a box, when
    // it holds none: a command line makes no new archive).
    docview::Document* openDocument(const QString& path) override;

protected:
    // An archive of the recent list opens through "Archiv öffnen…" (its password asked for
    // again); a readout file as a document.
    bool openRecentEntry(const QString& entry) override;

    // "COM einstellen" wherever no readout window carries it out (no window, an archive
    // window): the port dialog; a confirmed choice is stored.
    void OnComEinstellen();

private:
    // Opens the archive at `location` in a window of its own, closing the archive open before;
    // null, with a box, when it cannot be opened.
    archivewindow::ArchiveDocument* openArchive(const archivewindow::ArchiveLocation& location);

    hl::TransferWorker& worker_;
    PortChoiceStore storePortChoice_;
};

} // namespace hlminid
