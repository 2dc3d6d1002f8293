#pragma once
// The bookkeeping of a main window's documents and their windows: the open documents in the
// order they were opened, one entry per document window naming its document and, for a
// companion window, what it shows, and the documents on their way out.
#include <QList>
#include <QString>

#include <optional>
#include <set>
#include <vector>

class QObject;

namespace docview {

class ChildFrame;
class Document;

class DocumentWindows {
public:
    struct Entry {
        ChildFrame* frame = nullptr;
        Document* document = nullptr;
        // The companion's name ("Auswertung"); none for a window of the document's own kind.
        std::optional<QString> companion;
    };
    enum class Kind { Any, Own, Companion };

    const std::vector<Document*>& documents() const { return documents_; }
    void addDocument(Document* document) { documents_.push_back(document); }

    // A new window, after those there are.
    void addFrame(ChildFrame* frame, Document* document, std::optional<QString> companion = std::nullopt);
    // The entry of `frame`, or null when it is not (or no longer) known. `frame` may be a
    // window being destroyed: it is only compared.
    const Entry* find(const QObject* frame) const;
    // Forgets `frame`. Returns its document when that has no window left: the document is
    // forgotten too and is the caller's to delete. Null otherwise, also for an unknown frame.
    Document* removeFrame(const QObject* frame);
    bool hasFrames() const { return !entries_.empty(); }
    // The windows of `document` (of all documents when null) of that kind, oldest first.
    QList<ChildFrame*> frames(const Document* document, Kind kind = Kind::Any) const;

    // The window that is active: `current` when it is a known one, else the newest (before the
    // main window has been shown Qt names no current window); null when there is none.
    ChildFrame* activeFrame(const QObject* current) const;
    // Windows of the document's own kind are titled by the document, numbered among
    // themselves when there are several ("woche.hld:2"); a companion "<document> - <name>".
    void updateTitles(const Document* document) const;
    // Closes the document's windows. A window's closing may close others of the list (the
    // companions of a document's last window): those are no longer known and are left alone.
    void closeFrames(const Document* document) const;

    // A document that is closing: its last own window closes without asking to save.
    void markClosing(const Document* document) { closing_.insert(document); }
    bool isClosing(const Document* document) const { return closing_.count(document) != 0; }

private:
    std::vector<Document*> documents_;
    std::vector<Entry> entries_;
    std::set<const Document*> closing_;
};

} // namespace docview
