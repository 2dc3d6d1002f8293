#pragma once
// The readout window's view: the listing of the document's data image (one line per event,
// or per day and key), drawn by one routine on the screen, in the preview, on paper and into
// a PDF; on paper over as many pages as the listing needs. It is also the command target of
// the readout window: reading and deleting the terminal's data, the port, the export.
#include "docview/ScrollView.h"
#include "link/PortTable.h"
#include "link/TransferWorker.h"

#include <functional>

namespace hlminid {

class CHLminiDDoc;

class CHLminiDView : public docview::ScrollView {
    Q_OBJECT
public:
    enum CommandId : int {
        ID_DATEN_LESEN = 32772,
        ID_DATEN_LOESCHEN = 32774,
        ID_COM_EINSTELLEN = 32775,
        ID_ASCII_EXPORT = 32776,
    };

    // Where "COM einstellen" hands the confirmed port (0-based) and devices.
    using PortChoiceStore = std::function<void(int comPort, const hl::PortTable& ports)>;

    // `worker` runs the view's dialogs' jobs and must outlive the view.
    CHLminiDView(CHLminiDDoc* document, hl::TransferWorker& worker, PortChoiceStore storePortChoice,
                 QWidget* parent = nullptr);
    ~CHLminiDView() override;

    CHLminiDDoc* doc() const;

    // Lays the listing out with the painter's font metrics and draws the lines that meet the
    // painter's clip region (all of them when it has none).
    void draw(QPainter& painter) override;

    void OnDatenLesen();
    void OnDatenLoeschen();
    void OnComEinstellen();
    void OnAsciiExport();

private:
    hl::TransferWorker& worker_;
    PortChoiceStore storePortChoice_;
};

} // namespace hlminid
