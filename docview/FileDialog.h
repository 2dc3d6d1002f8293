#pragma once
// The one function through which both programs ask for a file name (open, save, export).
// Tests install a hook that sees each request and answers it, as with message boxes.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace docview {

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;         // "Öffnen", "Speichern unter", ...
    QStringList filters;   // "Dateityp HLmini (*.hlm)", ...
    QString defaultSuffix; // appended to a saved name without one
    QString suggestion;    // the name the save dialog starts with
    QString directory;     // the folder to start in: the active document's; empty: none
    // Whether saving onto an existing file asks first; not for a file that is appended to.
    bool confirmOverwrite = true;
};

// The chosen path; empty when the user cancels.
using FileDialogHook = std::function<QString(const FileDialogRequest&)>;

// Shows Qt's own file dialog, in German, owned by `parent` (FileNameDialog). It starts in
// the request's folder, else in the last folder a file was chosen in (LastFolder()), else in
// the home folder, never in the process's working folder; a file chosen makes its folder
// the last one, kept in the program's settings. The hook sees the request with the folder
// so chosen.
QString AskFileName(QWidget* parent, const FileDialogRequest& request);

// The settings key of the last folder; the folder itself, empty when none was kept.
inline constexpr const char* kLastFolderKey = "Einstellungen/Letzter Ordner";
QString LastFolder();

// Installs a hook that replaces every file dialog (an empty hook restores the real one).
// Returns the hook that was installed before.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

} // namespace docview
