/*
 * Builds the setup program's main window from one static table. Definition assembles the commands
 * with their texts, the menu bars for the states with and without an open document, the toolbar
 * and the accelerators. The constructor passes that table and the worker on to TransferMainFrame.
 * The only handler set here is About, which opens CInfoDlg modally; the view's commands are bound
 * in CHLminiView.
 */
#include "setup/ui/CMainFrame.h"

#include "docview/CommandIds.h"
#include "docview/StandardCommands.h"
#include "setup/ui/CHLminiApp.h"
#include "setup/ui/CHLminiView.h"
#include "setup/ui/CInfoDlg.h"

namespace hlmini {

using namespace docview;

CMainFrame::CMainFrame(DocTemplate& docTemplate, hl::TransferWorker& worker, QWidget* parent)
    : TransferMainFrame(Definition(), docTemplate, worker, parent)
{
    setHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CMainFrame::~CMainFrame() = default;

FrameDefinition CMainFrame::Definition()
{
    using V = CHLminiView;
    FrameDefinition definition;
    definition.title = QStringLiteral("HLmini SetUp");
    definition.icon = CHLminiApp::ProgramIcon();

    // Standard commands come first, and the program's own are appended after them.
    definition.commands = StandardCommands();
    const std::vector<Command> own = {
        AboutCommand(QStringLiteral("HLmini")),
        {V::ID_SETUP_LESEN, QStringLiteral("SetUp lesen"),
         QStringLiteral("SetUp-Daten aus dem Horalux mini lesen\nSetup aus Horalux lesen")},
        {V::ID_SETUP_EDITIEREN, QStringLiteral("SetUp editieren"), QStringLiteral("SetUp-Daten des Horalux mini editieren")},
        {V::ID_SETUP_SCHREIBEN, QStringLiteral("SetUp schreiben"),
         QStringLiteral("SetUp-Daten in das Horalux schreiben\nSetUp in Horalux schreiben")},
        {V::ID_UHR_LESEN, QStringLiteral("Uhr lesen"), QStringLiteral("Uhr im Horalux mini auslesen\nHoralux Uhr lesen")},
        {V::ID_UHR_STELLEN, QStringLiteral("Uhr stellen"), QStringLiteral("Uhrzeit im Horalux mini stellen\nUhr stellen")},
        {V::ID_DATEN_LOESCHEN, QStringLiteral("Daten löschen"),
         QStringLiteral("Daten im Horalux werden gelöscht. Vorbereitung für neue Aufzeichnung\nDaten im Horalux löschen")},
        {V::ID_COM_EINSTELLEN, QStringLiteral("COM einstellen"),
         QStringLiteral("Serielle Schnittstelle des Rechners auswählen\nCOM wählen")},
    };
    definition.commands.insert(definition.commands.end(), own.begin(), own.end());

    // The port menu is defined once and used in both menu bars, so the port can be chosen before
    // any document is open.
    const MenuDefinition port{QStringLiteral("Schnittstelle"), {V::ID_COM_EINSTELLEN}};
    definition.noDocumentMenus = {StandardFileMenu(false), StandardViewMenu(), port, StandardHelpMenu()};
    // Only with a document open do the editor and transfer commands appear, as they act on the
    // open setup window.
    definition.documentMenus = {
        StandardFileMenu(true),
        {QStringLiteral("&Bearbeiten"), {ID_SEPARATOR, V::ID_SETUP_EDITIEREN}},
        StandardViewMenu(),
        StandardWindowMenu(),
        {QStringLiteral("Datentransfer"),
         {V::ID_SETUP_LESEN, V::ID_SETUP_SCHREIBEN, V::ID_UHR_LESEN, V::ID_UHR_STELLEN, V::ID_DATEN_LOESCHEN}},
        port,
        StandardHelpMenu(),
    };
    // Toolbar ids in display order; each ID_SEPARATOR makes a gap between groups.
    definition.toolbar = {ID_FILE_NEW, ID_FILE_OPEN,  ID_FILE_SAVE,  ID_SEPARATOR,  ID_EDIT_CUT,
                    ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT};
    definition.accelerators = StandardAccelerators();
    // Returned by value; the constructor hands it to the base class before the About handler is
    // set.
    return definition;
}

void CMainFrame::OnAppAbout()
{
    CInfoDlg dlg(this);
    dlg.exec();
}

} // namespace hlmini
