#pragma once
// A document window inside the main window: it holds one view and nothing else. Whether it
// may close (the last window of a modified document asks first) is decided by the main
// window through the close guard.
#include <QMdiSubWindow>

#include <functional>

namespace docview {

class Document;
class View;

class ChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ChildFrame(QWidget* parent = nullptr);
    ~ChildFrame() override;

    // Takes ownership of the view.
    void setView(View* view);
    View* view() const { return view_; }
    Document* document() const;

    // Asked before the window closes; returning false keeps it open.
    void setCloseGuard(std::function<bool(ChildFrame*)> guard) { closeGuard_ = std::move(guard); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    View* view_ = nullptr;
    std::function<bool(ChildFrame*)> closeGuard_;
};

} // namespace docview
