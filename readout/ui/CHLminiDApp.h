#pragma once
// The readout program: its name "HLminiD", its document template (.hld), its main window,
// the transfer worker that runs the readout jobs, and its own port choice from the settings
// group "HLminiD", apart from the setup program's. Its own switch "--summary"
// (ReadoutSwitches) adds the "Auswertung" to what the command line prints, and opens its
// window at the start.
#include "transferui/TransferApplication.h"

#include <QIcon>

namespace hlminid {

class CHLminiDApp : public transferui::TransferApplication {
    Q_OBJECT
public:
    explicit CHLminiDApp(QObject* parent = nullptr);
    ~CHLminiDApp() override;

    // The program's icon: main window, document windows, About box. Not the setup program's.
    static QIcon ProgramIcon();

protected:
    std::unique_ptr<docview::DocTemplate> createDocTemplate() override;
    docview::MainFrame* createMainFrame(docview::DocTemplate& docTemplate) override;
    void onStarted() override;
    // The listing, and with "--summary" the "Auswertung" per day after it.
    std::vector<std::unique_ptr<docview::View>> createPrintViews(docview::Document* document) override;
};

} // namespace hlminid
