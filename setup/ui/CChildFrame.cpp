/*
 * Builds the document window; it adds nothing to docview::ChildFrame.
 */
#include "setup/ui/CChildFrame.h"

namespace hlmini {

CChildFrame::CChildFrame(QWidget* parent) : docview::ChildFrame(parent) {}

CChildFrame::~CChildFrame() = default;

} // namespace hlmini
