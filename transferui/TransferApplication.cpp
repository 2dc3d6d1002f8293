#include "transferui/TransferApplication.h"

#include "docview/MainFrame.h"
#include "link/DeviceAddress.h"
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
    // A network path gets its own advice: the round trip, not an adapter's timer.
    connect(&worker(), &hl::TransferWorker::slowEcho, frame, [this, frame](qint64 echoMicros) {
        const auto address = hl::DeviceAddress::Parse(worker().ports().device(worker().comPort()));
        const bool network = address && address->network();
        const QString text = hl::SlowEchoText(std::chrono::microseconds(echoMicros), network);
        frame->showStatusNote(text, text + QLatin1Char('\n') + hl::SlowEchoHowTo(network));
    });
    // Only a network line's answers are judged: the server holds them back.
    connect(&worker(), &hl::TransferWorker::slowAnswer, frame, [frame](qint64 delayMicros) {
        const QString text = hl::SlowAnswerText(std::chrono::microseconds(delayMicros));
        frame->showStatusNote(text, text + QLatin1Char('\n') + hl::SlowAnswerHowTo());
    });
}

} // namespace transferui
