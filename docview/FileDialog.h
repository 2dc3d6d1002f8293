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
    QString directory;     // the folder the dialog starts in
    // Whether saving onto an existing file asks first; not for a file that is appended to.
    bool confirmOverwrite = true;
};

// The chosen path; empty when the user cancels.
using FileDialogHook = std::function<QString(const FileDialogRequest&)>;

// Shows Qt's own file dialog, in German, owned by `parent` (see FileDialog.cpp).
QString AskFileName(QWidget* parent, const FileDialogRequest& request);

// Installs a hook that replaces every file dialog (an empty hook restores the real one).
// Returns the hook that was installed before.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

} // namespace docview
