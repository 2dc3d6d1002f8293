/*
 * Constructs the readout's document window by passing the parent straight to docview::ChildFrame,
 * adding nothing.
 */
#include "readout/ui/CChildFrame.h"

namespace hlminid {

CChildFrame::CChildFrame(QWidget* parent) : docview::ChildFrame(parent) {}

CChildFrame::~CChildFrame() = default;

} // namespace hlminid
