#include "docview/DocTemplate.h"

#include "docview/ChildFrame.h"

namespace docview {

DocTemplate::DocTemplate(const QString& baseName, const QString& filter, const QString& suffix,
                         DocumentFactory createDocument, ViewFactory createView, FrameFactory createFrame)
    : baseName_(baseName), filter_(filter), suffix_(suffix), createDocument_(std::move(createDocument)),
      createView_(std::move(createView)), createFrame_(std::move(createFrame))
{
}

QStringList DocTemplate::filters() const { return {filter_, QStringLiteral("Alle Dateien (*.*)")}; }

ChildFrame* DocTemplate::createFrame() const { return createFrame_ ? createFrame_() : new ChildFrame; }

QString DocTemplate::nextUntitledName() { return baseName_ + QString::number(++untitledCount_); }

} // namespace docview
