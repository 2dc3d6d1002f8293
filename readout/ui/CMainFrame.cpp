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
#include "readout/ui/CInfoDlg.h"
#include "readout/ui/SummaryView.h"

#include <QMdiArea>

#include <algorithm>
#include <memory>

namespace hlminid {

using namespace docview;

CMainFrame::CMainFrame(DocTemplate& docTemplate, hl::TransferWorker& worker, QWidget* parent)
    : TransferMainFrame(Definition(), docTemplate, worker, parent), worker_(worker)
{
    setHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });
    // Only a readout has an Auswertung; an archive window shows its own.
    setHandler(ID_AUSWERTUNG, [this] { OnAuswertung(); },
               [this] { return dynamic_cast<CHLminiDDoc*>(activeDocument()) != nullptr; });
    setHandler(ID_ARCHIV_OEFFNEN, [this] { OnArchivOeffnen(); });
}

CMainFrame::~CMainFrame() = default;

FrameDefinition CMainFrame::Definition()
{
    using V = CHLminiDView;
    FrameDefinition definition;
    definition.title = QStringLiteral("Horalux Dere Daten auslesen");
    definition.icon = CHLminiDApp::ProgramIcon();

    definition.commands = StandardCommands();
    const std::vector<Command> own = {
        AboutCommand(QStringLiteral("HLminiD")),
        {V::ID_DATEN_LESEN, QStringLiteral("Daten lesen"), QStringLiteral("Daten aus dem Horalux Dere lesen\nDaten lesen")},
        {V::ID_DATEN_LOESCHEN, QStringLiteral("Daten löschen"),
         QStringLiteral("Daten im Horalux Dere löschen. Vorbereitung für neue Datenerfassung\nDaten löschen")},
        {V::ID_COM_EINSTELLEN, QStringLiteral("COM einstellen"),
         QStringLiteral("Serielle Schnittstelle COM1 ... COM4 auswählen\nCOM einstellen")},
        {V::ID_ASCII_EXPORT, QStringLiteral("ASCII-Export Excel"),
         QStringLiteral("Daten im ASCII-Format für Weiterverarbeitung mit Excel exportieren\nASCII-Export")},
        {ID_AUSWERTUNG, QStringLiteral("Arbeitszeit auswerten"),
         QStringLiteral("Arbeitszeit je Taste und Tag, Woche oder Monat als Tabelle und Balkendiagramm\nAuswertung")},
        {ID_ARCHIV_OEFFNEN, QStringLiteral("&Archiv öffnen…"),
         QStringLiteral("Archiv der eingesammelten Auslesungen öffnen: Ordner oder PostgreSQL-Server\nArchiv öffnen")},
        {archivewindow::ArchiveView::ID_JETZT_EINSAMMELN, QStringLiteral("Jetzt einsammeln"),
         QStringLiteral("Daten aus dem Horalux Dere lesen und ins geöffnete Archiv einsammeln\nJetzt einsammeln")},
        {archivewindow::ArchiveView::ID_STUNDENZETTEL, QStringLiteral("Stundenzettel…"),
         QStringLiteral("Stundenzettel eines Monats als PDF oder Excel-Arbeitsmappe schreiben\nStundenzettel")},
        {archivewindow::ArchiveView::ID_SOLLZEIT, QStringLiteral("Sollzeit…"),
         QStringLiteral("Wochenplan, Anfangssaldo, Bundesland und Betriebsferien festlegen\nSollzeit")},
        {archivewindow::ArchiveView::ID_MONAT_ABSCHLIESSEN, QStringLiteral("Monat abschließen…"),
         QStringLiteral("Einen Monat abschließen: seine Zahlen und sein Stundenzettel bleiben, wie sie sind\nMonat abschließen")},
    };
    definition.commands.insert(definition.commands.end(), own.begin(), own.end());

    // "COM einstellen" stands in both menu bars, but only a readout window carries it out.
    const MenuDefinition port{QStringLiteral("Schnittstelle"), {V::ID_COM_EINSTELLEN}};
    // "Archiv öffnen…" follows "Öffnen" in both file menus.
    const auto withArchive = [](MenuDefinition menu) {
        const auto open = std::find(menu.items.begin(), menu.items.end(), ID_FILE_OPEN);
        menu.items.insert(open == menu.items.end() ? open : open + 1, ID_ARCHIV_OEFFNEN);
        return menu;
    };
    definition.noDocumentMenus = {withArchive(StandardFileMenu(false)), StandardViewMenu(), port, StandardHelpMenu()};
    definition.documentMenus = {
        withArchive(StandardFileMenu(true)),
        StandardViewMenu(),
        StandardWindowMenu(),
        {QStringLiteral("Datentransfer"), {V::ID_DATEN_LESEN, V::ID_DATEN_LOESCHEN}},
        port,
        {QStringLiteral("Export"), {V::ID_ASCII_EXPORT}},
        {QStringLiteral("Auswertung"), {ID_AUSWERTUNG}},
        {QStringLiteral("Archiv"), {archivewindow::ArchiveView::ID_JETZT_EINSAMMELN, archivewindow::ArchiveView::ID_STUNDENZETTEL,
                                     archivewindow::ArchiveView::ID_SOLLZEIT, archivewindow::ArchiveView::ID_MONAT_ABSCHLIESSEN}},
        StandardHelpMenu(),
    };
    definition.toolbar = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT};
    definition.accelerators = StandardAccelerators();
    return definition;
}

void CMainFrame::OnAuswertung()
{
    docview::Document* document = activeDocument();
    if (!document)
        return;
    if (const QList<ChildFrame*> open = companions(document); !open.isEmpty()) {
        mdiArea()->setActiveSubWindow(open.first());
        return;
    }
    auto* summary = new SummaryView(static_cast<CHLminiDDoc*>(document));
    // The readout's own commands stay at hand while the Auswertung is the active window:
    // they are carried out by a listing window of the same document, as if it were active.
    for (int id : {CHLminiDView::ID_DATEN_LESEN, CHLminiDView::ID_DATEN_LOESCHEN, CHLminiDView::ID_COM_EINSTELLEN,
                   CHLminiDView::ID_ASCII_EXPORT}) {
        summary->addCommand(id, [this, document, id] {
            for (ChildFrame* frame : frames(document)) {
                if (auto* listing = qobject_cast<CHLminiDView*>(frame->view())) {
                    listing->runCommand(id);
                    return;
                }
            }
        });
    }
    addCompanion(document, summary, QStringLiteral("Auswertung"));
}

bool CMainFrame::OnArchivOeffnen(const archivewindow::ArchiveLocation& location)
{
    archivewindow::ArchiveOpenDialog dialog(location, this);
    if (dialog.exec() != QDialog::Accepted)
        return true;
    const archivewindow::ArchiveLocation chosen = dialog.location();
    auto document = std::make_unique<archivewindow::ArchiveDocument>();
    QString error;
    if (!document->open(chosen, &error)) {
        ShowMessage(this, error, MessageIcon::Exclamation);
        return false;
    }
    archivewindow::ArchiveDocument* archive = document.release();
    addDocumentWindow(archive, new archivewindow::ArchiveView(archive, ReadForCollection(worker_)));
    recentFiles().add(chosen.recentEntry());
    return true;
}

bool CMainFrame::openRecentEntry(const QString& entry)
{
    if (!archivewindow::ArchiveLocation::IsArchiveEntry(entry))
        return TransferMainFrame::openRecentEntry(entry);
    OnArchivOeffnen(archivewindow::ArchiveLocation::FromRecentEntry(entry));
    return true; // kept even when it did not open now: a server may be back later
}

void CMainFrame::OnAppAbout()
{
    CInfoDlg dlg(this);
    dlg.exec();
}

} // namespace hlminid
