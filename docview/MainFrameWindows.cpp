#include "docview/MainFrame.h"

// The main frame's bookkeeping of document windows: adding, finding and closing them.
#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "docview/CommandRouter.h"
#include "docview/DocTemplate.h"
#include "docview/Document.h"
#include "docview/DocumentFiles.h"
#include "docview/FrameBars.h"
#include "docview/View.h"
#include "docview/WindowArrangement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPointer>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>

namespace docview {

ChildFrame* MainFrame::newWindow(Document* document)
{
    if (!document)
        return nullptr;
    return addFrame(document);
}

ChildFrame* MainFrame::activeFrame() const { return windows_.activeFrame(mdiArea_->currentSubWindow()); }

QList<Document*> MainFrame::documents() const { return {windows_.documents().begin(), windows_.documents().end()}; }

QList<ChildFrame*> MainFrame::frames(const Document* document) const { return windows_.frames(document); }

Document* MainFrame::activeDocument() const
{
    ChildFrame* frame = activeFrame();
    return frame ? frame->document() : nullptr;
}

View* MainFrame::activeView() const
{
    ChildFrame* frame = activeFrame();
    return frame ? frame->view() : nullptr;
}

void MainFrame::adoptDocument(Document* document)
{
    document->setParent(this);
    windows_.addDocument(document);
    connect(document, &Document::titleChanged, this, [this, document] {
        windows_.updateTitles(document);
        updateWindowTitle();
    });
}

ChildFrame* MainFrame::addFrame(Document* document) { return addFrame(document, docTemplate_.createView(document)); }

ChildFrame* MainFrame::addDocumentWindow(Document* document, View* view)
{
    adoptDocument(document);
    return addFrame(document, view);
}

ChildFrame* MainFrame::addCompanion(Document* document, View* view, const QString& name)
{
    ChildFrame* beside = activeFrame() && activeFrame()->document() == document ? activeFrame() : nullptr;
    if (const QList<ChildFrame*> own = ownFrames(document); !beside && !own.isEmpty())
        beside = own.last();
    ChildFrame* frame = addFrame(document, view, name);
    placeBeside(frame, beside);
    return frame;
}

QList<ChildFrame*> MainFrame::companions(const Document* document) const
{
    return windows_.frames(document, DocumentWindows::Kind::Companion);
}

QList<ChildFrame*> MainFrame::ownFrames(const Document* document) const
{
    return windows_.frames(document, DocumentWindows::Kind::Own);
}

void MainFrame::placeBeside(ChildFrame* frame, ChildFrame* beside)
{
    if (isVisible() && beside)
        WindowArrangement::PlaceBeside(frame, beside, mdiArea_->viewport()->rect());
}

ChildFrame* MainFrame::addFrame(Document* document, View* view, std::optional<QString> companion)
{
    ChildFrame* frame = docTemplate_.createFrame();
    frame->setView(view);
    if (!definition_.icon.isNull())
        frame->setWindowIcon(definition_.icon);
    frame->setCloseGuard([this](ChildFrame* f) { return mayCloseFrame(f); });
    windows_.addFrame(frame, document, std::move(companion));
    connect(frame, &QObject::destroyed, this, [this](QObject* f) { forgetFrame(f); });
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this] { updateWindowTitle(); });
    mdiArea_->addSubWindow(frame);
    frame->resize(frame->sizeHint());
    frame->show();
    fitFrame(frame);
    mdiArea_->setActiveSubWindow(frame);
    view->setFocus();
    windows_.updateTitles(document);
    updateWindowTitle();
    bars_->showMenuBar(true);
    updateCommandStates();
    return frame;
}

bool MainFrame::mayCloseFrame(ChildFrame* frame)
{
    const DocumentWindows::Entry* entry = windows_.find(frame);
    if (!entry)
        return true;
    Document* document = entry->document;
    if (!entry->companion && ownFrames(document).size() == 1) {
        if (!windows_.isClosing(document) && !saveModified(document))
            return false;
        // The document goes with its last window of its own kind, and so do its companions.
        windows_.markClosing(document);
        for (ChildFrame* companion : companions(document))
            companion->close();
    }
    // Accepted: the window goes now, so it leaves the lists at once, not when deleted.
    forgetFrame(frame);
    return true;
}

void MainFrame::forgetFrame(QObject* frame)
{
    const DocumentWindows::Entry* entry = windows_.find(frame);
    if (!entry)
        return;
    Document* document = entry->document;
    if (Document* gone = windows_.removeFrame(frame))
        gone->deleteLater();
    else
        windows_.updateTitles(document);
    if (shutDown_)
        return;
    updateWindowTitle();
    bars_->showMenuBar(windows_.hasFrames());
    updateCommandStates();
}

} // namespace docview
