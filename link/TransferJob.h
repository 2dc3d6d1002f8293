#pragma once
// The contract between a requester (a transfer dialog, the setup view, hlctl) and the
// transactions that run on the transfer worker: job codes, result codes, transfer areas.
#include "link/LinkProfile.h"
#include "link/OpenError.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hl {

class SerialLine;

// Job codes. 20 means "read the setup" in the setup program and "read the data" in the
// readout program; which transaction runs is the program's job table's business.
enum JobCode : std::uint32_t {
    JOB_NONE = 0,
    JOB_READ_SETUP = 20,
    JOB_READ_DATA = 20,
    JOB_WRITE_SETUP = 21,
    JOB_CANCEL = 22,
    JOB_DELETE_DATA = 23,
    JOB_READ_CLOCK = 24,
    JOB_SET_CLOCK = 25,
};

// Codes a transaction reports with. Every transaction reports exactly one final code,
// as its last report, after any number of TR_PROGRESS and at most one TR_CLOCK_DEVIATES.
enum TransferCode : int {
    TR_DONE = 4,
    TR_CLOSE = 5, // never reported by a transaction; a requester closes without a message
    TR_LINE_ERROR = 6,
    TR_PROGRESS = 7, // value: percent 0..100
    TR_PORT_ERROR = 8,
    TR_CHECK_ERROR = 9,
    TR_CLOCK_SET = 10,
    TR_CLOCK_DEVIATES = 11, // a warning; the transaction goes on
    TR_NOT_EMPTY = 12,
};

// Whether a code ends its transaction.
constexpr bool IsFinalCode(int code)
{
    return code == TR_DONE || code == TR_LINE_ERROR || code == TR_PORT_ERROR ||
           code == TR_CHECK_ERROR || code == TR_CLOCK_SET || code == TR_NOT_EMPTY;
}

// A requester's transfer area. It is owned jointly by the requester and the running job,
// so a requester that goes away early never leaves the worker writing into freed memory.
// The requester does not touch it between handing it over and the job's final code.
using TransferArea = std::vector<std::uint8_t>;
using TransferAreaPtr = std::shared_ptr<TransferArea>;

// Receives a transaction's reports, on the thread that runs the transaction.
using TransferPost = std::function<void(int code, int value)>;

// Everything one transaction needs. A transaction opens `device` itself and closes it
// before it returns; it reports only through `post`.
struct TransactionContext {
    explicit TransactionContext(const LinkProfile& profile) : profile(profile) {}

    std::string device;
    LinkProfile profile;
    TransferAreaPtr data;
    TransferPost post;
    // Set from outside to end the transaction at its next exchange (the port is then
    // closed and TR_LINE_ERROR reported). May be null.
    const std::atomic<bool>* abort = nullptr;
    // The PC's clock, replaceable so that clock comparisons are testable.
    std::function<std::time_t()> now;
    // Called, on the thread that runs the transaction, when the first echoes show that the
    // line holds bytes back (a USB-serial adapter's latency timer), with their typical
    // round trip (EchoMonitor::typical). At most once per transaction; may be empty.
    std::function<void(std::chrono::steady_clock::duration echo)> slowEcho;
    // The same for a network line's answers held back while echoes come quickly (a network
    // serial server with Nagle's algorithm on), with their typical delay beyond their byte
    // times (EchoMonitor::typicalAnswer).
    std::function<void(std::chrono::steady_clock::duration delay)> slowAnswer;
    // Opens the line in place of the serial port at `device`, so that a scripted line can
    // answer every exchange; null (the normal case) opens the port. Returning null counts
    // as a port that cannot be opened.
    std::function<std::unique_ptr<SerialLine>()> openLine;
    // Set by the transaction when it reports TR_PORT_ERROR: why the port could not be opened,
    // and the reason's own words where it has some (a server's message, the settings it did
    // not confirm), else empty.
    OpenError openError = OpenError::None;
    std::string openDetail;
    // Set by the transaction when it reports TR_LINE_ERROR: the system's error number behind
    // it (SerialLine::systemError), 0 when the failure had none (a silent terminal).
    int lineError = 0;
    // Set by a setup write from its first written byte until the terminal has accepted the
    // end: a failure meanwhile leaves the terminal with part of the new setup.
    bool setupIncomplete = false;

    void report(int code, int value = 0) const
    {
        if (post)
            post(code, value);
    }
    std::time_t currentTime() const { return now ? now() : std::time(nullptr); }
    // Whether the transfer area exists and holds at least `size` bytes; a transaction given
    // less reports TR_LINE_ERROR instead of writing past it.
    bool areaHolds(std::size_t size) const { return data && data->size() >= size; }
};

using Transaction = void (*)(TransactionContext&);

} // namespace hl
