#pragma once
// The readout program: its name "HLminiD", its document template (.hld), its main window,
// the transfer worker that runs the readout jobs, and its own port choice from the settings
// group "HLminiD", apart from the setup program's.
#include "docview/Application.h"
#include "link/ProgramWorker.h"

#include <QIcon>

namespace hlminid {

class CHLminiDApp : public docview::Application {
    Q_OBJECT
public:
    explicit CHLminiDApp(QObject* parent = nullptr);
    // Stops the worker if the main window has not done so.
    ~CHLminiDApp() override;

    // The worker, made on first use with the readout program's link and job table.
    hl::TransferWorker& worker();

    // "COM einstellen" confirmed: the port and devices for the next jobs, stored in the
    // readout program's settings ("Com Num" and the devices). A device given with --device
    // for this run is not written; the stored device of that port stays.
    void storePortChoice(int comPort, const hl::PortTable& ports);

    // The program's icon: main window, document windows, About box. Not the setup program's.
    static QIcon ProgramIcon();

protected:
    std::unique_ptr<docview::DocTemplate> createDocTemplate() override;
    docview::MainFrame* createMainFrame(docview::DocTemplate& docTemplate) override;
    // Loads the port choice from the settings and applies --device.
    void onStarted() override;

private:
    hl::ProgramWorker transfers_;
};

} // namespace hlminid
