// The readout view's terminal commands through the real worker and link code against a
// simulated terminal: "Daten lesen" with its progress, its date question, its error boxes and
// Escape; "Daten löschen"; "COM einstellen"; a second job refused while one runs. The jobs run
// on a line straight into the terminal, in this process: its answers are there at once, so no
// outcome depends on how soon a busy machine lets a thread run (the port is the link tests').
#include "LineGate.h"
#include "MessageRecorder.h"
#include "PortBoxes.h"
#include "RecordedImage.h"
#include "SimulatedLine.h"
#include "WaitUntil.h"

#include "link/TransferTexts.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/ReadoutTransactions.h"
#include "readout/ui/CComDlg.h"
#include "readout/ui/CDatenLesenDlg.h"
#include "readout/ui/CDatenLoeschenDlg.h"
#include "readout/ui/CHLminiDView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace hlminid;
using namespace records;

namespace {

const std::time_t kNow = hl::LocalTime(2026, 12, 8, 18, 0, 0);

// A job that holds the worker until released: another requester's job is running.
std::atomic<bool> g_release{false};
constexpr std::uint32_t kBlockingJob = 99;

void BlockingJob(hl::TransactionContext& job)
{
    for (int i = 0; i < 30000 && !g_release; ++i)
        QThread::msleep(1);
    job.report(hl::TR_DONE);
}

// The state read of "Daten löschen", which may keep the worker after its final report as a
// port does whose close takes long (a network server's), until released.
std::atomic<bool> g_holdAfterStateRead{false};
std::atomic<bool> g_heldAfterStateRead{false};
std::atomic<bool> g_letGo{false};
hl::Transaction g_readRecordState = nullptr;

void StateReadSlowToLetGo(hl::TransactionContext& job)
{
    g_readRecordState(job);
    if (!g_holdAfterStateRead)
        return;
    g_heldAfterStateRead = true;
    while (!g_letGo)
        QThread::msleep(1);
}

std::map<std::uint32_t, hl::Transaction> Jobs()
{
    std::map<std::uint32_t, hl::Transaction> jobs = ReadoutJobs();
    jobs[kBlockingJob] = BlockingJob;
    g_readRecordState = jobs.at(JOB_READ_RECORD_STATE);
    jobs[JOB_READ_RECORD_STATE] = StateReadSlowToLetGo;
    return jobs;
}

// What one run of a modal progress dialog showed.
struct DialogRun {
    std::vector<int> bar;          // every position the bar took
    bool openAfterEscape = false;  // Escape was pressed at the first progress
    bool hadCloseBox = true;
    QString title;
};

class ViewCommandsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_release = true;
        g_holdAfterStateRead = false;
        g_letGo = true;
        gate.open();
    }

    // The terminal with a recording in `storage` read at `now`, its clock at `clock`.
    void startTerminal(hlsim::Storage storage, hl::TerminalTime clock, const hlsim::Faults& faults = {})
    {
        hlsim::Config config;
        hlsim::RecordingOptions recording;
        recording.days = 7;
        recording.storage = storage;
        recording.now = kNow;
        hlsim::RecordDays(config.memory, recording);
        config.clock = clock;
        config.faults = faults;
        useTerminal(config);
    }
    // The worker's jobs go to a terminal made with `config`, through `gate`.
    void useTerminal(const hlsim::Config& config)
    {
        terminal_ = hltest::MakeSimulatedTerminal(config);
        worker.setLineOpener(hltest::GatedLineTo(hltest::SimulatedLineTo(*terminal_), gate));
    }
    hlsim::TerminalSimulator& terminal() { return *terminal_; }

    // The worker's jobs go to the port at `path`.
    void useDevice(const std::string& path)
    {
        worker.setLineOpener(nullptr);
        hl::PortTable ports;
        ports.devices[0] = path;
        worker.setPorts(ports);
        worker.setComPort(0);
    }

    // Runs `command` of the view; once its dialog is open, presses `button` ("start" or
    // "cancel"), and Escape at the first progress when `escape` is set. Meanwhile the job is
    // held at its first byte, so that Escape comes while it certainly runs.
    DialogRun run(void (CHLminiDView::*command)(), const char* button, bool escape = false)
    {
        DialogRun result;
        if (escape)
            gate.close();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            result.title = dialog->windowTitle();
            result.hadCloseBox = dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            QObject::connect(dialog->findChild<QProgressBar*>(), &QProgressBar::valueChanged, dialog, [&, dialog](int v) {
                result.bar.push_back(v);
                if (escape && result.bar.size() == 1) {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(dialog, &key);
                    result.openAfterEscape = dialog->isVisible();
                    gate.open();
                }
            });
            dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        });
        (view.*command)();
        // The worker is free once the final report has been handed on.
        EXPECT_TRUE(hltest::WaitUntil([this] { return worker.command() == 0; }));
        return result;
    }

    // Both outlive the worker and its jobs.
    hltest::LineGate gate;
    std::unique_ptr<hlsim::TerminalSimulator> terminal_;
    hl::TransferWorker worker{hl::LinkProfile::Readout(), Jobs()};
    CHLminiDDoc doc;
    std::vector<std::pair<int, hl::PortTable>> stored;
    CHLminiDView view{&doc, worker, [this](int port, const hl::PortTable& ports) { stored.emplace_back(port, ports); }};
};

TEST_F(ViewCommandsTest, ReadingClimbsToTheEndAndFillsTheDocument)
{
    startTerminal(hlsim::Storage::Events, hl::TimeToTerminalTime(kNow));
    doc.onNewDocument();
    MessageRecorder boxes;
    const DialogRun r = run(&CHLminiDView::OnDatenLesen, "start");

    EXPECT_EQ(r.title, "Daten lesen");
    EXPECT_FALSE(r.hadCloseBox);
    std::vector<int> expected = {2, 4};
    for (int v = 7; v <= 97; v += 3)
        expected.push_back(v);
    EXPECT_EQ(r.bar, expected);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(doc.isModified());
    // The memory as the terminal holds it, decoded as the listing shows it.
    const hlsim::Memory memory = terminal().memory();
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), doc.image().data()));
    EXPECT_GT(doc.image().eventCount(), 20);
    EXPECT_EQ(doc.image()[DataImage::kClockRead], 1);
}

TEST_F(ViewCommandsTest, TheDateQuestionComesOnceInDailyStatisticsWithAClockBefore1972)
{
    const hl::TerminalTime in1971 = hl::TimeToTerminalTime(hl::LocalTime(1971, 6, 1, 9, 0, 0));
    const hl::TerminalTime now = hl::TimeToTerminalTime(kNow);
    struct Case {
        const char* name;
        hlsim::Storage storage;
        hl::TerminalTime clock;
        QMessageBox::StandardButton answer;
        bool asked;
        bool corrected;
    };
    const Case cases[] = {
        {"daily, 1971, Ja", hlsim::Storage::Days, in1971, QMessageBox::Yes, true, true},
        {"daily, 1971, Nein", hlsim::Storage::Days, in1971, QMessageBox::No, true, false},
        {"daily, clock right", hlsim::Storage::Days, now, QMessageBox::Yes, false, false},
        {"events, 1971", hlsim::Storage::Events, in1971, QMessageBox::Yes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startTerminal(c.storage, c.clock);
        doc.onNewDocument();
        MessageRecorder boxes(c.answer);
        run(&CHLminiDView::OnDatenLesen, "start");
        if (c.asked) {
            ASSERT_EQ(boxes.requests.size(), 1u);
            EXPECT_EQ(boxes.texts[0], "Datum im Horalux ist gestört.\nSoll Datum automatisch korrigiert werden ?");
            EXPECT_EQ(boxes.icons[0], docview::MessageIcon::Question);
            EXPECT_EQ(boxes.requests[0].buttons, QMessageBox::Yes | QMessageBox::No);
        } else {
            EXPECT_TRUE(boxes.texts.empty());
        }
        EXPECT_EQ(doc.image().dateCorrection(), c.corrected);
        EXPECT_TRUE(doc.isModified());
        if (c.storage == hlsim::Storage::Events)
            EXPECT_GT(doc.image().eventCount(), 0);
        else
            EXPECT_GT(doc.image().GetDayCount(), 0);
    }
}

TEST_F(ViewCommandsTest, AFailedReadShowsItsBoxAndLeavesTheDocument)
{
    struct Case {
        const char* name;
        hlsim::Faults faults;
        bool deviceMissing;
        QString box;
    };
    hlsim::Faults healthy, noEcho, badSum;
    noEcho.noEcho = true;
    badSum.badSum = true;
    const Case cases[] = {
        {"no echo", noEcho, false, "Schnittstellenfehler"},
        {"bad sum", badSum, false, "Fehler Checksumme"},
        {"missing device", healthy, true, hltest::kMissingPortBox},
    };
    // A document that shows an earlier readout.
    const DataImage before = readouttest::RecordedImage(3, 8, hlsim::Storage::Events, kNow - 7 * 86400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startTerminal(hlsim::Storage::Events, hl::TimeToTerminalTime(kNow), c.faults);
        if (c.deviceMissing)
            useDevice("/dev/no-such-horalux-port");
        doc.image() = before;
        doc.setModifiedFlag(false);
        MessageRecorder boxes;
        run(&CHLminiDView::OnDatenLesen, "start");
        // A line or port failure: then the port, its device and what to check.
        EXPECT_EQ(boxes.texts, std::vector<QString>{c.box == "Fehler Checksumme" ? c.box : hltest::WithPortAdvice(c.box, worker)});
        EXPECT_TRUE(doc.image() == before);
        EXPECT_FALSE(doc.isModified());
    }
}

TEST_F(ViewCommandsTest, EscapeWhileReadingWaitsForTheEndOfTheRead)
{
    startTerminal(hlsim::Storage::Events, hl::TimeToTerminalTime(kNow));
    doc.onNewDocument();
    MessageRecorder boxes;
    const DialogRun r = run(&CHLminiDView::OnDatenLesen, "start", true);
    EXPECT_TRUE(r.openAfterEscape);
    // The read ran to its end and the dialog closed with its result.
    EXPECT_EQ(r.bar.back(), 97);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(doc.isModified());
    EXPECT_GT(doc.image().eventCount(), 0);
}

TEST_F(ViewCommandsTest, CancelBeforeOkSendsNothingAndRedecodesTheEventTable)
{
    startTerminal(hlsim::Storage::Events, hl::TimeToTerminalTime(kNow));
    const DataImage shown = readouttest::RecordedImage(3, 8, hlsim::Storage::Events, kNow);
    doc.image() = shown;
    // An event table that does not match its log: the cancelled command decodes it again.
    doc.image()[DataImage::kEventCount] = 0;
    doc.image()[DataImage::kEventCount + 1] = 0;
    doc.setModifiedFlag(false);
    MessageRecorder boxes;
    const DialogRun r = run(&CHLminiDView::OnDatenLesen, "cancel");
    EXPECT_TRUE(r.bar.empty());
    EXPECT_TRUE(terminal().frames().empty());
    EXPECT_TRUE(doc.image() == shown);
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ViewCommandsTest, ASecondJobIsRefusedWhileOneRuns)
{
    startTerminal(hlsim::Storage::Events, hl::TimeToTerminalTime(kNow));
    g_release = false;
    QObject other;
    ASSERT_NE(worker.request(kBlockingJob, std::make_shared<hl::TransferArea>(), &other), nullptr);
    doc.onNewDocument();
    MessageRecorder boxes;
    // The user reads the refusal, then gives up with Cancel; the other job ends meanwhile.
    boxes.whileOpen = [](const docview::MessageRequest&) {
        g_release = true;
        QTimer::singleShot(0, [] {
            if (auto* dialog = QApplication::activeModalWidget())
                dialog->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        });
    };
    run(&CHLminiDView::OnDatenLesen, "start");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(boxes.texts[0].startsWith("Die Schnittstelle ist noch mit einem anderen Auftrag beschäftigt"));
    EXPECT_TRUE(terminal().frames().empty());
    EXPECT_FALSE(doc.isModified());
}

// "Daten löschen" reads what the terminal holds first and asks before deleting records that
// no saved readout holds; the document is never touched.
TEST_F(ViewCommandsTest, DeletingAsksFirstWhenTheTerminalsRecordsAreNotSaved)
{
    enum class Doc { Other, SameSaved, SameModified, SameUntitled, SameThenKeyPress };
    struct Case {
        const char* name;
        hlsim::Storage storage;
        int days;        // recorded in the terminal
        Doc doc;         // what the document holds
        QMessageBox::StandardButton answer;
        bool asked, deleted;
    };
    using S = hlsim::Storage;
    using B = QMessageBox::StandardButton;
    const Case cases[] = {
        {"another readout, Nein", S::Events, 7, Doc::Other, B::No, true, false},
        {"another readout, Ja", S::Events, 7, Doc::Other, B::Yes, true, true},
        {"this read, saved", S::Events, 7, Doc::SameSaved, B::No, false, true},
        {"this read, not saved since", S::Events, 7, Doc::SameModified, B::No, true, false},
        {"this read, never saved", S::Events, 7, Doc::SameUntitled, B::No, true, false},
        {"daily statistics, this read, saved", S::Days, 7, Doc::SameSaved, B::No, false, true},
        {"daily statistics, a key pressed since", S::Days, 7, Doc::SameThenKeyPress, B::No, true, false},
        {"an empty terminal", S::Events, 0, Doc::Other, B::No, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hlsim::Config config;
        hlsim::RecordingOptions recording;
        recording.days = c.days;
        recording.storage = c.storage;
        recording.now = kNow;
        hlsim::RecordDays(config.memory, recording);
        config.clock = hl::TimeToTerminalTime(kNow);
        useTerminal(config);

        const hlsim::Memory before = terminal().memory();
        DataImage shown = readouttest::RecordedImage(3, 8, hlsim::Storage::Events, kNow);
        if (c.doc != Doc::Other)
            std::copy(before.begin(), before.end(), shown.data());
        doc.image() = shown;
        doc.setFilePath(c.doc == Doc::SameUntitled ? QString() : QStringLiteral("/tmp/woche.hld"));
        doc.setModifiedFlag(c.doc == Doc::SameModified);
        if (c.doc == Doc::SameThenKeyPress) {
            // A press of F1 today adds to its total in the record at the end pointer, which
            // stays where it is.
            hlsim::Memory pressed = before;
            const int today = (before[hl::kEndPointerOffset] | before[hl::kEndPointerOffset + 1] << 8) - hl::kMemoryStart;
            pressed[static_cast<std::size_t>(today + 2)] += 60;
            terminal().setMemory(pressed);
        }
        const hlsim::Memory held = terminal().memory();

        MessageRecorder boxes(c.answer);
        const DialogRun r = run(&CHLminiDView::OnDatenLoeschen, "start");
        EXPECT_EQ(r.title, "Daten löschen");
        EXPECT_FALSE(r.hadCloseBox);
        if (c.asked) {
            ASSERT_EQ(boxes.texts, std::vector<QString>{CDatenLoeschenDlg::UnsavedDataQuestion()});
            EXPECT_EQ(boxes.requests[0].buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(boxes.requests[0].defaultButton, QMessageBox::No);
        } else {
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0].toStdString();
        }
        const hlsim::Memory memory = terminal().memory();
        if (c.deleted) {
            EXPECT_EQ(memory[hl::kEndPointerOffset] | memory[hl::kEndPointerOffset + 1] << 8, hl::kRecordStart);
            EXPECT_TRUE(std::all_of(memory.begin() + DataImage::kRecords, memory.end() - 1, [](std::uint8_t b) { return b == 0; }));
        } else {
            EXPECT_TRUE(memory == held) << "nothing deleted";
        }
        EXPECT_TRUE(doc.image() == shown);
        EXPECT_EQ(doc.isModified(), c.doc == Doc::SameModified);
    }
}

// The deletion is the dialog's second job: it goes to the worker once the worker has let the
// state read go, however long that takes (the close of a port can), not after some time.
TEST_F(ViewCommandsTest, TheDeletionWaitsUntilTheStateReadHasLetGoOfTheWorker)
{
    hlsim::Config config; // an empty terminal: nothing to ask
    config.clock = hl::TimeToTerminalTime(kNow);
    useTerminal(config);
    doc.onNewDocument();
    g_heldAfterStateRead = false;
    g_letGo = false;
    g_holdAfterStateRead = true;
    MessageRecorder boxes;
    bool openWhileHeld = false;
    std::uint32_t commandWhileHeld = 0;
    std::size_t framesWhileHeld = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = QApplication::activeModalWidget();
        const auto* stateRead = dialog ? dialog->findChild<hl::TransferReply*>() : nullptr;
        // The state read's final report has reached the dialog, which has asked for its next
        // job; the worker still holds the state read.
        if (!g_heldAfterStateRead || !stateRead || !stateRead->isFinished())
            return;
        poll.stop();
        openWhileHeld = dialog->isVisible();
        commandWhileHeld = worker.command();
        framesWhileHeld = terminal().frames().size();
        g_letGo = true;
    });
    poll.start(1);
    const DialogRun r = run(&CHLminiDView::OnDatenLoeschen, "start");
    EXPECT_TRUE(openWhileHeld);
    EXPECT_EQ(commandWhileHeld, std::uint32_t{JOB_READ_RECORD_STATE});
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0].toStdString();
    // The deletion ran to its end after the release.
    EXPECT_GT(terminal().frames().size(), framesWhileHeld + 100);
    EXPECT_EQ(r.bar.back(), 100);
}

TEST_F(ViewCommandsTest, ThePortChoiceGoesToTheStoreOnlyOnOk)
{
    hl::PortTable ports;
    ports.devices[3] = "/dev/ttyUSB7";
    worker.setPorts(ports);
    worker.setComPort(1);
    struct Case {
        const char* button;
        bool storedChoice;
    };
    for (const Case c : {Case{"cancel", false}, Case{"ok", true}}) {
        SCOPED_TRACE(c.button);
        stored.clear();
        int shownNumber = 0;
        QStringList labels;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CComDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                labels << label->text();
            auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("number"));
            shownNumber = number->text().toInt();
            number->setText(QStringLiteral("4"));
            dialog->findChild<QPushButton*>(QLatin1String(c.button))->click();
        });
        view.OnComEinstellen();
        EXPECT_EQ(shownNumber, 2);
        EXPECT_TRUE(labels.contains("COM einstellen")) << labels.join(", ").toStdString();
        if (c.storedChoice) {
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].first, 3);
            EXPECT_EQ(stored[0].second.devices[3], "/dev/ttyUSB7");
        } else {
            EXPECT_TRUE(stored.empty());
        }
    }
}

} // namespace
