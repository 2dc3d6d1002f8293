#include "docview/DocumentFiles.h"

#include "docview/DocTemplate.h"
#include "docview/Document.h"
#include "docview/FileDialog.h"
#include "docview/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace docview {

DocumentFiles::DocumentFiles(QWidget* owner, DocTemplate& docTemplate) : owner_(owner), docTemplate_(docTemplate)
{
    recentFiles_.load();
}

QString DocumentFiles::Normalised(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

Document* DocumentFiles::load(const QString& path)
{
    const QString file = Normalised(path);
    if (file.isEmpty())
        return nullptr;
    Document* document = docTemplate_.createDocument();
    if (!document)
        return nullptr;
    QString error;
    if (!document->loadFile(file, &error)) {
        delete document;
        ShowMessage(owner_, error.isEmpty() ? QStringLiteral("Unerwartetes Dateiformat.") : error,
                    MessageIcon::Exclamation);
        return nullptr;
    }
    document->setFilePath(file);
    document->setTitle(QFileInfo(file).fileName());
    document->setModifiedFlag(false);
    recentFiles_.add(file);
    return document;
}

bool DocumentFiles::write(Document* document, const QString& path)
{
    QString error;
    if (document->saveFile(path, &error))
        return true;
    ShowMessage(owner_,
                error.isEmpty() ? QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.")
                                      .arg(QDir::toNativeSeparators(path))
                                : error,
                MessageIcon::Exclamation);
    return false;
}

bool DocumentFiles::save(Document* document)
{
    if (!document)
        return false;
    const QString path = document->filePath();
    if (path.isEmpty())
        return saveAs(document);
    if (!write(document, path))
        return false;
    document->setModifiedFlag(false);
    recentFiles_.add(path);
    return true;
}

bool DocumentFiles::saveAs(Document* document)
{
    if (!document)
        return false;
    const QFileInfo file(document->filePath());
    const QString suggestion = document->filePath().isEmpty()
                                   ? document->title() + QLatin1Char('.') + docTemplate_.suffix()
                                   : file.fileName();
    QString path = askFileName(true, suggestion, document->filePath().isEmpty() ? QString() : file.absolutePath());
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty() && !docTemplate_.suffix().isEmpty())
        path += QLatin1Char('.') + docTemplate_.suffix();
    path = Normalised(path);
    if (!write(document, path))
        return false;
    document->setFilePath(path);
    document->setTitle(QFileInfo(path).fileName());
    document->setModifiedFlag(false);
    recentFiles_.add(path);
    return true;
}

bool DocumentFiles::saveModified(Document* document)
{
    if (!document || !document->isModified())
        return true;
    const auto answer = ShowMessage(owner_, QStringLiteral("Änderungen in %1 speichern?").arg(document->title()),
                                    MessageIcon::Question,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return save(document);
    return answer == QMessageBox::No;
}

QString DocumentFiles::askOpenName(const Document* active)
{
    const QString path = active ? active->filePath() : QString();
    return askFileName(false, QString(), path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
}

QString DocumentFiles::askFileName(bool save, const QString& suggestion, const QString& folder)
{
    FileDialogRequest request;
    request.mode = save ? FileDialogRequest::Mode::Save : FileDialogRequest::Mode::Open;
    request.title = save ? QStringLiteral("Speichern unter") : QStringLiteral("Öffnen");
    request.filters = docTemplate_.filters();
    request.defaultSuffix = docTemplate_.suffix();
    request.suggestion = suggestion;
    request.directory = folder;
    return AskFileName(owner_, request);
}

QStringList DocumentFiles::DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace docview
