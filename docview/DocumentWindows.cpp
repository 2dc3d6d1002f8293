#include "docview/DocumentWindows.h"

#include "docview/ChildFrame.h"
#include "docview/Document.h"

#include <algorithm>

namespace docview {

void DocumentWindows::addFrame(ChildFrame* frame, Document* document, std::optional<QString> companion)
{
    entries_.push_back({frame, document, std::move(companion)});
}

const DocumentWindows::Entry* DocumentWindows::find(const QObject* frame) const
{
    // Compared as QObject: a window being destroyed is no longer a ChildFrame.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [frame](const Entry& entry) { return static_cast<QObject*>(entry.frame) == frame; });
    return it == entries_.end() ? nullptr : &*it;
}

Document* DocumentWindows::removeFrame(const QObject* frame)
{
    const Entry* entry = find(frame);
    if (!entry)
        return nullptr;
    Document* document = entry->document;
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    const bool stillShown = std::any_of(entries_.begin(), entries_.end(),
                                        [document](const Entry& e) { return e.document == document; });
    if (stillShown)
        return nullptr;
    documents_.erase(std::remove(documents_.begin(), documents_.end(), document), documents_.end());
    closing_.erase(document);
    return document;
}

QList<ChildFrame*> DocumentWindows::frames(const Document* document, Kind kind) const
{
    QList<ChildFrame*> result;
    for (const Entry& entry : entries_) {
        const bool kindMatches = kind == Kind::Any || entry.companion.has_value() == (kind == Kind::Companion);
        if ((!document || entry.document == document) && kindMatches)
            result.append(entry.frame);
    }
    return result;
}

ChildFrame* DocumentWindows::activeFrame(const QObject* current) const
{
    if (const Entry* entry = current ? find(current) : nullptr)
        return entry->frame;
    return entries_.empty() ? nullptr : entries_.back().frame;
}

void DocumentWindows::updateTitles(const Document* document) const
{
    const QList<ChildFrame*> shown = frames(document, Kind::Own);
    for (int i = 0; i < shown.size(); ++i) {
        QString title = document->title();
        if (shown.size() > 1)
            title += QStringLiteral(":%1").arg(i + 1);
        shown.at(i)->setWindowTitle(title);
    }
    for (const Entry& entry : entries_) {
        if (entry.document == document && entry.companion)
            entry.frame->setWindowTitle(document->title() + QStringLiteral(" - ") + *entry.companion);
    }
}

void DocumentWindows::closeFrames(const Document* document) const
{
    for (ChildFrame* frame : frames(document)) {
        if (find(frame))
            frame->close();
    }
}

} // namespace docview
