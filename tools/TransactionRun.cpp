/*
 * Runs one terminal transaction for a command. Run fills a TransactionContext with the device, the
 * area and callbacks, calls the transaction, and reports a failed final code on err along with the
 * open or line error behind it. The callbacks draw a progress bar when err is a terminal and print
 * warnings for a deviating clock and for slow echoes or answers. Interrupt sets a flag that the
 * job sees through job.abort, and ExitStatus turns the final code into the exit status.
 */
#include "tools/TransactionRun.h"

#include "link/DeviceAddress.h"
#include "link/SerialPorts.h"
#include "link/TransferTexts.h"
#include "readout/core/CollectDeletion.h"
#include "readout/core/DeleteUnchangedData.h"
#include "setup/core/SetupTexts.h"
#include "tools/Output.h"

#include <QFile>

#include <atomic>
#include <optional>

#include <unistd.h>

namespace hlctl::TransactionRun {

using namespace hl;

namespace {

// Set by SIGINT or SIGTERM: the running transaction ends at its next exchange.
std::atomic<bool> g_interrupted{false};

QString failureText(Transaction transaction, int code)
{
    // TR_NOT_EMPTY is worded per transaction: for DeleteUnchangedData it reports that the terminal
    // changed, for any other transaction NotEmptyText.
    if (code == TR_NOT_EMPTY && transaction == hlminid::DeleteUnchangedData)
        return hlminid::CollectDeletion::TerminalChangedText();
    if (code == TR_NOT_EMPTY)
        return hlmini::NotEmptyText();
    const QString text = TransferFailureText(code);
    return text.isEmpty() ? QStringLiteral("Unbekannter Fehler") : text;
}

} // namespace

void Interrupt() { g_interrupted = true; }

bool Interrupted() { return g_interrupted; }

// Both success codes give 0; a failure code is itself the exit status.
int ExitStatus(int final) { return (final == TR_DONE || final == TR_CLOCK_SET) ? 0 : final; }

int Run(Transaction transaction, const LinkProfile& profile, const std::string& device, TransferAreaPtr area,
        std::FILE* err)
{
    const bool showProgress = ::isatty(::fileno(err)) != 0;
    // The final code stays a line error if the transaction never posts one.
    int final = TR_LINE_ERROR;
    TransactionContext job(profile);
    job.device = device;
    job.data = std::move(area);
    job.abort = &g_interrupted;
    job.post = [&](int code, int value) {
        if (code == TR_PROGRESS) {
            if (showProgress) {
                // value is a percentage: 50 gives 20 '#' out of 40, printed as the bar followed by
                // " 50 %".
                const int width = 40 * value / 100;
                std::fprintf(err, "\r[%-40s] %3d %%", std::string(static_cast<std::size_t>(width), '#').c_str(), value);
                std::fflush(err);
            }
            return;
        }
        // Any other post first blanks the bar's line; its 48 characters fit within the 60 spaces.
        if (showProgress)
            std::fprintf(err, "\r%60s\r", "");
        // A deviating clock is only a warning and does not become the final code.
        if (code == TR_CLOCK_DEVIATES)
            PrintLine(err, hlmini::ClockDeviatesText());
        else
            final = code;
    };
    job.slowEcho = [&](std::chrono::steady_clock::duration echo) {
        if (showProgress)
            std::fprintf(err, "\r%60s\r", "");
        const std::optional<DeviceAddress> address = DeviceAddress::Parse(device);
        // The hints differ for a network address and a local port.
        const bool network = address && address->network();
        PrintLine(err, QStringLiteral("hlctl: ") + SlowEchoText(echo, network));
        PrintLine(err, QStringLiteral("hlctl: ") + SlowEchoHowTo(network));
    };
    job.slowAnswer = [&](std::chrono::steady_clock::duration delay) {
        if (showProgress)
            std::fprintf(err, "\r%60s\r", "");
        PrintLine(err, QStringLiteral("hlctl: ") + SlowAnswerText(delay));
        PrintLine(err, QStringLiteral("hlctl: ") + SlowAnswerHowTo());
    };
    transaction(job);
    if (g_interrupted)
        return TR_LINE_ERROR; // no message: the process ends by its signal
    if (final != TR_DONE && final != TR_CLOCK_SET)
        PrintLine(err, failureText(transaction, final));
    if (final != TR_DONE && final != TR_CLOCK_SET && job.setupIncomplete)
        PrintLine(err, IncompleteSetupText());
    const QString deviceName = QFile::decodeName(QByteArray::fromStdString(device));
    if (final == TR_PORT_ERROR && job.openError != OpenError::None)
        PrintLine(err, QStringLiteral("hlctl: %1: %2").arg(deviceName, OpenErrorText(job.openError, device, job.openDetail)));
    // lineError is printed through SystemErrorText, after the failure text.
    if (final == TR_LINE_ERROR && job.lineError != 0)
        PrintLine(err, QStringLiteral("hlctl: %1: %2").arg(deviceName, SystemErrorText(job.lineError)));
    return final;
}

} // namespace hlctl::TransactionRun
