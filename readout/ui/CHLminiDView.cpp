#include "readout/ui/CHLminiDView.h"

#include "readout/core/CHLminiDDoc.h"

#include <QPainter>

namespace hlminid {

CHLminiDView::CHLminiDView(CHLminiDDoc* document, hl::TransferWorker& worker, PortChoiceStore storePortChoice,
                           QWidget* parent)
    : docview::ScrollView(document, parent), worker_(worker), storePortChoice_(std::move(storePortChoice))
{
    setScrollSize(QSize(500, 2000));
    addCommand(ID_DATEN_LESEN, [this] { OnDatenLesen(); });
    addCommand(ID_DATEN_LOESCHEN, [this] { OnDatenLoeschen(); });
    addCommand(ID_COM_EINSTELLEN, [this] { OnComEinstellen(); });
    addCommand(ID_ASCII_EXPORT, [this] { OnAsciiExport(); });
}

CHLminiDView::~CHLminiDView() = default;

CHLminiDDoc* CHLminiDView::doc() const { return static_cast<CHLminiDDoc*>(document()); }

void CHLminiDView::draw(QPainter&) {}

void CHLminiDView::OnDatenLesen() {}

void CHLminiDView::OnDatenLoeschen() {}

void CHLminiDView::OnComEinstellen() {}

void CHLminiDView::OnAsciiExport() {}

} // namespace hlminid
