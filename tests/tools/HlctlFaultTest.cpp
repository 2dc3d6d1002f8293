// hlctl as a whole process against faulty terminals, bad output paths, signals and killed
// clients. The program under test is the built hlctl, or the one named by $HL_HLCTL.
#include "FaultMatrix.h"
#include "ProgramRun.h"
#include "SimFixture.h"

#include "link/TransferTexts.h"
#include "protocol/Protocol.h"
#include "setup/core/SetupImage.h"

#include <QByteArray>
#include <QFile>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using hltest::Program;
using hltest::ProgramOptions;
using hltest::ProgramResult;
using namespace std::chrono_literals;

const std::string kLineError = "Schnittstellenfehler\n";
const std::string kCheckError = "Fehler Checksumme\n";
const QByteArray kOldContent = "the previous file\n";

std::string hlctlPath()
{
    const char* other = std::getenv("HL_HLCTL");
    return other ? other : HL_HLCTL;
}

class HlctlFaultTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        // The killed-client cases run as a normal user, who must reach the line and the folder.
        hltest::ShareWithNormalUser(folder_.root());
        hltest::ShareWithNormalUser(device(), 0666);
        env_ = {"HOME=" + folder_.root(), "XDG_CONFIG_HOME=" + path("config"),
                "LC_ALL=C.UTF-8", "TZ=Europe/Berlin"};
    }

    void restartSim(hlsim::Config config)
    {
        startSim(std::move(config));
        hltest::ShareWithNormalUser(device(), 0666);
    }

    ProgramOptions options(bool asNormalUser = false) const
    {
        ProgramOptions o;
        o.env = env_;
        o.asNormalUser = asNormalUser;
        return o;
    }
    std::vector<std::string> withDevice(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--device", device()});
        return args;
    }
    ProgramResult hlctl(const std::vector<std::string>& args, ProgramOptions o)
    {
        return hltest::RunProgram(hlctlPath(), withDevice(args), o);
    }
    ProgramResult hlctl(const std::vector<std::string>& args) { return hlctl(args, options()); }

    std::string path(const std::string& name) const { return folder_.path(name); }
    void writeFile(const std::string& name, const QByteArray& bytes) const
    {
        folder_.write(name, bytes);
        hltest::ShareWithNormalUser(path(name), 0666);
    }
    QByteArray readFile(const std::string& name) const { return folder_.read(name); }
    QStringList hiddenFiles() const { return folder_.hiddenFiles(); }

    // Waits until `done()`; false after 20 s.
    template <typename Condition>
    static bool waitUntil(Condition done)
    {
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Waits until `terminal` has received `count` bytes; false after 20 s.
    static bool waitForBytes(const hlsim::TerminalSimulator& terminal, std::size_t count)
    {
        return waitUntil([&] { return terminal.bytesReceived() >= count; });
    }

    hltest::ByteNamedFolder folder_;
    std::vector<std::string> env_;
};

// ---- the fault matrix: every simulator fault against every transaction ----

using hltest::FaultCase;
using Transaction = hltest::FaultTransaction;
using namespace hltest; // the transactions' indices
const auto& kTransactions = hltest::kFaultTransactions;

TEST_F(HlctlFaultTest, FaultMatrix)
{
    const std::vector<FaultCase>& cases = hltest::LineFaultCases();
    const hlmini::SetupImage image = hlmini::SetupImage::NewImage();
    writeFile("in.hlm", QByteArray(reinterpret_cast<const char*>(image.data()), hlmini::SetupImage::kSize));
    // Each cell on a terminal of its own, several cells at once: most of the matrix waits
    // for time-outs, which need no processor. The rows that wait longest (the ten wake-up
    // attempts) come first, so that the others fill the time they take.
    struct Cell {
        const FaultCase* row;
        std::size_t column;
        std::string setupError;
        ProgramResult result;
        QByteArray written;
        bool setupBytesWritten = false; // the terminal received a byte write of the setup
        ProgramResult next; // the next client (a normal user) on the same port, with no fault
    };
    std::vector<Cell> cells;
    for (bool wakeUpFails : {true, false})
        for (const FaultCase& c : cases)
            if ((c.expected[Info] == 6) == wakeUpFails)
                for (std::size_t t = 0; t < std::size(kTransactions); ++t)
                    cells.push_back({&c, t, {}, {}, {}, false, {}});
    const auto outName = [](std::size_t cell) { return "out-" + std::to_string(cell) + ".hlm"; };
    for (std::size_t i = 0; i < cells.size(); ++i)
        writeFile(outName(i), kOldContent);

    std::atomic<std::size_t> nextCell{0};
    const auto runCells = [&] {
        for (std::size_t i; (i = nextCell++) < cells.size();) {
            Cell& cell = cells[i];
            hlsim::PtySimulator sim(withoutFrameTimeout());
            if (!sim.start(&cell.setupError))
                continue;
            hltest::ShareWithNormalUser(sim.devicePath(), 0666);
            sim.terminal().setFaults(cell.row->faults);
            std::vector<std::string> args{"--device", sim.devicePath()};
            for (const std::string& a : kTransactions[cell.column].args)
                args.push_back(a == "OUT" ? path(outName(i)) : a == "IN" ? path("in.hlm") : a);
            cell.result = hltest::RunProgram(hlctlPath(), args, options());
            cell.written = readFile(outName(i));
            for (const auto& frame : sim.terminal().frames())
                cell.setupBytesWritten |= cell.column == hltest::WriteSetup && frame.at(0) == hl::CMD_WRITE_BYTE;
            sim.terminal().setFaults({});
            cell.next = hltest::RunProgram(hlctlPath(), {"--device", sim.devicePath(), "info"}, options(true));
        }
    };
    constexpr int kCellsAtOnce = 12;
    std::vector<std::thread> runners;
    for (int k = 0; k < kCellsAtOnce; ++k)
        runners.emplace_back(runCells);
    for (std::thread& runner : runners)
        runner.join();

    for (const Cell& cell : cells) {
        const int expected = cell.row->expected[cell.column];
        const Transaction& tr = kTransactions[cell.column];
        const std::string context = std::string(cell.row->name) + " / " + tr.name;
        ASSERT_EQ(cell.setupError, "") << context;
        const ProgramResult& r = cell.result;
        EXPECT_EQ(r.exitCode, expected) << context << ": " << hltest::Describe(r);
        if (expected == 6) {
            // A setup write broken off after it began to write says what the terminal now holds.
            const std::string incomplete = cell.setupBytesWritten ? hl::IncompleteSetupText().toStdString() + "\n" : "";
            EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), kLineError + incomplete) << context;
        } else if (expected == 9) {
            EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), kCheckError) << context;
        }
        if (tr.writesFile) {
            if (expected == 0)
                EXPECT_EQ(cell.written.size(), hlmini::SetupImage::kSize) << context;
            else
                EXPECT_EQ(cell.written, kOldContent) << context;
        }
        EXPECT_EQ(cell.next.exitCode, 0) << context << ": next client " << hltest::Describe(cell.next);
    }
    EXPECT_EQ(hiddenFiles(), QStringList());
}

TEST_F(HlctlFaultTest, SimulatorThatDiesMidTransfer)
{
    const hlmini::SetupImage image = hlmini::SetupImage::NewImage();
    writeFile("in.hlm", QByteArray(reinterpret_cast<const char*>(image.data()), hlmini::SetupImage::kSize));
    for (int t : {ReadSetup, WriteSetup, ReadClock, SetClock, DeleteData}) {
        const Transaction& tr = kTransactions[t];
        hlsim::Config paced = withoutFrameTimeout();
        paced.baud = 9600;
        restartSim(paced);
        writeFile("out.hlm", kOldContent);
        std::vector<std::string> args;
        for (const std::string& a : tr.args)
            args.push_back(a == "OUT" ? path("out.hlm") : a == "IN" ? path("in.hlm") : a);
        Program client(hlctlPath(), withDevice(args), options());
        ASSERT_TRUE(waitForBytes(terminal(), 3)) << tr.name;
        sim_->stop();
        const ProgramResult r = client.wait();
        EXPECT_EQ(r.exitCode, 6) << tr.name << ": " << hltest::Describe(r);
        EXPECT_EQ(hltest::WithoutSlowLineNote(r.err), kLineError) << tr.name;
        EXPECT_EQ(readFile("out.hlm"), kOldContent) << tr.name;
        EXPECT_EQ(hiddenFiles(), QStringList()) << tr.name;
    }
}

// ---- killed clients ----

termios lineSettings(int fd)
{
    termios t{};
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    return t;
}

TEST_F(HlctlFaultTest, ClientEndedBySignalReleasesThePortAndTouchesNothing)
{
    // Each case on a terminal and an output file of its own, all at once: most of a case is
    // waiting for the paced line.
    const auto runCase = [this](int sig, int t, const std::string& context) {
        // Paced, a deletion lasts seconds. With its frame time-out, as a terminal has one: a
        // client killed in the middle of a frame leaves a half frame behind.
        hlsim::Config paced;
        paced.baud = 9600;
        hlsim::PtySimulator sim(paced);
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << context << ": " << error;
        hltest::ShareWithNormalUser(sim.devicePath(), 0666);
        // Settings of our own that the client must give back: not raw, another speed.
        const int line = ::open(sim.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(line, 0) << context;
        termios mine = lineSettings(line);
        mine.c_lflag |= ICANON;
        mine.c_cc[VMIN] = 1;
        ::cfsetispeed(&mine, B19200);
        ::cfsetospeed(&mine, B19200);
        ASSERT_EQ(::tcsetattr(line, TCSANOW, &mine), 0) << context;

        const std::string out = "out-" + std::to_string(sig) + "-" + std::to_string(t) + ".hlm";
        std::vector<std::string> args{"--device", sim.devicePath()};
        for (const std::string& a : kTransactions[t].args)
            args.push_back(a == "OUT" ? path(out) : a);
        // Within the first block of the setup read, or early in the deletion. The setup read
        // lasts about half a second: on a busy machine this thread may see the bytes only
        // after the client has finished, and a client that ended on its own before the signal
        // tells nothing. Such a run is made again, on a quiet terminal, until the signal came
        // in the middle of the transaction.
        ProgramResult r;
        for (int attempt = 0; attempt < 10; ++attempt) {
            writeFile(out, kOldContent);
            const std::size_t before = sim.terminal().bytesReceived();
            Program client(hlctlPath(), args, options(true));
            EXPECT_TRUE(waitForBytes(sim.terminal(), before + (t == ReadSetup ? 5 : 12))) << context;
            client.signal(sig);
            r = client.wait();
            if (r.signal != 0 || r.exitCode != 0)
                break;
            EXPECT_TRUE(waitUntil([&] { return sim.quiet(); })) << context;
        }
        EXPECT_EQ(r.signal, sig) << context << ": " << hltest::Describe(r);
        EXPECT_EQ(readFile(out), kOldContent) << context;
        if (sig != SIGKILL) {
            const termios after = lineSettings(line);
            EXPECT_EQ(after.c_lflag & ICANON, static_cast<tcflag_t>(ICANON)) << context;
            EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B19200)) << context;
            EXPECT_EQ(after.c_cc[VMIN], 1) << context;
        }
        // The terminal finishes the answer it was sending when its client went (at most
        // 258 bytes, 0.3 s); the next client (a normal user) comes after that, as a user
        // would, and gets the port and a healthy answer.
        EXPECT_TRUE(waitUntil([&] { return sim.quiet(); })) << context;
        const ProgramResult next = hltest::RunProgram(hlctlPath(), {"--device", sim.devicePath(), "info"}, options(true));
        EXPECT_EQ(next.exitCode, 0) << context << ": next client " << hltest::Describe(next);
        ::close(line);
    };
    std::vector<std::thread> cases;
    for (int sig : {SIGKILL, SIGTERM, SIGINT})
        for (int t : {ReadSetup, DeleteData})
            cases.emplace_back(runCase, sig, t, std::string(strsignal(sig)) + " / " + kTransactions[t].name);
    for (std::thread& c : cases)
        c.join();
    EXPECT_EQ(hiddenFiles(), QStringList());
}

TEST_F(HlctlFaultTest, LineSettingsRestoredAfterATransaction)
{
    const int line = ::open(device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(line, 0);
    termios mine = lineSettings(line);
    mine.c_lflag |= ICANON | ECHO;
    ::cfsetospeed(&mine, B38400);
    ASSERT_EQ(::tcsetattr(line, TCSANOW, &mine), 0);
    EXPECT_EQ(hlctl({"read-clock"}).exitCode, 0);
    const termios after = lineSettings(line);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B38400));
    ::close(line);
}

// ---- output paths, write failures, file names ----

TEST_F(HlctlFaultTest, SaveReplacesOnlyARegularFile)
{
    for (const hltest::SpecialFile& target : hltest::SpecialFiles(path("nowhere/x.hlm"))) {
        const std::string p = path(std::string("target-") + target.name);
        if (!target.make(p)) {
            ADD_FAILURE() << "cannot make a " << target.name;
            continue;
        }
        const ProgramResult r = hlctl({"read-setup", p});
        EXPECT_EQ(r.exitCode, 2) << target.name << ": " << hltest::Describe(r);
        EXPECT_NE(r.err.find("kann nicht gespeichert werden"), std::string::npos) << target.name << ": " << r.err;
        hltest::ExpectUntouched(target, p);
        EXPECT_EQ(hiddenFiles(), QStringList()) << target.name;
    }

    // A link to a regular file: the file is replaced, the link stays.
    writeFile("real.hlm", kOldContent);
    ASSERT_EQ(::symlink(path("real.hlm").c_str(), path("link.hlm").c_str()), 0);
    EXPECT_EQ(hlctl({"read-setup", path("link.hlm")}).exitCode, 0);
    EXPECT_EQ(readFile("real.hlm").size(), hlmini::SetupImage::kSize);
    struct stat st {};
    ASSERT_EQ(::lstat(path("link.hlm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(HlctlFaultTest, FileSizeLimitIsAWriteErrorThatKeepsThePreviousFile)
{
    writeFile("out.hlm", kOldContent);
    ProgramOptions limited = options();
    limited.fileSizeLimit = 400; // below the 562 bytes of the file, above the message on standard error
    const ProgramResult r = hlctl({"read-setup", path("out.hlm")}, limited);
    EXPECT_EQ(r.exitCode, 2) << hltest::Describe(r);
    EXPECT_NE(r.err.find("Die Datei wäre größer, als das System für eine Datei erlaubt."), std::string::npos) << r.err;
    EXPECT_EQ(readFile("out.hlm"), kOldContent);
    EXPECT_EQ(hiddenFiles(), QStringList());
}

TEST_F(HlctlFaultTest, FullDiskIsAWriteErrorThatKeepsThePreviousFile)
{
    hltest::FullDisk disk(path("full"), kOldContent);
    if (!disk.ok())
        GTEST_SKIP() << "needs root to mount a small file system";
    const ProgramResult r = hlctl({"read-setup", disk.path("old")});
    EXPECT_EQ(r.exitCode, 2) << hltest::Describe(r);
    // Said for what it is, the file named.
    EXPECT_NE(r.err.find("Der Datenträger ist voll."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("old"), std::string::npos) << r.err;
    EXPECT_EQ(disk.read("old"), kOldContent);
    EXPECT_EQ(disk.files(), (QStringList{"filler", "filler2", "old"}));
}

TEST_F(HlctlFaultTest, SaveIntoAReadOnlyFolderSaysAccessRefused)
{
    const std::string folder = path("readonly");
    ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
    const ProgramResult r = hlctl({"read-setup", folder + "/x.hlm"}, options(true));
    EXPECT_EQ(r.exitCode, 2) << hltest::Describe(r);
    EXPECT_NE(r.err.find("Zugriff verweigert."), std::string::npos) << r.err;
    ::chmod(folder.c_str(), 0777);
}

TEST_F(HlctlFaultTest, FileNamesThatAreNoTextAreRefusedUntouched)
{
    // "\xfc.hlm" (a Windows-1252 u-umlaut) must never turn into the name with the
    // replacement character, which belongs to an unrelated file.
    const std::string raw = path("\xfc.hlm");
    const std::string mangled = path("\xef\xbf\xbd.hlm");
    writeFile("\xef\xbf\xbd.hlm", kOldContent);
    {
        const ProgramResult r = hlctl({"read-setup", raw});
        EXPECT_EQ(r.exitCode, 2) << hltest::Describe(r);
        EXPECT_NE(r.err.find("\\xfc"), std::string::npos) << r.err;
        EXPECT_EQ(readFile("\xef\xbf\xbd.hlm"), kOldContent);
        struct stat st {};
        EXPECT_NE(::stat(raw.c_str(), &st), 0);
        EXPECT_EQ(terminal().bytesReceived(), 0u) << "nothing is sent for a refused command line";
    }
    writeFile("\xfc.hlm", QByteArray(hlmini::SetupImage::kSize, '\0'));
    const ProgramResult report = hlctl({"report", raw});
    EXPECT_EQ(report.exitCode, 2) << hltest::Describe(report);
    EXPECT_EQ(report.err.find("nicht gefunden"), std::string::npos) << report.err;
    EXPECT_NE(report.err.find("\\xfc"), std::string::npos) << report.err;
    ::unlink(path("\xfc.hlm").c_str()); // Qt's clean-up cannot name it
}

// ---- command-line values ----

TEST_F(HlctlFaultTest, DaysTheCalendarDoesNotHaveAreRefusedAndNothingIsSent)
{
    for (const char* date : {"30.02.2027", "31.04.2027", "29.02.2027", "29.02.2100", "31.06.2030"}) {
        terminal().clearLog();
        const ProgramResult r = hlctl({"set-clock", date, "10:00:00"});
        EXPECT_EQ(r.exitCode, 2) << date << ": " << hltest::Describe(r);
        EXPECT_NE(r.err.find("gibt es im Kalender nicht"), std::string::npos) << date << ": " << r.err;
        EXPECT_EQ(terminal().bytesReceived(), 0u) << date;
    }
    // A leap day of a leap year is set as given.
    EXPECT_EQ(hlctl({"set-clock", "29.02.2028", "10:00:00"}).exitCode, 0);
    const ProgramResult read = hlctl({"read-clock"});
    EXPECT_NE(read.out.find("29.02.2028 10:00"), std::string::npos) << read.out;
}

TEST_F(HlctlFaultTest, EmptyDeviceIsAUsageError)
{
    // The configured port is the simulator: an empty --device must not fall back to it.
    const std::string config = path("config/Horalux Dere");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(config)));
    QFile settings(QString::fromStdString(config + "/HLmini.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray("[Einstellungen]\nCom%20Num=1\nDevice1=") + QByteArray::fromStdString(device()) + "\n");
    settings.close();
    ASSERT_EQ(hltest::RunProgram(hlctlPath(), {"info"}, options()).exitCode, 0) << "settings not taken";
    terminal().clearLog();
    const ProgramResult r = hltest::RunProgram(hlctlPath(), {"--device", "", "info"}, options());
    EXPECT_EQ(r.exitCode, 2) << hltest::Describe(r);
    EXPECT_EQ(terminal().bytesReceived(), 0u);
}

} // namespace

// ---- a database server that accepts and never answers ----

namespace {

// A TCP port on the loopback that accepts connections (the kernel completes them) and never
// sends a byte.
class SilentServer {
public:
    SilentServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    int port() const { return port_; }
    // Whether a client has connected within 30 s.
    bool connected() const
    {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 30'000) == 1;
    }

private:
    int fd_;
    int port_ = 0;
};

// Waits for `program`, killing it after `limit`: a hang fails the test instead of holding it.
ProgramResult waitAtMost(Program& program, std::chrono::seconds limit)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, limit, [&] { return done; }))
            program.signal(SIGKILL);
    });
    ProgramResult r = program.wait();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    return r;
}

} // namespace

TEST_F(HlctlFaultTest, ADatabaseServerThatNeverAnswersEndsTheCollectionAndTheTerminalKeepsItsData)
{
    recordDays(hlsim::Storage::Events, 2);
    auto endPointer = [this] {
        return terminal().peek(hl::kMemoryStart + hl::kEndPointerOffset) |
               terminal().peek(hl::kMemoryStart + hl::kEndPointerOffset + 1) << 8;
    };
    const int end = endPointer();
    auto url = [](const SilentServer& server) {
        return "postgresql://anna:geheim@127.0.0.1:" + std::to_string(server.port()) + "/lohn";
    };

    // The connect time-out ends it, said, the password not shown.
    {
        SilentServer server;
        Program client(hlctlPath(), withDevice({"collect", "--archive", path("a"), "--database",
                                                url(server) + "?connect_timeout=2", "--delete"}),
                       options());
        const ProgramResult r = waitAtMost(client, 120s);
        EXPECT_EQ(r.exitCode, 2) << hltest::Describe(r);
        EXPECT_NE(r.err.find("Nicht archiviert"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("geheim"), std::string::npos) << r.err;
        EXPECT_EQ(endPointer(), end);
    }
    // SIGTERM while it waits (for as long as it may) ends it at once, by the signal.
    {
        SilentServer server;
        Program client(hlctlPath(), withDevice({"collect", "--archive", path("b"), "--database",
                                                url(server) + "?connect_timeout=3600", "--delete"}),
                       options());
        ASSERT_TRUE(server.connected());
        client.signal(SIGTERM);
        const ProgramResult r = waitAtMost(client, 60s);
        EXPECT_EQ(r.signal, SIGTERM) << hltest::Describe(r);
        EXPECT_EQ(endPointer(), end);
    }
}

TEST_F(HlctlFaultTest, AnArchiveQueryWaitingForItsServerEndsAtOnceOnSIGTERM)
{
    for (const char* query : {"list", "summary"}) {
        SilentServer server;
        Program client(hlctlPath(),
                       {"archive", "--database",
                        "postgresql://anna:geheim@127.0.0.1:" + std::to_string(server.port()) + "/lohn?connect_timeout=3600",
                        query},
                       options());
        ASSERT_TRUE(server.connected());
        client.signal(SIGTERM);
        const ProgramResult r = waitAtMost(client, 30s);
        EXPECT_EQ(r.signal, SIGTERM) << query << ": " << hltest::Describe(r);
    }
}
