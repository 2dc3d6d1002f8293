// The three progress dialogs against a real worker and a terminal simulated in this process:
// what the user sees (boxes, bar, result) and what reaches the terminal. The worker's jobs
// run on a line straight into the simulated terminal (SimulatedLine), whose answers are
// there at once and whose silence times out at once, so no outcome here depends on how
// quickly a busy machine schedules a thread; the serial port itself is the link tests'.
#include "protocol/TerminalTime.h"
#include "LineGate.h"
#include "MessageRecorder.h"
#include "PortBoxes.h"
#include "SimulatedLine.h"
#include "WaitUntil.h"
#include "docview/MessageBox.h"
#include "link/DeleteData.h"
#include "link/TransferWorker.h"
#include "setup/core/SetupImage.h"
#include "setup/core/SetupTransactions.h"
#include "setup/ui/CDatenLoeschenDlg.h"
#include "setup/ui/CSetupLesenDlg.h"
#include "setup/ui/CSetupSchreibenDlg.h"
#include "sim/TerminalSimulator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <ostream>
#include <vector>

// Box texts readable in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using transferui::ProgressDialog;
using hlmini::SetupImage;

using hltest::WaitUntil;

// A job that holds the worker until released: "another requester's job is running".
std::atomic<bool> g_blockerRunning{false};
std::atomic<bool> g_releaseBlocker{false};
constexpr std::uint32_t kBlockingJob = 99;

void BlockingJob(hl::TransactionContext& job)
{
    g_blockerRunning = true;
    for (int i = 0; i < 30000 && !g_releaseBlocker; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_blockerRunning = false;
    job.report(hl::TR_DONE);
}

std::map<std::uint32_t, hl::Transaction> Jobs()
{
    return {{hl::JOB_READ_SETUP, hlmini::ReadSetup},
            {hl::JOB_WRITE_SETUP, hlmini::WriteSetup},
            {hl::JOB_DELETE_DATA, hl::DeleteData},
            {kBlockingJob, BlockingJob}};
}

enum class Kind { Read, Write, Delete };

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Read: return "Read";
    case Kind::Write: return "Write";
    case Kind::Delete: return "Delete";
    }
    return "?";
}

struct Box {
    QString text;
    docview::MessageIcon icon;
    int bar;            // the dialog's progress bar while the box is shown
    bool dialogVisible; // whether the dialog was still open then
};

const QString kPortError = hltest::kMissingPortBox;
const QString kLineError = QStringLiteral("Schnittstellenfehler");
const QString kCheckError = QStringLiteral("Fehler Checksumme");
const QString kClockWarning = QStringLiteral(
    "Zeit im Horalux mini weicht von Zeit im PC ab.\n"
    "Um fehlerhafte Erfassung zu vermeiden sollte die Zeit neu gestellt werden");
const QString kNotEmpty = QStringLiteral(
    "Es sind noch Daten im Horalux-Dere.\n"
    "Sie müssen vor der Übertragung eines neuen Setup gelöscht werden.\n"
    "Wenn die Daten benötigt werden, können sie mit dem Datenausleseprogramm gesichert werde.\n"
    "Ist das Sichern nicht notwendig können die Daten unter dem Menüpunkt "
    "\"Datentransfer->Daten löschen\" gelöscht werden.");

// A document image whose setup bytes differ from the simulator's defaults everywhere.
SetupImage DocumentImage()
{
    SetupImage image = SetupImage::NewImage();
    image.setIdent(12345678);
    for (int key = 0; key < SetupImage::kKeyCount; ++key)
        image.setKeyNameBytes(key, "Taste " + std::to_string(key + 1));
    image.set8(SetupImage::kPromptDuration, 77);
    return image;
}

class TransferDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages_.whileOpen = [this](const docview::MessageRequest& request) {
            const auto* bar = dialog_ ? dialog_->findChild<QProgressBar*>() : nullptr;
            boxes_.push_back({request.text, request.icon, bar ? bar->value() : -1,
                              dialog_ && dialog_->isVisible()});
            if (whileBoxOpen_)
                whileBoxOpen_();
        };
    }

    void TearDown() override
    {
        g_releaseBlocker = true;
        gate_.open();
    }

    // The worker's jobs go to a terminal simulated in this process, through gate_.
    void startTerminal(hlsim::Config config = {})
    {
        // The terminal forgets a frame after a pause; the worker's thread may be held that
        // long between two of its bytes on a busy machine, which is no fault of the dialogs.
        config.frameTimeoutMs = 0;
        terminal_ = std::make_unique<hlsim::TerminalSimulator>(std::move(config));
        worker().setLineOpener(hltest::GatedLineTo(hltest::SimulatedLineTo(*terminal_), gate_));
    }

    // The port COM3 leads to `device` (jobs go to the port: no terminal started).
    void useDevice(const std::string& device)
    {
        hl::PortTable ports;
        ports.devices[2] = device;
        worker().setPorts(ports);
        worker().setComPort(2);
    }

    std::unique_ptr<ProgressDialog> makeDialog(Kind kind, const SetupImage& image = DocumentImage())
    {
        std::unique_ptr<ProgressDialog> dialog;
        switch (kind) {
        case Kind::Read: dialog = std::make_unique<hlmini::CSetupLesenDlg>(worker()); break;
        case Kind::Write: dialog = std::make_unique<hlmini::CSetupSchreibenDlg>(worker(), image); break;
        case Kind::Delete: dialog = std::make_unique<hlmini::CDatenLoeschenDlg>(worker()); break;
        }
        dialog_ = dialog.get();
        QObject::connect(dialog.get(), &QDialog::finished, [this](int result) { results_.push_back(result); });
        dialog->open();
        return dialog;
    }

    static QPushButton* button(QDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QLatin1String(name));
    }
    static int bar(QDialog& dialog) { return dialog.findChild<QProgressBar*>()->value(); }

    // Presses the first button and waits until the dialog has closed; its result.
    int runToEnd(QDialog& dialog)
    {
        button(dialog, "start")->click();
        EXPECT_TRUE(WaitUntil([this] { return !results_.empty(); })) << "the dialog never closed";
        EXPECT_TRUE(WaitUntil([this] { return worker().command() == 0; }));
        return results_.empty() ? -1 : results_.back();
    }

    std::vector<QString> boxTexts() const
    {
        std::vector<QString> texts;
        for (const Box& box : boxes_)
            texts.push_back(box.text);
        return texts;
    }

    bool terminalReceivedCommand(std::uint8_t code) const
    {
        for (const auto& frame : terminal_->frames())
            if (!frame.empty() && frame[0] == code)
                return true;
        return false;
    }

    hl::TransferWorker& worker() { return *worker_; }
    // The reply of the dialog's job, once it has handed one over.
    static hl::TransferReply* reply(QDialog& dialog) { return dialog.findChild<hl::TransferReply*>(); }

    // Both outlive the worker and its jobs. A closed gate holds a job at its first write.
    hltest::LineGate gate_;
    std::unique_ptr<hlsim::TerminalSimulator> terminal_;
    std::unique_ptr<hl::TransferWorker> worker_ = std::make_unique<hl::TransferWorker>(hl::LinkProfile::Setup(), Jobs());
    MessageRecorder messages_;
    QDialog* dialog_ = nullptr;
    std::vector<Box> boxes_;
    std::vector<int> results_;
    std::function<void()> whileBoxOpen_; // the user reading a box: events go on meanwhile
};

// --- Failures: each closes the dialog with Rejected after its box. ---------------------

enum class Failure { PortMissing, NoTerminal };

struct FailureCase {
    Kind kind;
    Failure failure;
    QString box;
    int barAtBox; // how far the transaction had reported when it failed
};

class TransferFailureTest : public TransferDialogsTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TransferFailureTest, ShowsTheBoxAndClosesRejected)
{
    const FailureCase& c = GetParam();
    if (c.failure == Failure::PortMissing) {
        useDevice("/dev/no-such-horalux-port");
    } else {
        hlsim::Config config;
        config.faults.silentAfter = 0;
        startTerminal(config);
    }
    auto dialog = makeDialog(c.kind);

    EXPECT_EQ(runToEnd(*dialog), QDialog::Rejected);
    ASSERT_EQ(boxes_.size(), 1u) << ::testing::PrintToString(boxTexts());
    // The failure, then the port, its device and what to check.
    EXPECT_EQ(boxes_[0].text, hltest::WithPortAdvice(c.box, worker()));
    EXPECT_EQ(boxes_[0].icon, docview::MessageIcon::None);
    EXPECT_EQ(boxes_[0].bar, c.barAtBox);
    EXPECT_FALSE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    AllDialogs, TransferFailureTest,
    ::testing::Values(
        // The deletion reports 2 % before it opens the port; the others report nothing.
        FailureCase{Kind::Read, Failure::PortMissing, kPortError, 0},
        FailureCase{Kind::Write, Failure::PortMissing, kPortError, 0},
        FailureCase{Kind::Delete, Failure::PortMissing, kPortError, 2},
        FailureCase{Kind::Read, Failure::NoTerminal, kLineError, 20},
        FailureCase{Kind::Write, Failure::NoTerminal, kLineError, 2},
        FailureCase{Kind::Delete, Failure::NoTerminal, kLineError, 2}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
        return std::string(KindName(info.param.kind)) +
               (info.param.failure == Failure::PortMissing ? "PortMissing" : "NoTerminal");
    });

// --- Success, Cancel and Escape for every dialog. -------------------------------------

class TransferKindTest : public TransferDialogsTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(TransferKindTest, SuccessClosesAcceptedWithoutABox)
{
    startTerminal();
    auto dialog = makeDialog(GetParam());
    EXPECT_EQ(runToEnd(*dialog), QDialog::Accepted) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(boxTexts(), std::vector<QString>{});
}

TEST_P(TransferKindTest, CancelBeforeStartClosesAndSendsNothing)
{
    startTerminal();
    auto dialog = makeDialog(GetParam());
    button(*dialog, "cancel")->click();

    ASSERT_EQ(results_, std::vector<int>{QDialog::Rejected});
    EXPECT_EQ(worker().command(), 0u);
    EXPECT_EQ(terminal_->bytesReceived(), 0u);
    EXPECT_EQ(boxTexts(), std::vector<QString>{});
}

TEST_P(TransferKindTest, EscapeWhileRunningKeepsTheDialogOpenUntilTheJobEnds)
{
    startTerminal();
    gate_.close();
    auto dialog = makeDialog(GetParam());
    button(*dialog, "start")->click();
    EXPECT_FALSE(button(*dialog, "start")->isEnabled());
    EXPECT_FALSE(button(*dialog, "cancel")->isEnabled());
    // The job runs, held at its first byte; its first progress report has reached the bar.
    ASSERT_TRUE(WaitUntil([&] { return gate_.holding() && bar(*dialog) > 0; }));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(results_.empty());

    gate_.open();
    ASSERT_TRUE(WaitUntil([this] { return !results_.empty(); }));
    EXPECT_EQ(results_, std::vector<int>{QDialog::Accepted}) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(boxTexts(), std::vector<QString>{});
}

INSTANTIATE_TEST_SUITE_P(AllDialogs, TransferKindTest,
                         ::testing::Values(Kind::Read, Kind::Write, Kind::Delete),
                         [](const ::testing::TestParamInfo<Kind>& info) { return KindName(info.param); });

TEST_F(TransferDialogsTest, CloseButtonWhileRunningKeepsTheDialogOpen)
{
    startTerminal();
    gate_.close();
    auto dialog = makeDialog(Kind::Delete);
    button(*dialog, "start")->click();
    ASSERT_TRUE(WaitUntil([&] { return gate_.holding() && bar(*dialog) > 0; }));

    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());

    gate_.open();
    ASSERT_TRUE(WaitUntil([this] { return !results_.empty(); }));
    EXPECT_EQ(results_, std::vector<int>{QDialog::Accepted}) << ::testing::PrintToString(boxTexts());
}

// --- Reading. -------------------------------------------------------------------------

TEST_F(TransferDialogsTest, ReadHoldsTheTerminalsBytesAndItsFirmwareVersion)
{
    hlsim::Config config;
    for (std::size_t i = 0; i < 512; ++i)
        config.memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
    config.versionMajor = 2;
    config.versionMinor = 9;
    startTerminal(config);
    auto dialog = makeDialog(Kind::Read);
    auto* read = static_cast<hlmini::CSetupLesenDlg*>(dialog.get());

    ASSERT_EQ(runToEnd(*dialog), QDialog::Accepted) << ::testing::PrintToString(boxTexts());
    const SetupImage& image = read->image();
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(image[i], config.memory[static_cast<std::size_t>(i)]) << "offset " << i;
    EXPECT_EQ(image[SetupImage::kReadMarker], 0);
    EXPECT_EQ(image[SetupImage::kVersionMajor], 2);
    EXPECT_EQ(image[SetupImage::kVersionMinor], 9);
    EXPECT_EQ(image[SetupImage::kVersionKnown], 1);
    for (int i = 516; i < SetupImage::kSize; ++i)
        ASSERT_EQ(image[i], 0) << "offset " << i;
}

TEST_F(TransferDialogsTest, FailedReadLeavesTheImageEmpty)
{
    // The first block arrives, the second has a bad status: the area holds half a setup,
    // which must not reach the dialog's image.
    hlsim::Config config;
    config.faults.statusBlock = 0x61;
    startTerminal(config);
    auto dialog = makeDialog(Kind::Read);

    EXPECT_EQ(runToEnd(*dialog), QDialog::Rejected);
    EXPECT_EQ(boxTexts(), std::vector<QString>{kCheckError});
    EXPECT_EQ(static_cast<hlmini::CSetupLesenDlg*>(dialog.get())->image(), SetupImage());
}

// --- Writing. -------------------------------------------------------------------------

TEST_F(TransferDialogsTest, WriteSendsTheImageAsItWasWhenTheDialogWasMade)
{
    startTerminal();
    const hlsim::Memory before = terminal_->memory();
    SetupImage document = DocumentImage();
    auto dialog = makeDialog(Kind::Write, document);
    const SetupImage sent = document;
    document.setIdent(99); // the document changes after the dialog took its copy

    ASSERT_EQ(runToEnd(*dialog), QDialog::Accepted) << ::testing::PrintToString(boxTexts());
    const hlsim::Memory after = terminal_->memory();
    for (int i = 0; i < 512; ++i) {
        const bool written = i <= 21 || (i >= 35 && i <= 334);
        ASSERT_EQ(after[static_cast<std::size_t>(i)],
                  written ? sent[i] : before[static_cast<std::size_t>(i)])
            << "offset " << i;
    }
}

TEST_F(TransferDialogsTest, WriteToATerminalHoldingDataShowsTheStopBoxAndWritesNothing)
{
    hlsim::Config config;
    config.memory[33] = 0x80; // end pointer 0x6180: records present
    startTerminal(config);
    auto dialog = makeDialog(Kind::Write);

    EXPECT_EQ(runToEnd(*dialog), QDialog::Rejected);
    ASSERT_EQ(boxes_.size(), 1u) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(boxes_[0].text, kNotEmpty);
    EXPECT_EQ(boxes_[0].icon, docview::MessageIcon::Stop);
    EXPECT_FALSE(terminalReceivedCommand(0x0C)) << "a byte was written";
}

// The warning belongs to the dialog: the job goes on while the user reads it, but the
// dialog stays until the box has been dismissed, and closes then.
TEST_F(TransferDialogsTest, ClockWarningKeepsTheDialogOpenAndTheWriteCompletes)
{
    hlsim::Config config;
    config.clock = hl::TimeToTerminalTime(std::time(nullptr) - 3600);
    startTerminal(config);
    auto dialog = makeDialog(Kind::Write);
    bool openWhenJobEnded = false;
    int barWhenJobEnded = -1;
    whileBoxOpen_ = [&] {
        // The worker has let the job go, after its final report: every report has reached
        // the dialog.
        EXPECT_TRUE(WaitUntil([&] { return reply(*dialog) && reply(*dialog)->isReleased(); }));
        openWhenJobEnded = dialog->isVisible() && results_.empty();
        barWhenJobEnded = bar(*dialog);
    };

    EXPECT_EQ(runToEnd(*dialog), QDialog::Accepted) << ::testing::PrintToString(boxTexts());
    ASSERT_EQ(boxes_.size(), 1u) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(boxes_[0].text, kClockWarning);
    EXPECT_TRUE(boxes_[0].dialogVisible);
    EXPECT_TRUE(openWhenJobEnded) << "the dialog went while its box was still open";
    EXPECT_GT(barWhenJobEnded, boxes_[0].bar) << "progress stopped while the box was open";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(terminalReceivedCommand(0x0F)) << "the write did not run to its end command";
}

// --- A worker that is busy with someone else's job. ------------------------------------

TEST_F(TransferDialogsTest, StartWhileAnotherJobRunsIsRefusedAndCancelStillCloses)
{
    startTerminal();
    QObject otherRequester;
    g_releaseBlocker = false;
    ASSERT_NE(worker().request(kBlockingJob, nullptr, &otherRequester), nullptr);
    ASSERT_TRUE(WaitUntil([] { return g_blockerRunning.load(); }));

    auto dialog = makeDialog(Kind::Delete);
    button(*dialog, "start")->click();
    ASSERT_EQ(boxes_.size(), 1u) << "the refused start was not reported";
    EXPECT_TRUE(button(*dialog, "start")->isEnabled());
    EXPECT_TRUE(button(*dialog, "cancel")->isEnabled());

    // The dialog never handed over a job: Cancel closes it and leaves the other job alone.
    button(*dialog, "cancel")->click();
    EXPECT_EQ(results_, std::vector<int>{QDialog::Rejected});
    EXPECT_EQ(worker().command(), kBlockingJob);
    EXPECT_EQ(terminal_->bytesReceived(), 0u);
}

} // namespace
