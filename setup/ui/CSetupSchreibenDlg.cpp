#include "setup/ui/CSetupSchreibenDlg.h"

#include "docview/MessageBox.h"
#include "setup/ui/DialogUnits.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace hlmini {

CSetupSchreibenDlg::CSetupSchreibenDlg(hl::TransferWorker& worker, const SetupImage& documentImage,
                                       QWidget* parent)
    : CProgressDlg(worker, hl::JOB_WRITE_SETUP,
                   std::make_shared<hl::TransferArea>(documentImage.data(),
                                                      documentImage.data() + SetupImage::kSize),
                   parent)
{
    setWindowTitle(QStringLiteral("SetUp schreiben"));
    startButton()->setText(QStringLiteral("OK"));
    auto* text = new QLabel(QStringLiteral("SetUp-Daten in das Horalux schreiben"), this);

    const DialogUnits du(font());
    setFixedSize(du.x(297), du.y(48));
    du.place(startButton(), 230, 5, 50, 14);
    du.place(cancelButton(), 230, 25, 50, 14);
    du.place(progressBar(), 16, 24, 190, 14);
    du.place(text, 15, 10);
}

void CSetupSchreibenDlg::onTransfer(int code, int value)
{
    switch (code) {
    case hl::TR_CLOCK_DEVIATES:
        // Only a warning: the job goes on and its later reports still arrive.
        docview::ShowMessage(this, QStringLiteral("Zeit im Horalux mini weicht von Zeit im PC ab.\n"
                                                  "Um fehlerhafte Erfassung zu vermeiden sollte die "
                                                  "Zeit neu gestellt werden"));
        break;
    case hl::TR_NOT_EMPTY:
        docview::ShowMessage(
            this,
            QStringLiteral("Es sind noch Daten im Horalux-Dere.\n"
                           "Sie müssen vor der Übertragung eines neuen Setup gelöscht werden.\n"
                           "Wenn die Daten benötigt werden, können sie mit dem "
                           "Datenausleseprogramm gesichert werde.\n"
                           "Ist das Sichern nicht notwendig können die Daten unter dem Menüpunkt "
                           "\"Datentransfer->Daten löschen\" gelöscht werden."),
            docview::MessageIcon::Stop);
        closeRejected();
        break;
    default:
        CProgressDlg::onTransfer(code, value);
        break;
    }
}

} // namespace hlmini
