#include "LineGate.h"
#include "ScriptedLine.h"
#include "SimFixture.h"
#include "SimulatedLine.h"
#include "WaitUntil.h"

#include "link/DeleteData.h"
#include "link/PosixSerialLine.h"
#include "link/RunOnPort.h"
#include "link/TerminalLink.h"
#include "link/TransferTexts.h"
#include "link/TransferWorker.h"

#include <QCoreApplication>
#include <QThread>

#include <cerrno>
#include <chrono>

using namespace hl;

namespace {

// A requester that records what reaches it, on the GUI thread.
class Requester : public QObject {
public:
    std::vector<std::pair<int, int>> received;
    QThread* thread = nullptr;
    TransferReply* reply = nullptr;
    // Hands the job to `worker`; false when refused.
    bool ask(TransferWorker& worker, std::uint32_t code, TransferAreaPtr area)
    {
        reply = worker.request(code, std::move(area), this);
        if (!reply)
            return false;
        connect(reply, &TransferReply::report, this, [this](int code, int value) {
            received.emplace_back(code, value);
            thread = QThread::currentThread();
        });
        return true;
    }
    bool finished() const { return !received.empty() && IsFinalCode(received.back().first); }
};

bool waitFor(const std::function<bool()>& done) { return hltest::WaitUntil(done); }

// Transactions without a port, to look at the hand-over alone.
std::atomic<int> g_runs{0};
void fakeTransaction(TransactionContext& job)
{
    ++g_runs;
    if (job.data && !job.data->empty())
        (*job.data)[0] = 0x42;
    job.report(TR_PROGRESS, 50);
    job.report(TR_CLOCK_DEVIATES);
    job.report(TR_DONE);
}

std::atomic<bool> g_release{false};
void blockingTransaction(TransactionContext& job)
{
    job.report(TR_PROGRESS, 1);
    while (!g_release && !job.abort->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    job.report(TR_DONE);
}

// The wake-up and a clock read: four echoed command bytes.
void clockRead(TransactionContext& job)
{
    RunOnPort(job, [](TerminalLink& link) {
        const TransferCode woken = WakeTerminal(link);
        return woken == TR_DONE ? ExchangeFrame(link, ReadClockFrame(0x60, 0x00), kClockAnswerLength) : woken;
    });
}

class TransferWorkerTest : public SimFixture {};

TEST_F(TransferWorkerTest, ReportsReachTheRequesterOnItsThreadFinalLast)
{
    TransferWorker worker(LinkProfile::Setup(), {{JOB_READ_SETUP, fakeTransaction}});
    Requester requester;
    auto area = std::make_shared<TransferArea>(4, 0);
    ASSERT_TRUE(requester.ask(worker, JOB_READ_SETUP, area));
    ASSERT_TRUE(waitFor([&] { return requester.finished() && worker.command() == 0; }));
    EXPECT_EQ(requester.received,
              (std::vector<std::pair<int, int>>{{TR_PROGRESS, 50}, {TR_CLOCK_DEVIATES, 0}, {TR_DONE, 0}}));
    EXPECT_EQ(requester.thread, QThread::currentThread());
    EXPECT_EQ((*area)[0], 0x42);
    EXPECT_TRUE(requester.reply->isFinished());
    EXPECT_EQ(requester.reply->finalCode(), TR_DONE);
    EXPECT_EQ(requester.reply->parent(), &requester);
}

// The worker lets a job go after its final report and the close of its port; the reply says so
// then, once, and the worker takes the next job from that moment: a requester with a second
// job waits for this, not for a time.
TEST_F(TransferWorkerTest, TheReplyIsReleasedOnceAfterTheFinalReportWithTheWorkerFree)
{
    TransferWorker worker(LinkProfile::Setup(), {{JOB_READ_SETUP, fakeTransaction}});
    Requester requester;
    ASSERT_TRUE(requester.ask(worker, JOB_READ_SETUP, std::make_shared<TransferArea>(4, 0)));
    struct Release {
        bool finalReportBefore;
        std::uint32_t command;
    };
    std::vector<Release> releases;
    QObject::connect(requester.reply, &TransferReply::released,
                     [&] { releases.push_back({requester.finished(), worker.command()}); });
    ASSERT_TRUE(waitFor([&] { return requester.reply->isReleased(); }));
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_TRUE(releases[0].finalReportBefore);
    EXPECT_EQ(releases[0].command, 0u);
    Requester next;
    EXPECT_TRUE(next.ask(worker, JOB_READ_SETUP, std::make_shared<TransferArea>(4, 0)));
    ASSERT_TRUE(waitFor([&] { return next.reply->isReleased(); }));
    EXPECT_EQ(releases.size(), 1u);
}

// The reply carries why its port could not be opened, so that a program's box can say it.
TEST_F(TransferWorkerTest, PortFailureArrivesWithItsReason)
{
    const Transaction refused = [](TransactionContext& job) {
        job.openError = OpenError::NoPermission;
        job.report(TR_PORT_ERROR);
    };
    TransferWorker worker(LinkProfile::Setup(), {{JOB_READ_SETUP, refused}, {JOB_READ_CLOCK, fakeTransaction}});
    worker.setPorts(PortTable{{"/dev/does-not-exist-hl", "", "", ""}});
    Requester requester;
    ASSERT_TRUE(requester.ask(worker, JOB_READ_SETUP, nullptr));
    ASSERT_TRUE(waitFor([&] { return requester.finished() && worker.command() == 0; }));
    EXPECT_EQ(requester.reply->failureText(TR_PORT_ERROR),
              PortFailureText(OpenError::NoPermission, "/dev/does-not-exist-hl"));
    EXPECT_TRUE(requester.reply->failureText(TR_PORT_ERROR).contains(QStringLiteral("dialout")));
    EXPECT_EQ(requester.reply->failureText(TR_LINE_ERROR), QStringLiteral("Schnittstellenfehler"));

    // A network server's own words travel with the reason into the box.
    const Transaction closedWithWords = [](TransactionContext& job) {
        job.openError = OpenError::ServerMessage;
        job.openDetail = "Device open failure: Value or file not found";
        job.report(TR_PORT_ERROR);
    };
    TransferWorker network(LinkProfile::Setup(), {{JOB_READ_SETUP, closedWithWords}});
    network.setPorts(PortTable{{"tcp://pi:7000", "", "", ""}});
    Requester second;
    ASSERT_TRUE(second.ask(network, JOB_READ_SETUP, nullptr));
    ASSERT_TRUE(waitFor([&] { return second.finished() && network.command() == 0; }));
    EXPECT_EQ(second.reply->failureText(TR_PORT_ERROR),
              QStringLiteral("Schnittstelle kann nicht geöffnet werden\n\nDer Seriell-Server meldet: Device open "
                             "failure: Value or file not found"));
}

// A line that failed in a system call: the box says what the system said.
TEST_F(TransferWorkerTest, LineFailureArrivesWithTheSystemsWord)
{
    const Transaction failing = [](TransactionContext& job) {
        static const std::uint8_t script[] = {0xFF};
        job.openLine = [] {
            auto line = std::make_unique<hltest::ScriptedLine>(script, sizeof script);
            line->failWith = EIO;
            return std::unique_ptr<SerialLine>(std::move(line));
        };
        clockRead(job);
    };
    TransferWorker worker(LinkProfile::Setup(), {{JOB_READ_CLOCK, failing}});
    Requester requester;
    ASSERT_TRUE(requester.ask(worker, JOB_READ_CLOCK, nullptr));
    ASSERT_TRUE(waitFor([&] { return requester.finished() && worker.command() == 0; }));
    ASSERT_EQ(requester.reply->finalCode(), TR_LINE_ERROR);
    const QString text = requester.reply->failureText(TR_LINE_ERROR);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Schnittstellenfehler\n\nMeldung des Systems: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" (EIO)"))) << text.toStdString();
}

TEST_F(TransferWorkerTest, UnknownCodesAndCancelAreDroppedSilently)
{
    TransferWorker worker(LinkProfile::Readout(), {{JOB_READ_DATA, fakeTransaction}});
    for (std::uint32_t code : std::initializer_list<std::uint32_t>{JOB_CANCEL, JOB_WRITE_SETUP, JOB_READ_CLOCK, JOB_SET_CLOCK, 99u}) {
        Requester requester;
        const int runs = g_runs;
        ASSERT_TRUE(requester.ask(worker, code, nullptr)) << code;
        // A dropped job is let go too, without a report before.
        ASSERT_TRUE(waitFor([&] { return requester.reply->isReleased(); })) << code;
        EXPECT_EQ(worker.command(), 0u) << code;
        EXPECT_TRUE(requester.received.empty()) << code;
        EXPECT_EQ(g_runs, runs) << code;
    }
}

TEST_F(TransferWorkerTest, CancelDoesNotStopARunningJobAndBusyRefusesNewJobs)
{
    g_release = false;
    TransferWorker worker(LinkProfile::Setup(), {{JOB_READ_SETUP, blockingTransaction}});
    Requester requester;
    ASSERT_TRUE(requester.ask(worker, JOB_READ_SETUP, nullptr));
    ASSERT_TRUE(waitFor([&] { return !requester.received.empty(); }));
    Requester other;
    EXPECT_FALSE(other.ask(worker, JOB_READ_SETUP, nullptr));
    EXPECT_TRUE(worker.cancel());
    EXPECT_EQ(worker.command(), JOB_CANCEL);
    g_release = true;
    ASSERT_TRUE(waitFor([&] { return requester.finished() && worker.command() == 0; }));
    EXPECT_EQ(requester.received.back().first, TR_DONE);
    EXPECT_FALSE(worker.cancel());
    EXPECT_TRUE(other.received.empty());
}

TEST_F(TransferWorkerTest, RequesterThatWentAwayIsNeverTouched)
{
    g_release = false;
    TransferWorker worker(LinkProfile::Setup(), {{JOB_READ_SETUP, blockingTransaction}});
    auto area = std::make_shared<TransferArea>(562, 0);
    std::weak_ptr<TransferArea> watch = area;
    {
        auto requester = std::make_unique<Requester>();
        ASSERT_TRUE(requester->ask(worker, JOB_READ_SETUP, area));
        area.reset();
        ASSERT_TRUE(waitFor([&] { return !requester->received.empty(); }));
    } // the requester closes while its job runs
    g_release = true;
    ASSERT_TRUE(waitFor([&] { return worker.command() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.expired()); // the job let go of the area when it ended
}

// The deletion on the simulator's port, through a gate that holds it at a write some way
// into it: the test stops the worker while the deletion certainly runs, and lets it go only
// once the stop has been asked for, so that "at its next exchange" is a count of frames, not a
// race with time.
std::atomic<const std::atomic<bool>*> g_stopFlag{nullptr};
std::function<std::unique_ptr<SerialLine>()> g_gatedPort;
void GatedDeletion(TransactionContext& job)
{
    g_stopFlag = job.abort;
    job.openLine = g_gatedPort;
    DeleteData(job);
}

TEST_F(TransferWorkerTest, StopEndsARunningTransactionAtItsNextExchange)
{
    hltest::LineGate gate;
    g_gatedPort = hltest::GatedLineTo(
        [this]() -> std::unique_ptr<SerialLine> { return PosixSerialLine::open(device(), LinkProfile::Setup().readTimeout); },
        gate);
    auto worker = std::make_unique<TransferWorker>(LinkProfile::Setup(), std::map<std::uint32_t, Transaction>{{JOB_DELETE_DATA, GatedDeletion}});
    gate.closeAfter(200); // some fifty frames into the deletion, of its some 250
    Requester requester;
    ASSERT_TRUE(requester.ask(*worker, JOB_DELETE_DATA, nullptr));
    ASSERT_TRUE(waitFor([&] { return gate.holding(); }));
    const std::size_t framesBefore = terminal().frames().size();
    std::thread stopping([&] { worker->stop(); });
    ASSERT_TRUE(waitFor([&] {
        const std::atomic<bool>* stopping = g_stopFlag.load();
        return stopping && stopping->load();
    }));
    gate.open();
    stopping.join();
    // The deletion was cut short with a line error, not run to its end: the frame it was
    // sending went out whole, and no other ...
    ASSERT_TRUE(waitFor([&] { return requester.finished(); }));
    EXPECT_EQ(requester.received.back().first, TR_LINE_ERROR);
    EXPECT_LE(terminal().frames().size(), framesBefore + 1);
    // ... and its port was closed: it can be opened again at once.
    TerminalLink link(LinkProfile::Setup());
    EXPECT_EQ(OpenComPort(link, device()), TR_DONE);
}

TEST_F(TransferWorkerTest, IdleWorkerStopsAtOnce)
{
    TransferWorker worker(LinkProfile::Setup(), {});
    worker.stop();
    worker.stop(); // idempotent
    Requester requester;
    EXPECT_FALSE(requester.ask(worker, JOB_READ_SETUP, nullptr));
}

// A slow line is told to the program once, apart from the requester's reports.
TEST_F(TransferWorkerTest, SlowLineIsSignalledOnceNotReported)
{
    hlsim::Config config = withoutFrameTimeout();
    config.baud = 9600;
    config.adapterLatencyMs = 16;
    startSim(config);
    TransferWorker worker(LinkProfile::Setup(), {{JOB_READ_CLOCK, clockRead}});
    PortTable ports;
    ports.devices[0] = device();
    worker.setPorts(ports);
    std::vector<qint64> signalled;
    QObject::connect(&worker, &TransferWorker::slowEcho, [&](qint64 micros) { signalled.push_back(micros); });
    for (int round = 0; round < 2; ++round) {
        Requester requester;
        ASSERT_TRUE(requester.ask(worker, JOB_READ_CLOCK, nullptr));
        // Let go after the close of its port, where a short transaction's echoes are judged:
        // every signal of the job has arrived by then.
        ASSERT_TRUE(waitFor([&] { return requester.reply->isReleased(); }));
        EXPECT_EQ(requester.received, (std::vector<std::pair<int, int>>{{TR_DONE, 0}})) << round;
    }
    ASSERT_EQ(signalled.size(), 1u);
    EXPECT_GT(signalled[0], 8000);
}

} // namespace
