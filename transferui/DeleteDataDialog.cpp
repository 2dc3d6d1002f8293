/*
 * Builds the delete-data dialog on ProgressDialog. It hands over the delete job with an empty
 * transfer area, relabels the start button, adds a framed warning and its text, and fixes the size
 * and places in dialog units taken from the dialog's font.
 */
#include "transferui/DeleteDataDialog.h"

#include "docview/DialogUnits.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace transferui {

DeleteDataDialog::DeleteDataDialog(hl::TransferWorker& worker, QWidget* parent, Qt::WindowFlags flags)
    // The deletion reads nothing from its area; an empty one keeps the hand-over uniform.
    : ProgressDialog(worker, hl::JOB_DELETE_DATA, std::make_shared<hl::TransferArea>(), parent, flags)
{
    setWindowTitle(QStringLiteral("Daten löschen"));
    // ProgressDialog creates the start button without text; here OK starts the deletion.
    startButton()->setText(QStringLiteral("OK"));
    auto* warning = new QLabel(QStringLiteral("Achtung!"), this);
    warning->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    warning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    warning->setIndent(2);
    auto* text = new QLabel(QStringLiteral("Die Daten im Horalux werden gelöscht"), this);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(260), du.y(54));
    du.place(startButton(), 203, 5, 50, 14);
    du.place(cancelButton(), 203, 33, 50, 14);
    du.place(warning, 15, 4, 45, 15);
    du.place(text, 15, 22);
    du.place(progressBar(), 7, 33, 184, 14);
}

} // namespace transferui
