#include "docview/ScrollView.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace docview {

// The scroll area that fills the view: it hands its viewport's painting, clicks and keys
// to the view, which knows the content.
class ScrollView::Area : public QAbstractScrollArea {
public:
    explicit Area(ScrollView* owner) : QAbstractScrollArea(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override { owner_->paintContent(event); }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        owner_->updateScrollBars();
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            owner_->clickContent(event->position().toPoint());
            event->accept();
            return;
        }
        QAbstractScrollArea::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!owner_->moveToEnd(event))
            QAbstractScrollArea::keyPressEvent(event);
    }

private:
    ScrollView* owner_;
};

ScrollView::ScrollView(Document* document, QWidget* parent) : View(document, parent), area_(new Area(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    setFocusProxy(area_);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    if (document)
        connect(document, &Document::viewsNeedUpdate, viewport(), qOverload<>(&QWidget::update));
}

ScrollView::~ScrollView() = default;

QWidget* ScrollView::viewport() const { return area_->viewport(); }
QScrollBar* ScrollView::horizontalScrollBar() const { return area_->horizontalScrollBar(); }
QScrollBar* ScrollView::verticalScrollBar() const { return area_->verticalScrollBar(); }
int ScrollView::frameWidth() const { return area_->frameWidth(); }

void ScrollView::setScrollSize(const QSize& size)
{
    // A view may set its size from the metrics of each drawing: the same size again must
    // not ask for another paint, and a drawing for paper is measured in the printer's dots.
    if (size == scrollSize_ || printing())
        return;
    scrollSize_ = size;
    updateScrollBars();
    viewport()->update();
}

QSize ScrollView::sizeHint() const
{
    // A long content opens in a window of a handy size, with a scroll bar to move in it.
    const QSize content = scrollSize_.expandedTo(QSize(100, 50));
    QSize shown = content.boundedTo(QSize(760, 420));
    if (shown.height() < content.height())
        shown.rwidth() += verticalScrollBar()->sizeHint().width();
    const int frame = 2 * frameWidth();
    return shown + QSize(frame, frame);
}

void ScrollView::onLeftButtonDown(const QPoint&) {}

void ScrollView::paintContent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // A long content draws only what the window exposes.
    painter.setClipRegion(event->region());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    draw(painter);
}

void ScrollView::clickContent(const QPoint& position)
{
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    onLeftButtonDown(position + offset);
}

void ScrollView::keyPressEvent(QKeyEvent* event)
{
    // Keys sent to the view itself rather than to the area that has its focus.
    if (!moveToEnd(event))
        View::keyPressEvent(event);
}

bool ScrollView::moveToEnd(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool home = event->key() == Qt::Key_Home, end = event->key() == Qt::Key_End;
    if (!(home || end) || (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier))
        return false;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setValue(home ? vertical->minimum() : vertical->maximum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    event->accept();
    return true;
}

void ScrollView::updateScrollBars()
{
    const QSize visible = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, scrollSize_.width() - visible.width()));
    horizontalScrollBar()->setPageStep(visible.width());
    horizontalScrollBar()->setSingleStep(qMax(1, visible.width() / 10));
    verticalScrollBar()->setRange(0, qMax(0, scrollSize_.height() - visible.height()));
    verticalScrollBar()->setPageStep(visible.height());
    verticalScrollBar()->setSingleStep(qMax(1, visible.height() / 10));
}

} // namespace docview
