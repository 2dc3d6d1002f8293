#pragma once
// What "Jetzt einsammeln" does besides the collection itself, as the weekly job's options
// (hlctl collect --export DATEI --delete) do: remembered in the program's settings, so that
// the next collection at the desk is the same as the last.
#include <QString>

namespace archivewindow {

struct CollectChoices {
    QString exportFile;       // empty: no export
    bool deleteAfter = false; // delete in the terminal once everything is stored

    // The choices last stored; none at first.
    static CollectChoices Load();
    // Keeps these for the next collection; false, with `error`, when the settings cannot be written.
    bool store(QString* error) const;

    static constexpr const char* kExportFileKey = "Einsammeln/Exportdatei";
    static constexpr const char* kDeleteAfterKey = "Einsammeln/Danach loeschen";
};

} // namespace archivewindow
