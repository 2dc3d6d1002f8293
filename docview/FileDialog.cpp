#include "docview/FileDialog.h"

#include "docview/FileListModel.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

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
    QFileDialog dialog(parent, request.title);
    // Qt's own dialog, so that it speaks German with the program; its list writes sizes and
    // dates in German too, and it opens large enough for the German column titles and
    // entries ("Änderungsdatum", "Verzeichnis") to stand whole.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileListModel(&dialog));
    dialog.resize(760, 460);
    if (auto* list = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (auto* split = dialog.findChild<QSplitter*>())
        split->setSizes({170, 590});
    dialog.setNameFilters(request.filters);
    if (request.mode == FileDialogRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        dialog.selectFile(request.suggestion);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace docview
