/*
 * Builds the "Einsammeln" dialog from the stored choices and hands them back through `choices()`.
 * The export path can be typed or picked with "…". The deletion checkbox is disabled and unchecked
 * when the window cannot delete in the terminal.
 */
#include "archivewindow/CollectDialog.h"

#include "docview/Dialog.h"
#include "docview/DialogUnits.h"
#include "docview/FileDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace archivewindow {

CollectDialog::CollectDialog(const CollectChoices& choices, bool canDelete, QWidget* parent) : docview::Dialog(parent)
{
    setObjectName(QStringLiteral("collectDialog"));
    setWindowTitle(QStringLiteral("Einsammeln"));
    auto* exportLabel = new QLabel(QStringLiteral("&Export an:"), this);
    exportFile_ = new QLineEdit(choices.exportFile, this);
    exportFile_->setObjectName(QStringLiteral("exportFile"));
    exportFile_->setPlaceholderText(QStringLiteral("kein Export"));
    exportLabel->setBuddy(exportFile_);
    auto* choose = new QPushButton(QStringLiteral("…"), this);
    choose->setObjectName(QStringLiteral("chooseExportFile"));
    connect(choose, &QPushButton::clicked, this, &CollectDialog::chooseExportFile);
    deleteAfter_ = new QCheckBox(QStringLiteral("Danach im Terminal &löschen"), this);
    deleteAfter_->setObjectName(QStringLiteral("deleteAfter"));
    // A stored "delete afterwards" is shown as checked only when deletion is possible here.
    deleteAfter_->setChecked(canDelete && choices.deleteAfter);
    deleteAfter_->setEnabled(canDelete);
    auto* hint = new QLabel(QStringLiteral("Gelöscht wird nur, wenn alles gesichert ist und das Terminal seit dem "
                                           "Lesen nichts aufgezeichnet hat. Gelesen wird nach OK."),
                            this);
    hint->setWordWrap(true);
    const auto [ok, cancel] = docview::AddOkCancel(this);

    const docview::DialogUnits du(font());
    // Sizes and positions are in dialog units, so the layout scales with the dialog's font.
    setFixedSize(du.x(300), du.y(84));
    du.place(exportLabel, 7, 9);
    du.place(exportFile_, 50, 7, 165, 14);
    du.place(choose, 218, 7, 16, 14);
    du.place(deleteAfter_, 50, 27, 180, 12);
    du.place(hint, 7, 46, 227, 30);
    du.place(ok, 243, 7, 50, 14);
    du.place(cancel, 243, 26, 50, 14);
}

CollectChoices CollectDialog::choices() const
{
    // The result is true only when the box is both enabled and checked. A caller without deletion
    // therefore never receives `deleteAfter` set.
    return {exportFile_->text().trimmed(), deleteAfter_->isEnabled() && deleteAfter_->isChecked()};
}

void CollectDialog::chooseExportFile()
{
    docview::FileDialogRequest request;
    request.mode = docview::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Exportdatei");
    request.filters = QStringList{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*)")};
    request.defaultSuffix = QStringLiteral("txt");
    // The export is appended to, never replaced.
    request.confirmOverwrite = false;
    // The file dialog opens in the folder and on the name of the current entry. With an empty
    // entry, it suggests "Export.txt".
    const QString current = exportFile_->text().trimmed();
    request.suggestion = current.isEmpty() ? QStringLiteral("Export.txt") : QFileInfo(current).fileName();
    if (!current.isEmpty())
        request.directory = QFileInfo(current).absolutePath();
    const QString path = docview::AskFileName(this, request);
    if (!path.isEmpty())
        exportFile_->setText(path);
}

} // namespace archivewindow
