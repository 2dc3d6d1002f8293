#pragma once
// The readout window's view: the listing of the document's data image (one line per event,
// or per day and key), drawn by one routine on the screen, in the preview, on paper and into
// a PDF; on paper over as many pages as the listing needs. It is also the command target of
// the readout window: reading and deleting the terminal's data, the port, the export.
#include "docview/ScrollView.h"
#include "link/PortTable.h"
#include "link/TransferWorker.h"

#include <QDate>
#include <QFont>

#include <functional>
#include <memory>

namespace hlminid {

class CHLminiDDoc;
class MeasuredListing;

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
    // painter's clip (all of them when it has none).
    void draw(QPainter& painter) override;

    // The document's name and ident at the foot of every printed page.
    QString pageFooter() const override;

    // "Daten lesen": the read dialog, then the document takes what it read.
    void OnDatenLesen();
    // "Daten löschen": the delete dialog, which asks before deleting records that no saved
    // readout of the main window (of this document alone, outside one) holds; a deletion
    // done is noted in the main window's status bar (DeletedText()). The document keeps what
    // it shows.
    void OnDatenLoeschen();
    // "COM einstellen": the port dialog; a confirmed choice goes to the PortChoiceStore.
    void OnComEinstellen();
    // "ASCII-Export Excel": appends the listing's export lines to a chosen text file.
    void OnAsciiExport();

    // The date question of "Daten lesen".
    static QString DateQuestionText();
    // The status bar's note after "Daten löschen".
    static QString DeletedText();

protected:
    std::vector<PageBand> paginate(QPainter& painter, int pageHeight) override;

private:
    // Whether a saved readout holds what the state read `memory` shows the terminal holding.
    bool savedReadoutHolds(const std::uint8_t* memory) const;

    // The listing for the painter's font and resolution: the one kept from the last drawing
    // while the image, the font, the resolution and the day are the same, else a new one.
    const MeasuredListing& listingFor(const QPainter& painter);

    hl::TransferWorker& worker_;
    PortChoiceStore storePortChoice_;

    // Measuring every line of a full memory takes longer than a frame, so the listing is
    // kept between drawings; scrolling then only draws.
    struct ListingKey {
        std::size_t imageHash = 0;
        QString font;
        int dpiX = 0;
        int dpiY = 0;
        QDate today;
        bool operator==(const ListingKey&) const = default;
    };
    ListingKey listingKey_;
    std::unique_ptr<MeasuredListing> listing_;
};

} // namespace hlminid
