#pragma once
// The setup program: its name "HLmini", its document template (.hlm), its main window,
// the transfer worker that runs the terminal jobs, and the port choice from the settings.
#include "docview/Application.h"
#include "link/ProgramWorker.h"

#include <QIcon>

namespace hlmini {

class CHLminiApp : public docview::Application {
    Q_OBJECT
public:
    explicit CHLminiApp(QObject* parent = nullptr);
    // Stops the worker if the main window has not done so.
    ~CHLminiApp() override;

    // The worker, made on first use with the setup program's link and job table.
    hl::TransferWorker& worker();

    // "COM einstellen" confirmed: the port and devices for the next jobs, stored in the
    // settings ("Com Num" and the devices). A device given with --device for this run is
    // not written; the stored device of that port stays.
    void storePortChoice(int comPort, const hl::PortTable& ports);

    // The program's icon: main window, document windows, About box.
    static QIcon ProgramIcon();

protected:
    std::unique_ptr<docview::DocTemplate> createDocTemplate() override;
    docview::MainFrame* createMainFrame(docview::DocTemplate& docTemplate) override;
    // Loads the port choice from the settings and applies --device.
    void onStarted() override;

private:
    hl::ProgramWorker transfers_;
};

} // namespace hlmini
