#include "docview/FileDialog.h"

#include "docview/FileNameDialog.h"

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

QString AskFileName(QWidget* parent, const FileDialogRequest& request)
{
    if (hook())
        return hook()(request);
    FileNameDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace docview
