#pragma once
// A simulated terminal behind a real pseudo-terminal: the master plays the device, the PC
// side opens the slave's path like a serial port.
//
// A serving thread reads the master, feeds each byte to the engine and writes back what it
// returns. When Config::baud is set it paces the line (PacedLine): a byte from the PC
// starts on the wire when it is read. Every byte is written to the PC at its absolute
// deadline, so the simulator adds no time of its own beyond the moment a wait ends late.
// The simulator keeps a descriptor of the slave open for its whole life, so the line
// neither hangs up nor loses its settings between two openings by the PC.
// Because of that descriptor the exclusive-use flag (TIOCEXCL) that a client sets would
// outlive a client that ended without clearing it (killed): the simulator clears the
// flag as soon as no client holds the line's lock any more, as the last close of a real
// port does.
#include "sim/Config.h"
#include "sim/PacedLine.h"
#include "sim/TerminalSimulator.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hlsim {

class PtySimulator {
public:
    explicit PtySimulator(Config config = {});
    ~PtySimulator(); // stops
    PtySimulator(const PtySimulator&) = delete;
    PtySimulator& operator=(const PtySimulator&) = delete;

    // Opens the pseudo-terminal (raw, stale input flushed), makes the link when one is
    // configured and starts serving. False with the reason in `error` when any step fails;
    // nothing is left open then.
    bool start(std::string* error = nullptr);
    // Ends the serving thread within a few milliseconds, closes the pseudo-terminal and
    // removes the link. Safe to call more than once.
    void stop();

    std::string devicePath() const; // the slave's path, or the link when one is configured
    TerminalSimulator& terminal();
    // Whether the terminal has nothing left to send: every byte from the PC has been taken
    // and every reply to it written. A client that comes after that meets a silent line.
    bool quiet() const;

private:
    using Clock = std::chrono::steady_clock;

    void serve();
    // Moves what is due by `now` on (PacedLine) and writes what is due at the PC. False when
    // the line failed.
    bool advance(Clock::time_point now);
    // Writes as much of unwritten_ as the PC's input queue takes. False when the line failed.
    bool writePending();
    Clock::time_point nextDeadline() const;
    void closeAll();
    // Whether a client's exclusive-use flag is set on the line.
    bool exclusive() const;
    // Clears the exclusive-use flag when no process holds the line's lock (flock) any more.
    void releaseAbandonedLine();
    // The second thread's loop: releaseAbandonedLine() after every open and close of the line
    // and, while the flag is set, every few milliseconds.
    void releaseAbandonedLines();

    TerminalSimulator terminal_;
    const int baud_;
    const std::string linkPath_;
    const bool traceWanted_;
    std::chrono::milliseconds adapterLatency_{0};
    int master_ = -1;
    int slave_ = -1;
    int stopPipe_[2] = {-1, -1};
    int lineWatch_ = -1; // inotify: the slave was opened or closed

    std::string slavePath_;
    bool linked_ = false;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // Used by the serving thread only.
    PacedLine line_;
    std::vector<std::uint8_t> unwritten_; // due at the PC, not yet taken by its input queue
    // Nothing on the way (line_ and unwritten_ empty) as of the serving thread's last step;
    // the step that reads the master clears it under the same lock that quiet() takes.
    mutable std::mutex quietMutex_;
    bool nothingOnTheWay_ = true;
    std::thread releaser_;
};

} // namespace hlsim
