#pragma once
// How a program's documents are made, named and filed: the factories of the document, its
// view and its window, the base name of untitled documents and the file dialog's filter.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace docview {

class ChildFrame;
class Document;
class View;

class DocTemplate {
public:
    using DocumentFactory = std::function<Document*()>;
    using ViewFactory = std::function<View*(Document*)>;
    using FrameFactory = std::function<ChildFrame*()>;

    // `baseName` names untitled documents ("HLmini" gives "HLmini1", "HLmini2", ...);
    // `filter` is the file dialogs' filter of the program's type ("Dateityp HLmini (*.hlm)");
    // `suffix` is the extension added to a name typed without one ("hlm").
    DocTemplate(const QString& baseName, const QString& filter, const QString& suffix,
                DocumentFactory createDocument, ViewFactory createView, FrameFactory createFrame = {});

    QString baseName() const { return baseName_; }
    QString suffix() const { return suffix_; }
    // The program's filter, then "Alle Dateien (*.*)".
    QStringList filters() const;

    Document* createDocument() const { return createDocument_(); }
    View* createView(Document* document) const { return createView_(document); }
    ChildFrame* createFrame() const;

    // The next untitled name. The count only grows, so a name is never given twice in a run.
    QString nextUntitledName();

private:
    QString baseName_;
    QString filter_;
    QString suffix_;
    DocumentFactory createDocument_;
    ViewFactory createView_;
    FrameFactory createFrame_;
    int untitledCount_ = 0;
};

} // namespace docview
