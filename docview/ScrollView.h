#pragma once
// A view whose content is an area of fixed size that scrolls in the window: the scroll bars,
// the keys that move in it, and a click located in the content.
#include "docview/View.h"

#include <QSize>

class QAbstractScrollArea;
class QScrollBar;

namespace docview {

class ScrollView : public View {
    Q_OBJECT
public:
    explicit ScrollView(Document* document, QWidget* parent = nullptr);
    ~ScrollView() override;

    // The area that the scroll bars cover, in screen pixels. Setting the size it has, or
    // setting any while the view draws onto paper or PDF, changes nothing and repaints
    // nothing, so a view may set its size from within draw().
    QSize scrollSize() const { return scrollSize_; }
    void setScrollSize(const QSize& size);

    // Big enough to show the whole scroll size, up to a handy window size.
    QSize sizeHint() const override;

    // The scrolling area's parts: where the content is drawn, its bars, its frame.
    QWidget* viewport() const;
    QScrollBar* horizontalScrollBar() const;
    QScrollBar* verticalScrollBar() const;
    int frameWidth() const;

protected:
    // A left click anywhere in the view, in content coordinates.
    virtual void onLeftButtonDown(const QPoint& position);

    // Besides the scroll area's arrow and page keys: Home and Ctrl+Home go to the top of the
    // content, End and Ctrl+End to its bottom, both at its left edge.
    void keyPressEvent(QKeyEvent* event) override;
    // The content is drawn in the scroll area's viewport, not on the view behind it.
    void paintEvent(QPaintEvent*) override {}

private:
    class Area;
    // Home/End as above; false for any other key, which is left to the scroll area.
    bool moveToEnd(QKeyEvent* event);
    void paintContent(QPaintEvent* event);
    void clickContent(const QPoint& position);
    void updateScrollBars();

    Area* area_ = nullptr;
    QSize scrollSize_{0, 0};
};

} // namespace docview
