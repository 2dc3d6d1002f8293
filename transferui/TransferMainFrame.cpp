/*
 * Stops the transfer worker this window only references, and does not own, when the base frame
 * calls shutDown.
 */
#include "transferui/TransferMainFrame.h"

namespace transferui {

TransferMainFrame::TransferMainFrame(const docview::FrameDefinition& definition, docview::DocTemplate& docTemplate,
                                     hl::TransferWorker& worker, QWidget* parent)
    : docview::MainFrame(definition, docTemplate, parent), worker_(worker)
{
}

TransferMainFrame::~TransferMainFrame() = default;

// Stops the worker but does not wait for it here.
void TransferMainFrame::shutDown() { worker_.stop(); }

} // namespace transferui
