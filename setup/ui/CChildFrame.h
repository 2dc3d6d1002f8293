#pragma once
// The setup program's document window: the standard document window, nothing added.
#include "docview/ChildFrame.h"

namespace hlmini {

class CChildFrame : public docview::ChildFrame {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;
};

} // namespace hlmini
