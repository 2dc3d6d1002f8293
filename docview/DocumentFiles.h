#pragma once
// The file side of the main window's documents: reading a document from a file, writing it
// back, the save prompt, the file dialogs, the recent-file list and dropped files. It keeps
// no list of open documents or windows; that is the main window's.
#include "docview/RecentFileList.h"

#include <QString>
#include <QStringList>

class QMimeData;
class QWidget;

namespace docview {

class DocTemplate;
class Document;

class DocumentFiles {
public:
    // Boxes and dialogs are owned by `owner`; `docTemplate` must outlive this object.
    DocumentFiles(QWidget* owner, DocTemplate& docTemplate);

    // The absolute, clean form of `path`, so that two names of one file compare equal;
    // empty for an empty path.
    static QString Normalised(const QString& path);

    // A new document of the template read from `path` (normalised), titled after the file,
    // unmodified, and put first in the recent files. Null, after a box that says why, when
    // the file cannot be read.
    Document* load(const QString& path);

    // "Speichern" / "Speichern unter": false when not saved (failed or cancelled), the
    // previous file then intact.
    bool save(Document* document);
    bool saveAs(Document* document);
    // Offers to save a modified document; false when the user cancels or saving fails.
    bool saveModified(Document* document);

    // "Öffnen": the name chosen, empty when cancelled. The dialog starts in the folder of
    // `active` (the active document) when it has a file, and the save dialog in the saved
    // document's; otherwise where AskFileName starts.
    QString askOpenName(const Document* active);

    RecentFileList& recentFiles() { return recentFiles_; }

    // The local files among dropped or dragged data, in their order.
    static QStringList DroppedFiles(const QMimeData* data);

private:
    bool write(Document* document, const QString& path);
    QString askFileName(bool save, const QString& suggestion, const QString& folder);

    QWidget* owner_;
    DocTemplate& docTemplate_;
    RecentFileList recentFiles_;
};

} // namespace docview
