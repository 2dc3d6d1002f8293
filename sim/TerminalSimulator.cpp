/*
 * Turns each byte from the PC into the terminal's echo and answer, while keeping the simulated
 * memory, the running clock and a log of frames. receiveReply() gathers bytes in pending_ until a
 * frame is complete. answerFrame() then carries the frame out on memory_ and the clock and appends
 * the sum, and the faults shape the reply at each stage. Every public member takes mutex_;
 * answerFrame(), recordKeyPress(), trace() and the Locked helpers expect the caller to hold it
 * already. The clock is a calendar base plus the time elapsed since it was set, read through the
 * replaceable now_.
 */
#include "sim/TerminalSimulator.h"

#include "protocol/Protocol.h"
#include "terminal/RecordLayout.h"

#include <algorithm>

namespace hlsim {

using Clock = std::chrono::steady_clock;
namespace records = terminal::records;

namespace {
constexpr std::uint8_t kStatusOk = 0x00;
constexpr std::uint8_t kStatusRefused = 0x01;

// Both bounds are inclusive, so kMemoryLast itself is still memory.
bool inMemory(unsigned address) { return address >= hl::kMemoryStart && address <= hl::kMemoryLast; }

// Appends the sum of everything before it, off by one when the badSum fault is on.
void appendSum(std::vector<std::uint8_t>* answer, bool badSum)
{
    // The sum is kept in one byte and so wraps modulo 256; with badSum, a sum of 0xFF becomes
    // 0x00.
    std::uint8_t sum = hl::ByteSum(answer->data(), answer->size());
    if (badSum)
        ++sum;
    answer->push_back(sum);
}
} // namespace

TerminalSimulator::TerminalSimulator(Config config)
    : memory_(config.memory),
      versionMajor_(config.versionMajor),
      versionMinor_(config.versionMinor),
      faults_(std::move(config.faults)),
      now_(config.now ? std::move(config.now) : [] { return Clock::now(); })
{
    // Four byte times at ten bits per byte are added, so the pause allowed grows with the byte
    // time: at 9600 baud, 4 × 10,000,000 / 9600 gives 4166 µs more. A time-out of zero or less
    // leaves partial frames never dropped.
    frameTimeout_ = std::chrono::milliseconds(config.frameTimeoutMs);
    if (config.frameTimeoutMs > 0 && config.baud > 0)
        frameTimeout_ += std::chrono::microseconds(4 * 10'000'000LL / config.baud);
    // This runs in the body, after now_ is set, because setClockLocked() reads now_; no lock is
    // taken while the object is still being built. Without a configured clock, the terminal starts
    // at the host's current time.
    setClockLocked(config.clock ? *config.clock : hl::TimeToTerminalTime(std::time(nullptr)));
    if (!config.traceFile.empty()) {
        traceWanted_ = true;
        // Appended, so that a trace to /dev/stderr or to a shared log never cuts it short.
        trace_ = std::fopen(config.traceFile.c_str(), "a");
    }
}

TerminalSimulator::~TerminalSimulator()
{
    if (trace_)
        std::fclose(trace_);
}

std::vector<std::uint8_t> TerminalSimulator::receive(std::uint8_t byte)
{
    Reply reply = receiveReply(byte);
    std::vector<std::uint8_t> out = std::move(reply.echo);
    out.insert(out.end(), reply.answer.begin(), reply.answer.end());
    return out;
}

TerminalSimulator::Reply TerminalSimulator::receiveReply(std::uint8_t byte)
{
    std::lock_guard lock(mutex_);
    Reply reply;
    ++bytesReceived_;
    // A partial frame older than the time-out is dropped before this byte is looked at, so the
    // byte starts a fresh frame (a wake-up, say) instead of completing a stale one.
    const Clock::time_point now = now_();
    if (!pending_.empty() && frameTimeout_ > Clock::duration::zero() && now - lastByte_ > frameTimeout_)
        pending_.clear();
    lastByte_ = now;

    auto echo = [&] {
        if (!faults_.noEcho)
            reply.echo.push_back(faults_.wrongEcho ? static_cast<std::uint8_t>(byte ^ 0xFF) : byte);
    };

    bool isWake = false;
    // The wake-up code counts as such only outside a frame; inside one it is an ordinary frame
    // byte. The wake-up itself is never echoed.
    if (pending_.empty() && byte == hl::CMD_WAKE_UP) {
        isWake = true;
        frames_.push_back({byte});
        trace('>', {byte});
        reply.answer = wakeAnswer();
    } else if (pending_.empty() && hl::CommandFrameLength(byte) == 0) {
        frames_.push_back({byte});
        trace('>', {byte}, "unknown command, echoed only");
        echo();
    } else {
        pending_.push_back(byte);
        echo();
        // The frame is logged before answerFrame() checks it, so frames() includes garbled frames
        // as well.
        if (static_cast<int>(pending_.size()) == hl::CommandFrameLength(pending_[0])) {
            frames_.push_back(pending_);
            answerFrame(&reply);
            pending_.clear();
        }
    }

    // The wake-up answer is exempt from answerLimit; its length comes from wakeLength instead.
    if (!isWake && faults_.answerLimit >= 0 && reply.answer.size() > static_cast<std::size_t>(faults_.answerLimit))
        reply.answer.resize(static_cast<std::size_t>(faults_.answerLimit));
    // bytesReceived_ already counts this byte: with silentAfter 10, the first ten bytes are
    // handled normally, and from the eleventh on nothing at all is sent back.
    if (faults_.silentAfter >= 0 && bytesReceived_ > static_cast<std::size_t>(faults_.silentAfter)) {
        reply.echo.clear();
        reply.answer.clear();
    }
    // The trace is written after the faults are applied, so it shows what is actually sent.
    if (!reply.answer.empty())
        trace('<', reply.answer);
    return reply;
}

std::vector<std::uint8_t> TerminalSimulator::wakeAnswer() const
{
    // An override replaces the whole wake-up answer, and wakeLength then has no effect.
    if (auto it = faults_.answerOverride.find(hl::CMD_WAKE_UP); it != faults_.answerOverride.end())
        return it->second;
    // Bytes 0 and 3 mean nothing to the PC; a fault length truncates or pads with zeros.
    std::vector<std::uint8_t> answer{0x00, versionMajor_, versionMinor_, 0x00};
    // For example, wakeLength 2 gives [00, major], 6 gives [00, major, minor, 00, 00, 00], and a
    // negative value gives an empty answer.
    answer.resize(static_cast<std::size_t>(std::max(faults_.wakeLength, 0)), 0x00);
    return answer;
}

// Carries out the complete frame in pending_ and puts its answer into the reply.
void TerminalSimulator::answerFrame(Reply* reply)
{
    const std::vector<std::uint8_t>& f = pending_;
    const std::uint8_t code = f[0];
    // With a wrong check byte the answer stays empty; receiveReply() has already given the echo.
    if (f[3] != hl::CheckByte(f[0], f[1], f[2])) {
        trace('>', f, "check byte wrong, ignored");
        return;
    }
    trace('>', f);

    // The address is high byte first: f[1] 0x60 and f[2] 0x10 give 0x6010.
    const unsigned address = (static_cast<unsigned>(f[1]) << 8) | f[2];
    std::vector<std::uint8_t>& answer = reply->answer;
    std::uint8_t status = kStatusOk;
    switch (code) {
    case hl::CMD_READ_BLOCK: {
        // The block from hi·256 + lo on; a block that does not lie wholly inside the memory
        // is refused, with the bytes that exist and zeros for the rest.
        for (unsigned a = address; a < address + hl::kBlockSize; ++a)
            answer.push_back(inMemory(a) ? memory_[a - hl::kMemoryStart] : 0x00);
        if (!inMemory(address) || !inMemory(address + hl::kBlockSize - 1))
            status = kStatusRefused;
        // The statusBlock fault compares only the high address byte, so it refuses every block
        // that starts in that 256-byte page.
        if (faults_.statusBlock == f[1])
            status = kStatusRefused;
        answer.push_back(status);
        break;
    }
    case hl::CMD_READ_CLOCK: {
        const auto bytes = hl::TerminalTimeBytes(clockLocked());
        answer.insert(answer.end(), bytes.begin(), bytes.end());
        // The key press is recorded after the clock bytes are copied, so only later reads see the
        // changed memory.
        if (faults_.recordAfterClockRead)
            recordKeyPress();
        break;
    }
    case hl::CMD_WRITE_BYTE:
        if (inMemory(address))
            memory_[address - hl::kMemoryStart] = f[4];
        else
            status = kStatusRefused;
        answer.push_back(status);
        break;
    case hl::CMD_CLEAR_32:
        // All or nothing: a range that leaves the memory clears nothing.
        if (inMemory(address) && inMemory(address + 31)) {
            for (unsigned a = address; a < address + 32; ++a)
                memory_[a - hl::kMemoryStart] = 0x00;
        } else {
            status = kStatusRefused;
        }
        answer.push_back(status);
        break;
    case hl::CMD_SET_CLOCK:
        // The new time is taken low byte first from f[1], f[2], f[4] and f[5]; f[3], the check
        // byte, is skipped.
        setClockLocked(static_cast<hl::TerminalTime>(f[1]) | static_cast<hl::TerminalTime>(f[2]) << 8 |
                       static_cast<hl::TerminalTime>(f[4]) << 16 | static_cast<hl::TerminalTime>(f[5]) << 24);
        answer.push_back(status);
        break;
    case hl::CMD_END_DELETE:
        // The record memory is empty again: the end pointer goes back to its start.
        memory_[hl::kEndPointerOffset] = hl::kRecordStart & 0xFF;
        memory_[hl::kEndPointerOffset + 1] = hl::kRecordStart >> 8;
        answer.push_back(status);
        break;
    case hl::CMD_END:
    default:
        answer.push_back(status);
        break;
    }
    // The sum covers everything answered before it: the data and the status byte.
    appendSum(&answer, faults_.badSum);

    // The override replaces data, status and sum alike, but the command has already taken effect
    // on memory and clock.
    if (auto it = faults_.answerOverride.find(code); it != faults_.answerOverride.end())
        answer = it->second;
}

void TerminalSimulator::recordKeyPress()
{
    // The end pointer is stored low byte first and holds an absolute address, not an offset into
    // memory_.
    const unsigned end = memory_[hl::kEndPointerOffset] | memory_[hl::kEndPointerOffset + 1] << 8;
    const hl::TerminalTime now = clockLocked();
    if (memory_[records::kFlags] & records::kEventRecordingFlag) {
        // A date entry for the half-day, then the press; only while both fit.
        if (end < hl::kRecordStart || end + 2 * records::kEntrySize > hl::kMemoryStart + records::kLogEnd)
            return;
        std::size_t at = end - hl::kMemoryStart;
        // The day number is the high 16 bits of the terminal time and the second the low 16; each
        // entry is written as type, value low byte, value high byte.
        const std::uint16_t day = static_cast<std::uint16_t>(now >> 16), second = static_cast<std::uint16_t>(now);
        for (const auto& [type, value] : {std::pair{records::kDateEntry, day}, std::pair{std::uint8_t{1}, second}}) {
            memory_[at] = type;
            memory_[at + 1] = static_cast<std::uint8_t>(value);
            memory_[at + 2] = static_cast<std::uint8_t>(value >> 8);
            at += records::kEntrySize;
        }
        // The end pointer advances past both entries, by 2 × kEntrySize.
        const unsigned next = static_cast<unsigned>(at) + hl::kMemoryStart;
        memory_[hl::kEndPointerOffset] = static_cast<std::uint8_t>(next);
        memory_[hl::kEndPointerOffset + 1] = static_cast<std::uint8_t>(next >> 8);
        return;
    }
    // F1's 24-bit total in the record the end pointer addresses.
    if (end < hl::kRecordStart || end + records::kDayRecordSize > hl::kMemoryStart + memory_.size())
        return;
    const std::size_t at = end - hl::kMemoryStart + records::kDayTotals;
    // 60 is added to the 24-bit total, which is stored low byte first; since only three bytes are
    // written back, a total past 0xFFFFFF wraps.
    const std::uint32_t total = (memory_[at] | memory_[at + 1] << 8 | memory_[at + 2] << 16) + 60;
    for (int i = 0; i < 3; ++i)
        memory_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(total >> (8 * i));
}

Memory TerminalSimulator::memory() const
{
    std::lock_guard lock(mutex_);
    return memory_;
}

void TerminalSimulator::setMemory(const Memory& memory)
{
    std::lock_guard lock(mutex_);
    memory_ = memory;
}

std::uint8_t TerminalSimulator::peek(std::uint16_t address) const
{
    std::lock_guard lock(mutex_);
    return inMemory(address) ? memory_[address - hl::kMemoryStart] : 0x00;
}

void TerminalSimulator::poke(std::uint16_t address, std::uint8_t value)
{
    std::lock_guard lock(mutex_);
    if (inMemory(address))
        memory_[address - hl::kMemoryStart] = value;
}

hl::TerminalTime TerminalSimulator::clock() const
{
    std::lock_guard lock(mutex_);
    return clockLocked();
}

void TerminalSimulator::setClock(hl::TerminalTime value)
{
    std::lock_guard lock(mutex_);
    setClockLocked(value);
}

hl::TerminalTime TerminalSimulator::clockLocked() const
{
    // duration_cast truncates, so only whole seconds count: 1.9 s after a setting reads as 1 s
    // later.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now_() - clockStart_);
    return hl::TimeToTerminalTime(clockBase_ + static_cast<std::time_t>(elapsed.count()));
}

void TerminalSimulator::setClockLocked(hl::TerminalTime value)
{
    // Kept as a calendar time so that the running clock crosses half-days, days and
    // daylight-saving changes as the calendar does.
    clockBase_ = hl::TerminalTimeToTime(value);
    clockStart_ = now_();
}

Faults TerminalSimulator::faults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

void TerminalSimulator::setFaults(const Faults& faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

std::vector<std::vector<std::uint8_t>> TerminalSimulator::frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

std::size_t TerminalSimulator::bytesReceived() const
{
    std::lock_guard lock(mutex_);
    return bytesReceived_;
}

void TerminalSimulator::clearLog()
{
    std::lock_guard lock(mutex_);
    frames_.clear();
    bytesReceived_ = 0;
}

bool TerminalSimulator::tracing() const
{
    std::lock_guard lock(mutex_);
    // This is also true when no trace was asked for; it is false only when the file could not be
    // opened.
    return !traceWanted_ || trace_ != nullptr;
}

void TerminalSimulator::trace(char direction, const std::vector<std::uint8_t>& bytes, const char* note)
{
    if (!trace_)
        return;
    // Each line holds the direction, the bytes in two-digit hex and an optional note; '<' with
    // {0x00, 0x01} gives "< 00 01". Every line is flushed at once, so the file stays current while
    // serving.
    std::fputc(direction, trace_);
    for (std::uint8_t b : bytes)
        std::fprintf(trace_, " %02X", b);
    if (note)
        std::fprintf(trace_, "   # %s", note);
    std::fputc('\n', trace_);
    std::fflush(trace_);
}

} // namespace hlsim
