#include "transferui/TransferApplication.h"

#include "docview/MainFrame.h"
#include "link/TransferTexts.h"

#include <chrono>

namespace transferui {

TransferApplication::TransferApplication(const QString& name, const hl::LinkProfile& profile,
                                         std::map<std::uint32_t, hl::Transaction> jobs, QObject* parent)
    : docview::Application(hl::PortChoice::Organisation(), name, parent), transfers_(name, profile, std::move(jobs))
{
}

TransferApplication::~TransferApplication() = default;

hl::TransferWorker& TransferApplication::worker() { return transfers_.worker(); }

void TransferApplication::storePortChoice(int comPort, const hl::PortTable& ports)
{
    transfers_.storePortChoice(comPort, ports);
}

void TransferApplication::onStarted()
{
    transfers_.loadPortChoice(commandLine().device.toStdString());
    // A lasting note, never a box in the middle of a transfer.
    docview::MainFrame* frame = mainFrame();
    connect(&worker(), &hl::TransferWorker::slowEcho, frame, [frame](qint64 echoMicros) {
        const QString text = hl::SlowEchoText(std::chrono::microseconds(echoMicros));
        frame->showStatusNote(text, text + QLatin1Char('\n') + hl::SlowEchoHowTo());
    });
}

} // namespace transferui
