#include "docview/FileDialog.h"

#include "docview/FileNameDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace docview {

namespace {
FileDialogHook& hook()
{
    static FileDialogHook installed;
    return installed;
}
} // namespace

FileDialogHook SetFileDialogHook(FileDialogHook next)
{
    FileDialogHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

QString LastFolder() { return QSettings().value(QLatin1String(kLastFolderKey)).toString(); }

QString AskFileName(QWidget* parent, const FileDialogRequest& asked)
{
    FileDialogRequest request = asked;
    // Never the process's working folder, which the user did not choose: the caller's folder
    // (the active document's), else the last one used, else the home folder.
    for (const QString& folder : {asked.directory, LastFolder(), QDir::homePath()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            request.directory = folder;
            break;
        }
    }
    QString chosen;
    if (hook()) {
        chosen = hook()(request);
    } else {
        FileNameDialog dialog(parent, request);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (!chosen.isEmpty())
        QSettings().setValue(QLatin1String(kLastFolderKey), QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace docview
