#pragma once
// The application of a program that talks to the terminal: docview's start-up, plus the
// transfer worker with the program's link profile and job table, and the port choice kept
// in the program's own settings group (named like the program), so that choosing a port in
// one program never changes the other's. After the start the worker's slow-line warning
// shows in the main window's status bar.
#include "docview/Application.h"
#include "link/ProgramWorker.h"

namespace transferui {

class TransferApplication : public docview::Application {
    Q_OBJECT
public:
    // `name` is the program's name ("HLmini", "HLminiD"): message-box caption, settings key
    // below hl::PortChoice::Organisation(), and the group of its port choice.
    TransferApplication(const QString& name, const hl::LinkProfile& profile,
                        std::map<std::uint32_t, hl::Transaction> jobs, QObject* parent = nullptr);
    // Stops the worker if the main window has not done so.
    ~TransferApplication() override;

    // The worker, made on first use with the program's link profile and job table.
    hl::TransferWorker& worker();

    // "COM einstellen" confirmed: the port and devices for the next jobs, stored in the
    // program's settings ("Com Num" and the devices). A device given with --device for this
    // run is not written; the stored device of that port stays.
    void storePortChoice(int comPort, const hl::PortTable& ports);

protected:
    // Loads the port choice from the settings, applies --device, and routes the slow-line
    // warning to the main window.
    void onStarted() override;

private:
    hl::ProgramWorker transfers_;
};

} // namespace transferui
