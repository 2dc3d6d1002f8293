#include "readout/ui/CDatenLoeschenDlg.h"

#include "docview/DialogUnits.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace hlminid {

CDatenLoeschenDlg::CDatenLoeschenDlg(hl::TransferWorker& worker, QWidget* parent)
    // The deletion reads nothing from its area.
    : ProgressDialog(worker, hl::JOB_DELETE_DATA, std::make_shared<hl::TransferArea>(), parent, kWithoutCloseBox)
{
    setWindowTitle(QStringLiteral("Daten löschen"));
    startButton()->setText(QStringLiteral("OK"));
    auto* text = new QLabel(QStringLiteral("Daten im Horalux Dere löschen. Vorbereitung für neue Datenerfassung"), this);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(317), du.y(48));
    du.place(startButton(), 260, 5, 50, 14);
    du.place(cancelButton(), 260, 25, 50, 14);
    du.place(text, 9, 9);
    du.place(progressBar(), 9, 25, 235, 14);
}

} // namespace hlminid
