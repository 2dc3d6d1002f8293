/*
 * Builds the shared command tables: the command list with each command's German menu text and
 * prompt, the About command, the accelerator table, and the standard menus. The menus name
 * commands only by id, with ID_SEPARATOR for a divider, so a menu entry and its command entry
 * share one id. Both menu and command lists are fresh vectors on each call, which a program
 * extends with its own entries.
 */
#include "docview/StandardCommands.h"

#include "docview/CommandIds.h"

namespace docview {

// Each entry is {id, menu text, prompt}; an empty QString means the command has no menu text or no
// prompt. ID_NEXT_PANE and ID_PREV_PANE have neither and get their keys in StandardAccelerators.
std::vector<Command> StandardCommands()
{
    // In a menu text "&" marks the mnemonic letter and the key named after the tab matches the
    // binding in StandardAccelerators. Most prompts hold a second part after "\n".
    std::vector<Command> commands = {
        {ID_FILE_NEW, QStringLiteral("&Neu\tStrg+N"), QStringLiteral("Erstellt ein neues Dokument.\nNeu")},
        {ID_FILE_OPEN, QStringLiteral("Ö&ffnen...\tStrg+O"),
         QStringLiteral("Öffnet ein bestehendes Dokument.\nÖffnen")},
        {ID_FILE_CLOSE, QStringLiteral("&Schließen"), QStringLiteral("Schließt das aktive Dokument.\nSchließen")},
        {ID_FILE_SAVE, QStringLiteral("S&peichern\tStrg+S"),
         QStringLiteral("Speichert das aktive Dokument.\nSpeichern")},
        {ID_FILE_SAVE_AS, QStringLiteral("Speichern &unter..."),
         QStringLiteral("Speichert das aktive Dokument unter neuem Namen.\nSpeichern unter")},
        {ID_FILE_PRINT_SETUP, QStringLiteral("Drucker&einrichtung..."),
         QStringLiteral("Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung")},
        {ID_FILE_PRINT, QStringLiteral("&Drucken...\tStrg+P"), QStringLiteral("Druckt das aktive Dokument.\nDrucken")},
        {ID_FILE_PRINT_DIRECT, QString(), QStringLiteral("Druckt das aktive Dokument.\nDrucken")},
        {ID_FILE_PRINT_PREVIEW, QStringLiteral("Sei&tenansicht"), QStringLiteral("Zeigt ganze Seiten an.\nSeitenansicht")},
        {ID_FILE_MRU_FIRST, QStringLiteral("Letzte Datei"), QStringLiteral("Öffnet dieses Dokument.")},
        {ID_EDIT_COPY, QStringLiteral("&Kopieren\tStrg+C"),
         QStringLiteral("Kopiert die Markierung und überträgt sie in die Zwischenablage.\nKopieren")},
        {ID_EDIT_CUT, QStringLiteral("&Ausschneiden\tStrg+X"),
         QStringLiteral("Entfernt die Markierung und überträgt sie in die Zwischenablage.\nAusschneiden")},
        {ID_EDIT_PASTE, QStringLiteral("E&infügen\tStrg+V"),
         QStringLiteral("Fügt den Inhalt der Zwischenablage ein.\nEinfügen")},
        {ID_EDIT_UNDO, QStringLiteral("&Rückgängig\tStrg+Z"), QString()},
        {ID_WINDOW_NEW, QStringLiteral("Neues &Fenster"),
         QStringLiteral("Öffnet ein weiteres Fenster für das aktive Dokument.\nNeues Fenster")},
        {ID_WINDOW_ARRANGE, QStringLiteral("&Symbole anordnen"),
         QStringLiteral("Ordnet die Symbole im unteren Bereich des Fensters an.\nSymbole anordnen")},
        {ID_WINDOW_CASCADE, QStringLiteral("Über&lappend"),
         QStringLiteral("Ordnet die Fenster überlappend an.\nÜberlappende Fenster")},
        {ID_WINDOW_TILE, QStringLiteral("&Nebeneinander"),
         QStringLiteral("Ordnet die Fenster nebeneinander an.\nFenster nebeneinander")},
        {ID_APP_EXIT, QStringLiteral("&Beenden"),
         QStringLiteral("Verläßt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden")},
        {ID_NEXT_PANE, QString(), QString()},
        {ID_PREV_PANE, QString(), QString()},
        {ID_VIEW_TOOLBAR, QStringLiteral("&Symbolleiste"),
         QStringLiteral("Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten")},
        {ID_VIEW_STATUS_BAR, QStringLiteral("S&tatusleiste"),
         QStringLiteral("Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausschalten")},
    };
    // ID_FILE_MRU_FIRST already has its entry above, so the loop starts one past it and adds the
    // rest of the range with no menu text. For example, with LAST three above FIRST, three entries
    // are added; with LAST equal to FIRST, none are.
    for (int id = ID_FILE_MRU_FIRST + 1; id <= ID_FILE_MRU_LAST; ++id)
        commands.push_back({id, QString(), QStringLiteral("Öffnet dieses Dokument.")});
    return commands;
}

// "%1" takes the program's name, so "Editor" gives the menu text "Inf&o über Editor...".
Command AboutCommand(const QString& program)
{
    return {ID_APP_ABOUT, QStringLiteral("Inf&o über %1...").arg(program),
            QStringLiteral("Zeigt Programminformationen und Versionsnummer an.\nInfo")};
}

// Some commands have two bindings: undo on Strg+Z and Alt+Backspace, and cut, copy and paste also
// on Umschalt+Entf, Strg+Einfg and Umschalt+Einfg.
std::vector<Accelerator> StandardAccelerators()
{
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
}

MenuDefinition StandardFileMenu(bool withDocument)
{
    // Without a document only commands that need no document are listed: no close, save or print
    // entries, only the printer setup.
    if (!withDocument) {
        return {QStringLiteral("&Datei"),
                {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_PRINT_SETUP, ID_SEPARATOR, ID_FILE_MRU_FIRST,
                 ID_SEPARATOR, ID_APP_EXIT}};
    }
    return {QStringLiteral("&Datei"),
            {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SEPARATOR, ID_FILE_PRINT,
             ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_SEPARATOR, ID_FILE_MRU_FIRST, ID_SEPARATOR, ID_APP_EXIT}};
}

MenuDefinition StandardViewMenu() { return {QStringLiteral("&Ansicht"), {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}}; }

MenuDefinition StandardWindowMenu()
{
    return {QStringLiteral("&Fenster"), {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_ARRANGE}};
}

// The help menu's title is just "&?", holding the About command alone.
MenuDefinition StandardHelpMenu() { return {QStringLiteral("&?"), {ID_APP_ABOUT}}; }

} // namespace docview
