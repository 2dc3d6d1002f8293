#include "docview/Document.h"

namespace docview {

Document::Document(QObject* parent) : QObject(parent) {}
Document::~Document() = default;

void Document::setModifiedFlag(bool modified) { modified_ = modified; }

void Document::setFilePath(const QString& path) { filePath_ = path; }

void Document::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit titleChanged(title);
}

void Document::updateAllViews() { emit viewsNeedUpdate(); }

} // namespace docview
