// The setup report as drawn: texts, their order, their columns on devices of different
// resolution; the click that opens the editor; the clock commands' messages.
#include "MessageRecorder.h"
#include "PortBoxes.h"
#include "SimFixture.h"
#include "SimulatedLine.h"
#include "TextRecorder.h"
#include "WaitUntil.h"

#include "docview/MessageBox.h"
#include "protocol/TerminalTime.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/ui/CEditKonf.h"
#include "setup/ui/CHLminiApp.h"
#include "setup/ui/CHLminiView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>


using namespace hlmini;

namespace {

using Row = TextRow;

// Paints the whole view once onto the given recording device, ends the painter, and returns the
// texts the device recorded in the order they were drawn.
std::vector<DrawnText> drawOn(TextRecorder& device, CHLminiView& view)
{
    QPainter painter(&device);
    view.draw(painter);
    painter.end();
    return device.texts();
}

// Gives the baseline x of the first drawn text that starts with the prefix. If no text matches, it
// records a non-fatal failure and returns -1, so the comparison that uses it fails as well and the
// test goes on.
qreal xOf(const std::vector<DrawnText>& texts, const QString& prefix)
{
    for (const DrawnText& t : texts)
        if (t.text.startsWith(prefix))
            return t.baseline.x();
    ADD_FAILURE() << "not drawn: " << prefix.toStdString();
    return -1;
}

// Each test gets a fresh document, reset by onNewDocument, and a view built on that document with
// the fixture's worker and no parent.
class CHLminiViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.onNewDocument();
        view = std::make_unique<CHLminiView>(&doc, worker, nullptr);
    }
    // Members are constructed in declaration order, so the worker and the document exist before
    // SetUp hands them to the view.
    hl::TransferWorker worker{hl::LinkProfile::Setup(), {}};
    CHLminiDoc doc;
    std::unique_ptr<CHLminiView> view;
};

TEST_F(CHLminiViewTest, NewDocumentShowsTheDefaultsRowByRow)
{
    TextRecorder device;
    // The texts are compared as drawn, trailing spaces included, so the padding after each value
    // is checked too. When no version is known, the title's middle text is 28 spaces.
    const std::vector<Row> rows = RowsOf(drawOn(device, *view));
    const std::vector<QStringList> expected = {
        {"SetUp Daten Horalux Dere  ", QString(28, ' '), "Ident-Nummer: 0"},
        {"Aufzeichnungsart: ", "Ereignisliste  "},
        {"Batteriebetrieb: ", "freigegeben  ", "Automatisches Ausschalten: ", "65000s          "},
        {"Akustische Meldung: ", "ein  ", "Blinkdauer nach Bedienung: ", "42944s          "},
        {"Bestätigungsaufforderung: ", "aus  ", " ", " "},
        {"Dauer Bestätigungsaufforderung: ", "232s       ", " "},
        {"Interval 1. Aufforderung kleinstes: ", "65000s  ", "größtes ", "65044s       "},
        {"Interval 2.,3... Aufforderungen kleinstes: ", "0s  ", "größtes ", "0s       "},
        {"Anzahl Intervalle: ", "0  "},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].texts, expected[r]) << "row " << r;

    // Rows: the title's height apart, with half a row more below the title.
    const int h = QFontMetrics(QFont(), &device).height();
    // Worked example: with a font height of 16, the title sits 16 + 8 = 24 above the first data
    // row, and rows 1 to 8 span 7 × 16 = 112. With a height of 15, integer halving gives 15 + 7 =
    // 22.
    EXPECT_EQ(rows[1].y - rows[0].y, h + h / 2);
    EXPECT_EQ(rows[8].y - rows[1].y, 7 * h);
}

TEST_F(CHLminiViewTest, ColumnsFollowTheWidestLabelOfTheirGroup)
{
    TextRecorder device;
    const std::vector<DrawnText> texts = drawOn(device, *view);
    const QFontMetrics fm(QFont(), &device);
    // Every expected x is a sum of advances measured on the same device, starting at 0. The label
    // column is as wide as its widest label, and the next label starts after the measured value
    // text.
    const int b = fm.horizontalAdvance("Bestätigungsaufforderung: ");
    const int e = fm.horizontalAdvance("Interval 2.,3... Aufforderungen kleinstes: ");
    EXPECT_EQ(xOf(texts, "Ereignisliste"), b);
    EXPECT_EQ(xOf(texts, "Automatisches"), b + fm.horizontalAdvance("freigegeben  "));
    EXPECT_EQ(xOf(texts, "232s"), e);
    EXPECT_EQ(xOf(texts, "größtes"), e + fm.horizontalAdvance("65000s  "));
}

TEST_F(CHLminiViewTest, VersionReadFromATerminalMovesTheIdentRight)
{
    TextRecorder before;
    const qreal identBefore = xOf(drawOn(before, *view), "Ident-Nummer");

    // Takes the document's own image, sets a known version 1.4 and a new ident, and passes it in
    // through takeReadImage, the path a terminal read takes into the document.
    SetupImage read = doc.image();
    read[SetupImage::kVersionMajor] = 1;
    read[SetupImage::kVersionMinor] = 4;
    read[SetupImage::kVersionKnown] = 1;
    read.setIdent(99999999);
    doc.takeReadImage(read);

    TextRecorder after;
    const std::vector<DrawnText> texts = drawOn(after, *view);
    const std::vector<Row> rows = RowsOf(texts);
    EXPECT_EQ(rows[0].texts, (QStringList{"SetUp Daten Horalux Dere  ", "Version 1.4   ", "Ident-Nummer: 99999999"}));
    const QFontMetrics fm(QFont(), &after);
    // The version text replaces the 28-space placeholder, so the ident moves by the difference of
    // the two widths. For example, if the version text is 90 wide and the spaces are 84, the ident
    // moves 6 to the right.
    EXPECT_EQ(xOf(texts, "Ident-Nummer") - identBefore,
              fm.horizontalAdvance("Version 1.4   ") - fm.horizontalAdvance(QString(28, ' ')));
}

TEST_F(CHLminiViewTest, ThePrinterLayoutUsesThePrintersMetrics)
{
    // The devices record at 96 and 600. The printer's column must come from the printer's own
    // metrics, and 600/96 = 6.25 leaves room above the factor 5 for font rounding.
    TextRecorder screen(96), printer(600);
    const qreal screenX = xOf(drawOn(screen, *view), "Ereignisliste");
    const qreal printerX = xOf(drawOn(printer, *view), "Ereignisliste");
    EXPECT_EQ(printerX, QFontMetrics(QFont(), &printer).horizontalAdvance("Bestätigungsaufforderung: "));
    EXPECT_GT(printerX, 5 * screenX);
}

TEST_F(CHLminiViewTest, ALeftClickOpensTheEditor)
{
    // The view is sized and shown so that the click at (200,150) lands inside its viewport.
    view->resize(300, 200);
    view->show();
    QString opened;
    // The editor runs modally, so sendEvent returns only after the editor closes. The zero timer
    // fires inside the dialog's own event loop: it takes the editor's title and rejects it, or
    // closes any other modal widget so the test cannot hang.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* sheet = qobject_cast<CEditKonf*>(modal)) {
            opened = sheet->windowTitle();
            sheet->reject();
        } else if (modal) {
            modal->close();
        }
    });
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(200, 150), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_EQ(opened, "SetUp Editieren");
    // Rejecting the editor must leave the document unmodified.
    EXPECT_FALSE(doc.isModified());
}

TEST_F(CHLminiViewTest, ClockJobFailuresAndSuccessAreReportedInBoxes)
{
    MessageRecorder boxes;
    // Each error code and the clock-set code must raise exactly one box with its text. The
    // progress and not-empty codes must raise none.
    const std::pair<int, QString> cases[] = {
        {hl::TR_LINE_ERROR, "Schnittstellenfehler"},
        {hl::TR_PORT_ERROR, "Schnittstelle kann nicht geöffnet werden"},
        {hl::TR_CHECK_ERROR, "Fehler Checksumme"},
        {hl::TR_CLOCK_SET, "Zeit im Horalux mini gestellt"},
        {hl::TR_PROGRESS, QString()},
        {hl::TR_NOT_EMPTY, QString()},
    };
    for (const auto& [code, text] : cases) {
        // The recorder is cleared for each code, so a box raised for one code is never counted
        // against the next.
        boxes.clear();
        view->onTransfer(code, 0);
        EXPECT_EQ(boxes.texts, text.isEmpty() ? std::vector<QString>{} : std::vector<QString>{text}) << code;
    }
}

// The view's terminal commands through the real worker against a simulated terminal, on a line
// straight into it: its answers never wait for a busy machine's scheduler (the port is the
// link tests').
class ViewWithTerminalTest : public SimFixture {
protected:
    void SetUp() override
    {
        // User settings are written into the temporary directory for the whole test, so the
        // application's stored settings stay out of the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        hlsim::Config config = withoutFrameTimeout();
        // The simulated terminal starts at a fixed clock, so the time it reports is known in
        // advance.
        config.clock = 0x56E5232Du;
        startSim(config);
    }
    QTemporaryDir dir;
};

TEST_F(ViewWithTerminalTest, ShowsTheTerminalsClockInGermanFormat)
{
    CHLminiApp app;
    // Every line the application's worker opens goes straight to the simulated terminal.
    app.worker().setLineOpener(hltest::SimulatedLineTo(terminal()));

    CHLminiDoc doc;
    doc.onNewDocument();
    CHLminiView view(&doc, app.worker(), nullptr);
    MessageRecorder boxes;
    // OnUhrLesen starts the clock read and returns before the answer arrives. WaitUntil lets
    // events run until a box appears, and fails if none does.
    view.OnUhrLesen();
    ASSERT_TRUE(hltest::WaitUntil([&] { return !boxes.texts.empty(); }));
    const std::vector<QString> shown = boxes.texts;
    ASSERT_EQ(shown.size(), 1u);
    // The simulated clock runs on; a few seconds either way are no fault.
    EXPECT_TRUE(shown[0].startsWith("aktuelle Uhrzeit Horalux mini: 15.06.2000 14:30,0")) << shown[0].toStdString();
}

// "SetUp lesen" from the view: only a completed read changes the document.
TEST_F(ViewWithTerminalTest, OnlyACompletedReadChangesTheDocument)
{
    // One application, document and view serve all three cases in turn. Each case resets the
    // document and the port settings.
    CHLminiApp app;
    CHLminiDoc doc;
    CHLminiView view(&doc, app.worker(), nullptr);
    MessageRecorder boxes;
    // Presses a button of the modal dialog once its event loop runs.
    auto press = [](const QString& name) {
        QTimer::singleShot(0, [name] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* button = dialog->findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr);
            button->click();
        });
    };
    struct Case {
        const char* name;
        bool terminal; // else the port, whose device is missing
        const char* button;
        bool read;
    };
    const Case cases[] = {
        {"cancel", true, "cancel", false},
        {"port missing", false, "start", false},
        {"read", true, "start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.onNewDocument();
        hl::PortTable ports;
        // Port 0 names a device that does not exist. With no line opener, the worker uses that
        // device, and the open fails.
        ports.devices[0] = "/dev/does-not-exist-hl";
        app.worker().setPorts(ports);
        app.worker().setComPort(0);
        app.worker().setLineOpener(c.terminal ? hltest::SimulatedLineTo(terminal()) : nullptr);
        // The worker frees itself only after the previous case's final report, which may
        // already have closed that dialog; a start before then would be refused as busy.
        ASSERT_TRUE(hltest::WaitUntil([&] { return app.worker().command() == 0; }));
        press(QString::fromLatin1(c.button));
        // OnSetupLesen returns once its modal dialog closes. At that point a cancel or a failed
        // start has left the document unmodified.
        view.OnSetupLesen();
        EXPECT_EQ(doc.isModified(), c.read);
        if (c.read) {
            // After a completed read, the document holds the terminal's image, and these four
            // bytes are checked against the values the simulated terminal supplies.
            EXPECT_EQ(doc.image()[512], 1);
            EXPECT_EQ(doc.image()[513], 1);
            EXPECT_EQ(doc.image()[514], 4);
            EXPECT_EQ(doc.image()[515], 1);
        } else {
            // A cancelled or failed read leaves the image equal to a new one, byte for byte.
            EXPECT_TRUE(doc.image() == SetupImage::NewImage());
        }
    }
    // Over all three cases, only the missing port raises a box. Cancel and the completed read
    // raise none.
    EXPECT_EQ(boxes.texts, std::vector<QString>{hltest::WithPortAdvice(hltest::kMissingPortBox, app.worker())});
}

} // namespace
