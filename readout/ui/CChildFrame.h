#pragma once
// The readout program's document window: the standard document window, nothing added.
#include "docview/ChildFrame.h"

namespace hlminid {

class CChildFrame : public docview::ChildFrame {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;
};

} // namespace hlminid
