#pragma once
// A simulated terminal behind a real pseudo-terminal: the master plays the device, the PC
// side opens the slave's path like a serial port.
//
// A serving thread reads the master, feeds each byte to the engine and writes back what it
// returns: echoes at once, answers in pieces when the pieceSize fault asks for it, and every
// byte paced at Config::baud when set. The simulator keeps a descriptor of the slave open
// for its whole life, so the line neither hangs up nor loses its settings between two
// openings by the PC. Because of that descriptor the exclusive-use flag (TIOCEXCL) that a
// client sets would outlive a client that ended without clearing it (killed): the
// simulator clears the flag as soon as no client holds the line's lock any more, as the
// last close of a real port does.
#include "sim/Config.h"
#include "sim/TerminalSimulator.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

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

private:
    void serve();
    void handle(std::uint8_t byte);
    // Sends bytes, one byte time each when paced. False when stopping or the line failed.
    bool send(const std::uint8_t* bytes, std::size_t count);
    bool writeAll(const std::uint8_t* bytes, std::size_t count);
    // Waits until `deadline`, ending early when stop() is called. False when stopping.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    // Moves a line's busy-until point one byte time on and waits for it.
    bool paceByte(std::chrono::steady_clock::time_point* lineFree);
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
    std::chrono::nanoseconds byteTime_{0};
    int master_ = -1;
    int slave_ = -1;
    int stopPipe_[2] = {-1, -1};
    int lineWatch_ = -1; // inotify: the slave was opened or closed

    std::string slavePath_;
    bool linked_ = false;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::thread releaser_;
    std::chrono::steady_clock::time_point rxFree_; // the PC-to-terminal wire is busy until then
    std::chrono::steady_clock::time_point txFree_; // the terminal-to-PC wire
};

} // namespace hlsim
