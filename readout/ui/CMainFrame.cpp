/*
 * Builds the readout program's main window. Definition assembles the commands, menus, toolbar and
 * accelerators, and the constructor binds the handlers the frame carries out itself: the port
 * dialog, About, the Auswertung companion window and opening an archive. All archive opening goes
 * through openArchive, which is reached from the menu, from openDocument for a folder and from
 * openRecentEntry for archive entries. openArchive keeps at most one archive document open.
 */
#include "readout/ui/CMainFrame.h"

#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "docview/MessageBox.h"
#include "docview/StandardCommands.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/ui/CHLminiDApp.h"
#include "readout/ui/CHLminiDView.h"
#include "archivewindow/ArchiveOpenDialog.h"
#include "archivewindow/ArchiveView.h"
#include "readout/ui/ReadForCollection.h"
#include "readout/ui/DeleteForCollection.h"
#include "readout/ui/CComDlg.h"
#include "readout/ui/CInfoDlg.h"
#include "readout/ui/SummaryView.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>
#include <memory>

namespace hlminid {

using namespace docview;

// Delegates with an empty store, so a port confirmed in the frame's own dialog is then not passed
// on.
CMainFrame::CMainFrame(DocTemplate& docTemplate, hl::TransferWorker& worker, QWidget* parent)
    : CMainFrame(docTemplate, worker, {}, parent)
{
}

CMainFrame::CMainFrame(DocTemplate& docTemplate, hl::TransferWorker& worker, PortChoiceStore storePortChoice,
                       QWidget* parent)
    : TransferMainFrame(Definition(), docTemplate, worker, parent), worker_(worker),
      storePortChoice_(std::move(storePortChoice))
{
    // The port dialog is bound here as well as in the listing view, so the Schnittstelle menu
    // shown without a document has a handler.
    setHandler(CHLminiDView::ID_COM_EINSTELLEN, [this] { OnComEinstellen(); });
    setHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // Only a readout has an Auswertung; an archive window shows its own.
    setHandler(ID_AUSWERTUNG, [this] { OnAuswertung(); },
               [this] { return dynamic_cast<CHLminiDDoc*>(activeDocument()) != nullptr; });
    // Bound with the default argument, so the dialog starts from ArchiveLocation's default.
    setHandler(ID_ARCHIV_OEFFNEN, [this] { OnArchivOeffnen(); });
}

CMainFrame::~CMainFrame() = default;

FrameDefinition CMainFrame::Definition()
{
    using V = CHLminiDView;
    FrameDefinition definition;
    definition.title = QStringLiteral("Horalux Dere Daten auslesen");
    definition.icon = CHLminiDApp::ProgramIcon();

    // The standard commands come first and the program's own are appended after them.
    definition.commands = StandardCommands();
    // The archive entries use ArchiveView's ids, so the frame lists commands that an archive
    // window carries out.
    const std::vector<Command> own = {
        AboutCommand(QStringLiteral("HLminiD")),
        {V::ID_DATEN_LESEN, QStringLiteral("Daten &lesen"), QStringLiteral("Daten aus dem Horalux Dere lesen\nDaten lesen")},
        {V::ID_DATEN_LOESCHEN, QStringLiteral("Daten lö&schen"),
         QStringLiteral("Daten im Horalux Dere löschen. Vorbereitung für neue Datenerfassung\nDaten löschen")},
        {V::ID_COM_EINSTELLEN, QStringLiteral("&COM einstellen"),
         QStringLiteral("Serielle Schnittstelle COM1 ... COM4 auswählen\nCOM einstellen")},
        {V::ID_ASCII_EXPORT, QStringLiteral("ASCII-&Export Excel"),
         QStringLiteral("Daten im ASCII-Format für Weiterverarbeitung mit Excel exportieren\nASCII-Export")},
        {ID_AUSWERTUNG, QStringLiteral("&Arbeitszeit auswerten"),
         QStringLiteral("Arbeitszeit je Taste und Tag, Woche oder Monat als Tabelle und Balkendiagramm\nAuswertung")},
        {ID_ARCHIV_OEFFNEN, QStringLiteral("&Archiv öffnen…"),
         QStringLiteral("Archiv der eingesammelten Auslesungen öffnen: Ordner oder PostgreSQL-Server\nArchiv öffnen")},
        {archivewindow::ArchiveView::ID_JETZT_EINSAMMELN, QStringLiteral("&Jetzt einsammeln"),
         QStringLiteral("Daten aus dem Horalux Dere lesen und ins geöffnete Archiv einsammeln\nJetzt einsammeln")},
        {archivewindow::ArchiveView::ID_STUNDENZETTEL, QStringLiteral("S&tundenzettel…"),
         QStringLiteral("Stundenzettel eines Monats als PDF oder Excel-Arbeitsmappe schreiben\nStundenzettel")},
        {archivewindow::ArchiveView::ID_SOLLZEIT, QStringLiteral("&Sollzeit…"),
         QStringLiteral("Namen, Wochenpläne, Anfangssaldo, Bundesland und Betriebsferien festlegen\nSollzeit")},
        {archivewindow::ArchiveView::ID_AKTUALISIEREN, QStringLiteral("A&ktualisieren\tF5"),
         QStringLiteral("Das Archiv neu lesen: was andere inzwischen eingesammelt oder geändert haben\nAktualisieren")},
        {archivewindow::ArchiveView::ID_MONAT_ABSCHLIESSEN, QStringLiteral("&Monat abschließen…"),
         QStringLiteral("Einen Monat abschließen: seine Zahlen und sein Stundenzettel bleiben, wie sie sind\nMonat abschließen")},
        {archivewindow::ArchiveView::ID_ARBEITSZEITNACHWEIS, QStringLiteral("Arbeitszeit&nachweis § 16…"),
         QStringLiteral("Die Zeit über 8 Stunden an Werktagen und an Sonn- und Feiertagen je Person (§ 16 Abs. 2 "
                        "ArbZG)\nArbeitszeitnachweis")},
        {archivewindow::ArchiveView::ID_LOHNABRECHNUNG, QStringLiteral("An &Lohnabrechnung übergeben…"),
         QStringLiteral("Einen abgeschlossenen Monat als Datei für DATEV LODAS, Lohn und Gehalt oder als CSV "
                        "schreiben\nAn Lohnabrechnung übergeben")},
    };
    definition.commands.insert(definition.commands.end(), own.begin(), own.end());

    // "COM einstellen" stands in both menu bars, but only a readout window carries it out.
    const MenuDefinition port{QStringLiteral("&Schnittstelle"), {V::ID_COM_EINSTELLEN}};
    // "Archiv öffnen…" follows "Öffnen" in both file menus.
    const auto withArchive = [](MenuDefinition menu) {
        // When the menu has Open, the archive item goes right after it; otherwise it goes at the
        // menu's end.
        const auto open = std::find(menu.items.begin(), menu.items.end(), ID_FILE_OPEN);
        menu.items.insert(open == menu.items.end() ? open : open + 1, ID_ARCHIV_OEFFNEN);
        return menu;
    };
    // Without a document, only file, view, port and help menus show. The window, transfer, export,
    // Auswertung and archive menus need an open document.
    definition.noDocumentMenus = {withArchive(StandardFileMenu(false)), StandardViewMenu(), port, StandardHelpMenu()};
    definition.documentMenus = {
        withArchive(StandardFileMenu(true)),
        StandardViewMenu(),
        StandardWindowMenu(),
        {QStringLiteral("Daten&transfer"), {V::ID_DATEN_LESEN, V::ID_DATEN_LOESCHEN}},
        port,
        {QStringLiteral("&Export"), {V::ID_ASCII_EXPORT}},
        {QStringLiteral("Aus&wertung"), {ID_AUSWERTUNG}},
        {QStringLiteral("A&rchiv"), {archivewindow::ArchiveView::ID_JETZT_EINSAMMELN, archivewindow::ArchiveView::ID_STUNDENZETTEL,
                                     archivewindow::ArchiveView::ID_SOLLZEIT, archivewindow::ArchiveView::ID_MONAT_ABSCHLIESSEN,
                                     archivewindow::ArchiveView::ID_ARBEITSZEITNACHWEIS,
                                     archivewindow::ArchiveView::ID_LOHNABRECHNUNG,
                                     archivewindow::ArchiveView::ID_AKTUALISIEREN}},
        StandardHelpMenu(),
    };
    definition.toolbar = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT};
    definition.accelerators = StandardAccelerators();
    // F5 is appended after the standard accelerators and matches the "\tF5" shown in the refresh
    // command's text.
    definition.accelerators.push_back({QKeySequence(Qt::Key_F5), archivewindow::ArchiveView::ID_AKTUALISIEREN});
    return definition;
}

void CMainFrame::OnAuswertung()
{
    docview::Document* document = activeDocument();
    // With no active document the command does nothing.
    if (!document)
        return;
    // An existing companion of the document is brought forward, so the document never gets a
    // second Auswertung window.
    if (const QList<ChildFrame*> open = companions(document); !open.isEmpty()) {
        mdiArea()->setActiveSubWindow(open.first());
        return;
    }
    // The cast relies on the enable predicate bound in the constructor, which allows the command
    // only when the active document is a CHLminiDDoc.
    auto* summary = new SummaryView(static_cast<CHLminiDDoc*>(document));
    // The readout's own commands stay at hand while the Auswertung is the active window:
    // they are carried out by a listing window of the same document, as if it were active.
    for (int id : {CHLminiDView::ID_DATEN_LESEN, CHLminiDView::ID_DATEN_LOESCHEN, CHLminiDView::ID_COM_EINSTELLEN,
                   CHLminiDView::ID_ASCII_EXPORT}) {
        // Each forwarding command looks up the document's frames when it runs and uses the first
        // whose view is a listing. If none is open, the command does nothing.
        summary->addCommand(id, [this, document, id] {
            for (ChildFrame* frame : frames(document)) {
                if (auto* listing = qobject_cast<CHLminiDView*>(frame->view())) {
                    listing->runCommand(id);
                    return;
                }
            }
        });
    }
    // The new window is registered as the document's companion, which is what the lookup above
    // finds next time.
    addCompanion(document, summary, QStringLiteral("Auswertung"));
}

bool CMainFrame::OnArchivOeffnen(const archivewindow::ArchiveLocation& location)
{
    archivewindow::ArchiveOpenDialog dialog(location, this);
    // Cancel returns true; only a failed open returns false.
    if (dialog.exec() != QDialog::Accepted)
        return true;
    const archivewindow::ArchiveLocation chosen = dialog.location();
    // A folder without an archive (a typo, a wrong folder) would silently become a new, empty one.
    if (!chosen.isServer() && !archivewindow::ArchiveDocument::HoldsArchive(chosen.folder) &&
        ShowMessage(this,
                    QStringLiteral("Im Ordner %1 ist kein Archiv.\nNeues Archiv anlegen?")
                        .arg(QDir::toNativeSeparators(chosen.folder)),
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return true;
    // The recent entry is added only after the archive opened.
    if (!openArchive(chosen))
        return false;
    recentFiles().add(chosen.recentEntry());
    return true;
}

archivewindow::ArchiveDocument* CMainFrame::openArchive(const archivewindow::ArchiveLocation& location)
{
    auto document = std::make_unique<archivewindow::ArchiveDocument>();
    QString error;
    // The new document is opened before anything is closed, so a failed open leaves the current
    // archive window in place and shows the error.
    if (!document->open(location, &error)) {
        ShowMessage(this, error, MessageIcon::Exclamation);
        return nullptr;
    }
    // One archive at a time: the window of the archive open before goes.
    for (docview::Document* open : documents())
        if (qobject_cast<archivewindow::ArchiveDocument*>(open))
            closeDocument(open);
    // Ownership leaves the unique_ptr only after the open succeeded; the raw pointer then goes to
    // the new window and is returned.
    archivewindow::ArchiveDocument* archive = document.release();
    // The book needs the room: its window fills the program's and follows its size.
    addDocumentWindow(archive,
                      new archivewindow::ArchiveView(archive, ReadForCollection(worker_), DeleteForCollection(worker_)))
        ->showMaximized();
    return archive;
}

docview::Document* CMainFrame::openDocument(const QString& path)
{
    // Only a folder is taken for an archive; any other path goes to the base class.
    if (!QFileInfo(path).isDir())
        return TransferMainFrame::openDocument(path);
    // A folder without an archive is refused here with a message, unlike the menu path, which
    // offers to create one.
    if (!archivewindow::ArchiveDocument::HoldsArchive(path)) {
        ShowMessage(this, QStringLiteral("Im Ordner %1 ist kein Archiv.").arg(QDir::toNativeSeparators(path)),
                    MessageIcon::Exclamation);
        return nullptr;
    }
    archivewindow::ArchiveLocation location;
    // The folder is stored absolute and cleaned, so the location holds one spelling of it however
    // the path was given.
    location.folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    archivewindow::ArchiveDocument* archive = openArchive(location);
    if (archive)
        recentFiles().add(location.recentEntry());
    return archive;
}

bool CMainFrame::openRecentEntry(const QString& entry)
{
    // Entries that are not archive entries go to the base class.
    if (!archivewindow::ArchiveLocation::IsArchiveEntry(entry))
        return TransferMainFrame::openRecentEntry(entry);
    // Goes through the open dialog, starting from the stored location, so the user can still
    // change or cancel it.
    OnArchivOeffnen(archivewindow::ArchiveLocation::FromRecentEntry(entry));
    return true; // kept even when it did not open now: a server may be back later
}

void CMainFrame::OnComEinstellen()
{
    // Same conversion as in the view: the dialog shows the 0-based port plus one, and the result
    // goes back minus one.
    CComDlg dlg(worker_.comPort() + 1, worker_.ports(), this);
    if (dlg.exec() == QDialog::Accepted && storePortChoice_)
        storePortChoice_(dlg.comNumber() - 1, dlg.ports());
}

void CMainFrame::OnAppAbout()
{
    // Modal About box; its result is not used.
    CInfoDlg dlg(this);
    dlg.exec();
}

} // namespace hlminid
