#pragma once
// The setup program: its name "HLmini", its document template (.hlm), its main window,
// the transfer worker that runs the terminal jobs, and the port choice from the settings.
#include "transferui/TransferApplication.h"

#include <QIcon>

namespace hlmini {

class CHLminiApp : public transferui::TransferApplication {
    Q_OBJECT
public:
    explicit CHLminiApp(QObject* parent = nullptr);
    ~CHLminiApp() override;

    // The program's icon: main window, document windows, About box.
    static QIcon ProgramIcon();

protected:
    std::unique_ptr<docview::DocTemplate> createDocTemplate() override;
    docview::MainFrame* createMainFrame(docview::DocTemplate& docTemplate) override;
};

} // namespace hlmini
