#pragma once
// A document of the document/view layer: what is open in one or more windows. It knows no
// widgets; the programs derive their documents from it and keep loading and saving of
// their file formats in classes of their own.
#include <QObject>
#include <QString>

namespace docview {

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // Fills the content of a new, untitled document. Returns false on failure.
    virtual bool onNewDocument() = 0;
    // Replaces the content from `path`. On failure returns false, leaves the content as it
    // was and sets `error` to the text to show the user.
    virtual bool loadFile(const QString& path, QString* error) = 0;
    // Writes the content to `path` so that a failure leaves any previous file intact.
    // On failure returns false and sets `error`.
    virtual bool saveFile(const QString& path, QString* error) = 0;

    bool isModified() const { return modified_; }
    void setModifiedFlag(bool modified = true);

    // Empty while the document has never been saved or loaded.
    QString filePath() const { return filePath_; }
    void setFilePath(const QString& path);

    // The name shown in window titles and in "Änderungen in %1 speichern?": the untitled
    // name ("HLmini1") or the file's name.
    QString title() const { return title_; }
    void setTitle(const QString& title);

    // Asks every view of the document to redraw itself completely.
    void updateAllViews();

signals:
    void viewsNeedUpdate();
    void titleChanged(const QString& title);

private:
    bool modified_ = false;
    QString filePath_;
    QString title_;
};

} // namespace docview
