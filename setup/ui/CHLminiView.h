#pragma once
// The setup window's view: the nine-row report of the document's setup image, drawn by one
// routine on the screen, in the preview, on paper and into a PDF. It is also the command
// target of the setup window (editor, transfers, clock, port) and the requester of the two
// clock jobs.
#include "docview/ScrollView.h"
#include "link/TransferJob.h"
#include "link/TransferWorker.h"

#include <QPointer>

#include <functional>

namespace hlmini {

class CHLminiDoc;

class CHLminiView : public docview::ScrollView {
    Q_OBJECT
public:
    enum CommandId : int {
        ID_SETUP_LESEN = 32771,
        ID_SETUP_EDITIEREN = 32772,
        ID_SETUP_SCHREIBEN = 32773,
        ID_DATEN_LOESCHEN = 32774,
        ID_UHR_LESEN = 32775,
        ID_UHR_STELLEN = 32777,
        ID_COM_EINSTELLEN = 32778,
    };

    // Where "COM einstellen" hands the confirmed port (0-based) and devices.
    using PortChoiceStore = std::function<void(int comPort, const hl::PortTable& ports)>;

    // `worker` runs the view's and its dialogs' jobs and must outlive the view.
    CHLminiView(CHLminiDoc* document, hl::TransferWorker& worker, PortChoiceStore storePortChoice,
                QWidget* parent = nullptr);
    ~CHLminiView() override;

    CHLminiDoc* doc() const;

    // Lays the report out with the painter's font metrics and draws every cell.
    void draw(QPainter& painter) override;

    void OnSetupLesen();
    void OnSetupEditieren();
    void OnSetupSchreiben();
    void OnDatenLoeschen();
    void OnUhrLesen();
    void OnUhrStellen();
    void OnComEinstellen();

    // The clock jobs' reports.
    void onTransfer(int code, int value);

protected:
    void onLeftButtonDown(const QPoint& position) override;

private:
    // Hands a clock job with its fresh area to the worker; while another job runs the
    // command is ignored, as the terminal can do one at a time.
    void requestClockJob(std::uint32_t job, hl::TransferAreaPtr area);

    hl::TransferWorker& worker_;
    PortChoiceStore storePortChoice_;
    // The clock value the job reads into or sends: a TerminalTime, little-endian. Each job
    // gets a fresh area, so a job still running for a closed view writes only into its own.
    hl::TransferAreaPtr clockValue_;
    QPointer<hl::TransferReply> clockReply_; // the running clock job's, for the reason of a failure
};

} // namespace hlmini
