/*
 * Drives the four-page setup editor sheet CEditKonf in two ways: on a CHLminiDoc through
 * CEditKonf::EditDocument, and standalone on SetupEditValues from LoadEditValues. Controls are
 * found by object name on a page, filled or clicked, and the results are read back as document
 * bytes, as the sheet's values(), or as the message boxes it showed. MessageRecorder replaces the
 * message box with a hook that records text and icon and answers OK, so refusals never block a
 * test. Validation tests check that a refused page keeps the sheet, the page and the focus,
 * whether OK or a page change triggered the refusal.
 */
#include "setup/ui/CEditKonf.h"

#include "docview/DataExchange.h"
#include "docview/MessageBox.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/ui/CEditBest.h"
#include "setup/ui/CEditFTast.h"
#include "terminal/Cp1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hlmini::CEditKonf;
using hlmini::CHLminiDoc;
using hlmini::LoadEditValues;
using hlmini::SetupEditValues;
using hlmini::SetupImage;

// Records every message box and answers it with OK.
class MessageRecorder {
public:
    // Installs the hook for the recorder's lifetime and keeps the one it replaced. The destructor
    // puts that one back, so a recorder never leaves its hook behind.
    MessageRecorder()
    {
        previous_ = docview::SetMessageHook([this](const docview::MessageRequest& r) {
            texts.push_back(r.text);
            icons.push_back(r.icon);
            return QMessageBox::Ok;
        });
    }
    ~MessageRecorder() { docview::SetMessageHook(previous_); }
    std::vector<QString> texts;
    std::vector<docview::MessageIcon> icons;

private:
    docview::MessageHook previous_;
};

// Looks up a control by object name below one page. A missing control records a test failure, but
// the null pointer is still handed to the caller.
template <typename T = QLineEdit>
T* Control(const CEditKonf& sheet, int page, const char* id)
{
    T* c = sheet.page(page)->findChild<T*>(QLatin1String(id));
    EXPECT_NE(c, nullptr) << "page " << page << " control " << id;
    return c;
}

QLineEdit* Field(const CEditKonf& sheet, int page, const char* id) { return Control<QLineEdit>(sheet, page, id); }

void Click(QAbstractButton* button, int times = 1)
{
    for (int i = 0; i < times; ++i)
        button->click();
}

// Runs the whole editor on `doc`; `drive` works the sheet while it runs modally.
bool RunEditor(CHLminiDoc& doc, const std::function<void(CEditKonf&)>& drive)
{
    // EditDocument runs the sheet modally, so drive is queued on a zero timer that fires once the
    // modal event loop runs. It picks the first visible top-level CEditKonf. driven shows that
    // this happened. The returned result is EditDocument's: true after OK and false after Cancel
    // in these tests.
    bool driven = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* sheet = qobject_cast<CEditKonf*>(w); sheet && sheet->isVisible()) {
                driven = true;
                drive(*sheet);
                return;
            }
        }
    });
    const bool ok = CEditKonf::EditDocument(doc, nullptr);
    EXPECT_TRUE(driven);
    return ok;
}

// Copies count bytes starting at from as ints, so gtest prints mismatches as numbers rather than
// characters.
std::vector<int> Bytes(const SetupImage& image, int from, int count)
{
    std::vector<int> out;
    for (int i = from; i < from + count; ++i)
        out.push_back(image[i]);
    return out;
}

class EditorOnDocument : public ::testing::Test {
protected:
    // Each test starts on a new document. redraws counts viewsNeedUpdate signals: the tests expect
    // one after an accepted edit and none after a cancelled one.
    void SetUp() override
    {
        doc.onNewDocument();
        QObject::connect(&doc, &docview::Document::viewsNeedUpdate, [this] { ++redraws; });
    }
    CHLminiDoc doc;
    int redraws = 0;
    // Constructed with the fixture, so its hook is in place before any sheet opens.
    MessageRecorder messages;
};

// The sheet opens on the ident page with Apply disabled. reject ends the modal loop.
TEST_F(EditorOnDocument, SheetHasItsCaptionTabsAndButtons)
{
    RunEditor(doc, [](CEditKonf& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("SetUp Editieren"));
        auto* tabs = sheet.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        const QStringList captions = {QStringLiteral("Ident Nummer"), QStringLiteral("Bezeichnung der F-Tasten"),
                                      QStringLiteral("Grundeinstellung"), QStringLiteral("Bestätigungsaufforderung")};
        ASSERT_EQ(tabs->count(), captions.size());
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_EQ(tabs->tabText(i), captions[i]);
        EXPECT_EQ(sheet.currentPage(), CEditKonf::IdentPage);
        EXPECT_EQ(sheet.okButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(sheet.cancelButton()->text(), QStringLiteral("Abbrechen"));
        EXPECT_EQ(sheet.applyButton()->text(), QStringLiteral("Übernehmen"));
        EXPECT_FALSE(sheet.applyButton()->isEnabled());
        sheet.reject();
    });
}

// OK after visiting every page stores bytes identical to before, yet it still marks the document
// modified and asks for exactly one redraw.
TEST_F(EditorOnDocument, OkWithoutChangesKeepsBytesAndMarksModified)
{
    const SetupImage before = doc.image();
    EXPECT_TRUE(RunEditor(doc, [](CEditKonf& sheet) {
        for (int page : {1, 2, 3, 0, 3})  // every page visited, ending on the last
            EXPECT_TRUE(sheet.setCurrentPage(page));
        sheet.okButton()->click();
    }));
    EXPECT_EQ(doc.image(), before);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(messages.texts.empty());
}

// Cancel drops changes on all four pages, including three clicks on the count's down arrow. The
// document keeps its bytes, stays unmodified and gets no redraw.
TEST_F(EditorOnDocument, CancelAfterChangesOnSeveralPagesChangesNothing)
{
    const SetupImage before = doc.image();
    EXPECT_FALSE(RunEditor(doc, [](CEditKonf& sheet) {
        Field(sheet, 0, "1012")->setText(QStringLiteral("4711"));
        ASSERT_TRUE(sheet.setCurrentPage(1));
        Field(sheet, 1, "1026")->setText(QStringLiteral("Pause"));
        Click(sheet.page(1)->findChild<QToolButton*>(QStringLiteral("1049down")), 3);
        ASSERT_TRUE(sheet.setCurrentPage(2));
        Control<QCheckBox>(sheet, 2, "1001")->click();
        ASSERT_TRUE(sheet.setCurrentPage(3));
        Control<QCheckBox>(sheet, 3, "1009")->click();
        sheet.cancelButton()->click();
    }));
    EXPECT_EQ(doc.image(), before);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(redraws, 0);
}

// With the prompt off, a time-out of 100 goes into bytes 6 and 7 as 0x64, 0x00. The largest 1st
// interval read back from the image is 64868.
TEST_F(EditorOnDocument, PromptOffTimeOutKeepsLargestFirstIntervalAbsolute)
{
    RunEditor(doc, [](CEditKonf& sheet) {
        ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::PromptPage));
        Field(sheet, 3, "1010")->setText(QStringLiteral("100"));
        sheet.okButton()->click();
    });
    EXPECT_EQ(Bytes(doc.image(), 6, 4), (std::vector<int>{0x64, 0x00, 253, 8}));
    EXPECT_EQ(LoadEditValues(doc.image()).largest1, 64868);
    EXPECT_TRUE(messages.texts.empty());
}

// With the prompt on, smallest 30 and largest 60 are stored as 30 in bytes 6..7 and 60 - 30 = 30
// in bytes 8..9. The time-out of 999 is ignored and the PromptOff flag is cleared.
TEST_F(EditorOnDocument, PromptOnStoresSmallestAndLargestIgnoringTimeOut)
{
    RunEditor(doc, [](CEditKonf& sheet) {
        ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::PromptPage));
        Control<QCheckBox>(sheet, 3, "1009")->click();
        Field(sheet, 3, "1004")->setText(QStringLiteral("30"));
        Field(sheet, 3, "1005")->setText(QStringLiteral("60"));
        Field(sheet, 3, "1010")->setText(QStringLiteral("999"));
        sheet.okButton()->click();
    });
    EXPECT_EQ(Bytes(doc.image(), 6, 4), (std::vector<int>{0x1E, 0x00, 0x1E, 0x00}));
    EXPECT_FALSE(doc.image().flag(SetupImage::PromptOff));
}

// All key names are filled first. F20's name is typed while 20 keys are active, then 15 steps down
// leave 5. Byte 19 then holds 7, the count plus 2, and names beyond the count such as F6 and F20
// are still stored.
TEST_F(EditorOnDocument, FiveKeysStillStoreTheOtherNames)
{
    for (int k = 0; k < SetupImage::kKeyCount; ++k)
        ASSERT_TRUE(doc.SetFTastName(k, QStringLiteral("Taste %1").arg(k + 1)));
    RunEditor(doc, [](CEditKonf& sheet) {
        ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::KeysPage));
        Field(sheet, 1, "1047")->setText(QStringLiteral("Reise"));  // F20, before it greys
        Click(sheet.page(1)->findChild<QToolButton*>(QStringLiteral("1049down")), 15);
        EXPECT_EQ(Field(sheet, 1, "1048")->text(), QStringLiteral("5"));
        sheet.okButton()->click();
    });
    EXPECT_EQ(doc.image()[19], 7);
    EXPECT_EQ(doc.GetFTastName(5), QStringLiteral("Taste 6"));
    EXPECT_EQ(doc.GetFTastName(19), QStringLiteral("Reise"));
}

// F3's name occupies the 15 bytes from 35 + 2 * 15. Shortening it to "Bür", with ü stored as the
// Windows-1252 byte 0xFC, must zero the other 12 bytes rather than leave the end of the old
// 15-character name.
TEST_F(EditorOnDocument, ShortenedNameLeavesZeroBytes)
{
    ASSERT_TRUE(doc.SetFTastName(2, QStringLiteral("Fünfzehn Zeiche")));
    RunEditor(doc, [](CEditKonf& sheet) {
        ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::KeysPage));
        QLineEdit* f3 = Field(sheet, 1, "1028");
        EXPECT_EQ(f3->text(), QStringLiteral("Fünfzehn Zeiche"));
        f3->setText(QStringLiteral("Büro"));
        f3->backspace();
        sheet.okButton()->click();
    });
    EXPECT_EQ(Bytes(doc.image(), 35 + 2 * 15, 15),
              (std::vector<int>{'B', 0xFC, 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The sheet opens on the ident field with its text selected: typing replaces the old ident,
// and Enter confirms the sheet.
TEST_F(EditorOnDocument, TypingIntoTheFirstFieldReplacesItsValue)
{
    doc.image().setIdent(4711);
    EXPECT_TRUE(RunEditor(doc, [](CEditKonf& sheet) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, Field(sheet, 0, "1012"));
        QTest::keyClicks(focus, QStringLiteral("1234"));
        QTest::keyClick(focus, Qt::Key_Return);
        // If Enter did not accept the sheet, reject ends the modal loop so the ident check below
        // fails instead of hanging.
        if (sheet.isVisible())
            sheet.reject();
    }));
    EXPECT_EQ(doc.image().ident(), 1234);
}

// The issue's own case: a new setup, prompt off, time-out 65100. The sheet must not store
// a largest 1st interval that nobody saw (65100 + the low byte of -56 = 65300).
TEST_F(EditorOnDocument, TimeOutAboveTheLargestFirstIntervalIsRefusedAndNothingStored)
{
    const SetupImage before = doc.image();
    // OK must be refused and the sheet kept; the only message names the range 0..65000. Cancel
    // then makes EditDocument return false.
    EXPECT_FALSE(RunEditor(doc, [this](CEditKonf& sheet) {
        ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::PromptPage));
        Field(sheet, 3, "1010")->setText(QStringLiteral("65100"));
        sheet.okButton()->click();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(messages.texts, std::vector<QString>{docview::IntegerRangeMessage(0, 65000)});
        sheet.cancelButton()->click();
    }));
    EXPECT_EQ(doc.image(), before);
}

// A page never opened hands back what it was given, even a value it would refuse.
TEST_F(EditorOnDocument, UnvisitedPageIsNotChecked)
{
    doc.image().set16(SetupImage::kBlink, 0);  // blink duration -256
    const SetupImage before = doc.image();
    // OK is pressed straight from the ident page, so the basic page holding the blink value is
    // never opened.
    EXPECT_TRUE(RunEditor(doc, [](CEditKonf& sheet) { sheet.okButton()->click(); }));
    EXPECT_EQ(doc.image(), before);
    EXPECT_TRUE(messages.texts.empty());
}

// One refusal or pass case: page is where the sheet starts and must stay, and message is the exact
// text expected with the refusal.
struct ValidationCase {
    const char* what;
    std::function<void(CEditKonf&)> setUp;  // the sheet starts on the page under test
    int page;
    const char* field;     // the field refused, nullptr when OK must pass
    QString message;
};

// Each case edits one page of a new setup, then presses OK and also tries to leave the
// page: a refusal shows its message, keeps the page, focuses the field and keeps the sheet
// open; a pass closes the sheet.
TEST(EditorValidation, RefusesBadInputOnOkAndOnLeavingThePage)
{
    using docview::IntegerRangeMessage;
    using docview::NotAnIntegerMessage;
    // set types text into one field by object name, and both runs two setups in order. promptOn
    // and promptOff are the same click on the prompt box, so what they do depends on how many
    // clicks came before.
    auto set = [](int page, const char* id, const char* text) {
        return [=](CEditKonf& s) { Field(s, page, id)->setText(QString::fromUtf8(text)); };
    };
    auto promptOn = [](CEditKonf& s) { Control<QCheckBox>(s, 3, "1009")->click(); };
    auto promptOff = promptOn;  // the second click
    auto both = [](std::function<void(CEditKonf&)> a, std::function<void(CEditKonf&)> b) {
        return [=](CEditKonf& s) { a(s); b(s); };
    };
    // The cases show these rules. Surrounding spaces are accepted around an integer. Blink is
    // reported before switch-off when both are bad. A largest value's lower bound is its smallest.
    // Loaded values that were not retyped pass, such as 65044. Disabled fields take no range
    // check. A largest 1st of 5 typed into the disabled field still bounds the time-out of 65000,
    // refusing it with 0..5.
    const ValidationCase cases[] = {
        {"ident too long", set(0, "1012", "123456789"), 0, "1012", IntegerRangeMessage(0, 99999999)},
        {"ident negative", set(0, "1012", "-1"), 0, "1012", IntegerRangeMessage(0, 99999999)},
        {"ident empty", set(0, "1012", ""), 0, "1012", NotAnIntegerMessage()},
        {"ident 8 digits", set(0, "1012", " 99999999 "), 0, nullptr, {}},
        {"blink 65001", set(2, "1011", "65001"), 2, "1011", IntegerRangeMessage(0, 65000)},
        {"switch-off 65001", set(2, "1010", "65001"), 2, "1010", IntegerRangeMessage(0, 65000)},
        {"switch-off text", set(2, "1010", "1 h"), 2, "1010", NotAnIntegerMessage()},
        {"blink first in order", both(set(2, "1010", "x"), set(2, "1011", "70000")), 2, "1011",
         IntegerRangeMessage(0, 65000)},
        {"blink 65000", set(2, "1011", "65000"), 2, nullptr, {}},
        {"time-out 65001", set(3, "1010", "65001"), 3, "1010", IntegerRangeMessage(0, 65000)},
        {"time-out 65000", set(3, "1010", "65000"), 3, nullptr, {}},
        {"time-out empty", set(3, "1010", ""), 3, "1010", NotAnIntegerMessage()},
        {"prompt duration 256", both(promptOn, set(3, "1003", "256")), 3, "1003", IntegerRangeMessage(0, 255)},
        {"intervals -1", both(promptOn, set(3, "1008", "-1")), 3, "1008", IntegerRangeMessage(0, 100)},
        {"intervals 101", both(promptOn, set(3, "1008", "101")), 3, "1008", IntegerRangeMessage(0, 100)},
        {"intervals 100", both(promptOn, set(3, "1008", "100")), 3, nullptr, {}},
        {"smallest 1st 65001", both(promptOn, set(3, "1004", "65001")), 3, "1004", IntegerRangeMessage(0, 65000)},
        {"largest 1st 65045", both(promptOn, set(3, "1005", "65045")), 3, "1005", IntegerRangeMessage(0, 65000)},
        {"smallest 2nd -5", both(promptOn, set(3, "1006", "-5")), 3, "1006", IntegerRangeMessage(0, 65000)},
        {"largest 2nd 65001", both(promptOn, set(3, "1007", "65001")), 3, "1007", IntegerRangeMessage(0, 65000)},
        {"largest 1st below smallest", both(promptOn, both(set(3, "1004", "30"), set(3, "1005", "20"))), 3, "1005",
         IntegerRangeMessage(30, 65000)},
        {"largest 2nd below smallest", both(promptOn, both(set(3, "1006", "10"), set(3, "1007", "9"))), 3, "1007",
         IntegerRangeMessage(10, 65000)},
        // With the prompt off the 1st span is stored against the time-out.
        {"time-out above the greyed largest 1st",
         both(both(promptOn, set(3, "1005", "60")), both(promptOff, set(3, "1010", "61"))), 3, "1010",
         IntegerRangeMessage(0, 60)},
        {"time-out up to the greyed largest 1st",
         both(both(promptOn, set(3, "1005", "60")), both(promptOff, set(3, "1010", "60"))), 3, nullptr, {}},
        {"greyed field not integer", both(promptOn, set(3, "1008", "")), 3, "1008", NotAnIntegerMessage()},
        // Exemptions.
        {"new setup's 65044 with prompt on", promptOn, 3, nullptr, {}},
        {"new setup's 65044 above a lowered smallest", both(promptOn, set(3, "1004", "100")), 3, nullptr, {}},
        {"largest equal to smallest", both(promptOn, both(set(3, "1006", "10"), set(3, "1007", "10"))), 3, nullptr,
         {}},
        {"greyed prompt duration", set(3, "1003", "300"), 3, nullptr, {}},
        {"greyed time-out", both(promptOn, set(3, "1010", "70000")), 3, nullptr, {}},
        {"greyed largest below smallest", both(set(3, "1006", "10"), set(3, "1007", "5")), 3, nullptr, {}},
        {"greyed largest 1st below the time-out", set(3, "1005", "5"), 3, "1010", IntegerRangeMessage(0, 5)},
    };
    // Each case gets a new recorder and a new standalone sheet, so messages and state start empty.
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder messages;
        CEditKonf sheet(LoadEditValues(SetupImage::NewImage()));
        sheet.show();
        ASSERT_TRUE(sheet.setCurrentPage(c.page));
        c.setUp(sheet);
        sheet.okButton()->click();
        // A pass means no message and the dialog result Accepted.
        if (!c.field) {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
            continue;
        }
        // A refusal shows exactly one exclamation message with the expected text, keeps the sheet
        // visible on its page and puts focus on the refused field.
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], c.message);
        EXPECT_EQ(messages.icons[0], docview::MessageIcon::Exclamation);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.currentPage(), c.page);
        EXPECT_EQ(sheet.focusWidget(), Field(sheet, c.page, c.field));

        // A move to the next page (3 wraps to 0) must be refused too, with its own message.
        // Neither currentPage nor the tab widget may move.
        messages.texts.clear();
        EXPECT_FALSE(sheet.setCurrentPage((c.page + 1) % 4));
        EXPECT_EQ(sheet.currentPage(), c.page);
        EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), c.page);
        EXPECT_EQ(messages.texts.size(), 1u);
    }
}

// The values a sheet is given pass unchanged, whatever their range.
TEST(EditorValidation, ValuesHeldWhenOpenedPass)
{
    MessageRecorder messages;
    SetupEditValues v = LoadEditValues(SetupImage::NewImage());
    // Prompt duration 300, and smallest 70000 above its largest of 10, are all out of range. Yet
    // OK on the visited prompt page accepts, and values() returns them exactly.
    v.promptActive = 1;
    v.promptDuration = 300;
    v.smallest23 = 70000;
    v.largest23 = 10;
    CEditKonf sheet(v);
    sheet.show();
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::PromptPage));
    sheet.okButton()->click();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.values(), v);
}

TEST(EditorValidation, NameTooLongPutThereByOtherMeans)
{
    MessageRecorder messages;
    CEditKonf sheet(LoadEditValues(SetupImage::NewImage()));
    sheet.show();
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::KeysPage));
    QLineEdit* f4 = Field(sheet, 1, "1029");
    // The length limit is lifted so that 16 characters get in. OK must still refuse with the
    // 15-character message, focus F4's field and stay open.
    f4->setMaxLength(32767);
    f4->setText(QStringLiteral("Sechzehn Zeichen"));
    sheet.okButton()->click();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Geben Sie bitte nicht mehr als 15 Zeichen ein."));
    EXPECT_EQ(messages.icons[0], docview::MessageIcon::Exclamation);
    EXPECT_EQ(sheet.focusWidget(), f4);
    EXPECT_TRUE(sheet.isVisible());
}

TEST(EditorKeysPage, NameFieldsTakeFifteenWindows1252CharactersOnly)
{
    CEditKonf sheet(LoadEditValues(SetupImage::NewImage()));
    sheet.show();
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::KeysPage));
    QLineEdit* f1 = Field(sheet, 1, "1026");
    f1->setFocus();
    // Keys are sent one at a time, as typing would. Ω and Ł, which are outside Windows-1252, are
    // dropped, while €, ä, ß and ‰ stay. Of the 16 letters that follow only 11 fit, giving 4 + 11
    // = 15.
    auto type = [&](const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f1, &press);
        }
    };
    type(QStringLiteral("Ω€äß‰Ł"));
    EXPECT_EQ(f1->text(), QStringLiteral("€äß‰"));
    type(QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(f1->text(), QStringLiteral("€äß‰abcdefghijk"));

    // The validator and the stored code page agree on every character.
    const QValidator* validator = f1->validator();
    ASSERT_NE(validator, nullptr);
    // Every BMP code point outside the surrogate range, taken singly, must be accepted exactly
    // when FitsCp1252 says it fits. The first disagreement stops the loop and is printed in hex.
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        QString text(QChar(static_cast<char16_t>(u)));
        int pos = 0;
        const bool accepted = validator->validate(text, pos) == QValidator::Acceptable;
        ASSERT_EQ(accepted, terminal::FitsCp1252(text)) << std::hex << static_cast<unsigned>(u);
    }
}

// storedKeys is written with setKeyCount, arrow is the tool button's object name, clicks is how
// often it is pressed, and expected is the count shown afterwards.
struct ArrowCase {
    int storedKeys;
    const char* arrow;
    int clicks;
    int expected;
};

TEST(EditorKeysPage, UpDownStaysWithinOneToTwentyAndGreysUnusedKeys)
{
    // The count stays within 1..20. Up at 20 and down at 1 change nothing, 25 downs from 20 stop
    // at 1, and 19 ups from 1 reach 20. A stored -2 or 0 becomes 1 on the first click.
    const ArrowCase cases[] = {
        {20, "1049up", 1, 20},   {20, "1049down", 25, 1}, {1, "1049down", 1, 1}, {1, "1049up", 19, 20},
        {5, "1049up", 2, 7},     {-2, "1049up", 1, 1},    {-2, "1049down", 1, 1}, {0, "1049up", 1, 1},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.storedKeys));
        SetupImage image = SetupImage::NewImage();
        image.setKeyCount(c.storedKeys);
        CEditKonf sheet(LoadEditValues(image));
        ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::KeysPage));
        auto* page = qobject_cast<hlmini::CEditFTast*>(sheet.page(CEditKonf::KeysPage));
        ASSERT_NE(page, nullptr);
        Click(page->findChild<QToolButton*>(QLatin1String(c.arrow)), c.clicks);
        EXPECT_EQ(page->countField()->text(), QString::number(c.expected));
        // Name fields and key labels are enabled exactly for keys below the count; with 7 that is
        // F1..F7.
        for (int k = 0; k < SetupImage::kKeyCount; ++k) {
            EXPECT_EQ(page->nameField(k)->isEnabled(), k < c.expected) << "F" << k + 1;
            EXPECT_EQ(page->keyLabel(k)->isEnabled(), k < c.expected) << "F" << k + 1;
        }
        sheet.okButton()->click();
        EXPECT_EQ(sheet.values().keyCount, c.expected);
    }
}

// A default-built SetupImage, unlike NewImage, gives the count -2. It is shown read-only, with
// every name field disabled.
TEST(EditorKeysPage, NeverSetUpShowsMinusTwoWithAllNamesGreyed)
{
    CEditKonf sheet(LoadEditValues(SetupImage()));
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::KeysPage));
    auto* page = qobject_cast<hlmini::CEditFTast*>(sheet.page(CEditKonf::KeysPage));
    EXPECT_EQ(page->countField()->text(), QStringLiteral("-2"));
    EXPECT_TRUE(page->countField()->isReadOnly());
    for (int k = 0; k < SetupImage::kKeyCount; ++k)
        EXPECT_FALSE(page->nameField(k)->isEnabled()) << "F" << k + 1;
    // Leaving the page and OK hand the -2 back unchanged.
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::IdentPage));
    sheet.okButton()->click();
    EXPECT_EQ(sheet.values().keyCount, -2);
}

// Starting from the new image's 20, Down, Down, Up, Down gives 18. F19's field (index 18) is then
// disabled while F18's stays enabled.
TEST(EditorKeysPage, ArrowKeysInTheCountFieldStepToo)
{
    CEditKonf sheet(LoadEditValues(SetupImage::NewImage()));
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::KeysPage));
    auto* page = qobject_cast<hlmini::CEditFTast*>(sheet.page(CEditKonf::KeysPage));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(page->countField(), &press);
    }
    EXPECT_EQ(page->countField()->text(), QStringLiteral("18"));
    EXPECT_FALSE(page->nameField(18)->isEnabled());
    EXPECT_TRUE(page->nameField(17)->isEnabled());
}

// Ctrl+Tab and Ctrl+PgDn go forward, Ctrl+Shift+Tab and Ctrl+PgUp back, round the ends, from
// a field as from the buttons; each page opens on its first control, an edit field with its
// text selected. A page that refuses its input keeps the sheet where it is. The sheet is
// opened over a document window, as the program opens it: the document windows' area, which
// switches its windows with Ctrl+Tab, must not take the key away from the sheet.
TEST(EditorKeyboard, CtrlTabAndCtrlPageKeysSwitchPages)
{
    MessageRecorder messages;
    QMdiArea area;
    QMdiSubWindow* window = area.addSubWindow(new QWidget);
    area.show();
    CEditKonf sheet(LoadEditValues(SetupImage::NewImage()), window->widget());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {Qt::Key_Tab, ctrl, 1},     {Qt::Key_PageDown, ctrl, 2},
        {Qt::Key_Tab, ctrl, 3},     {Qt::Key_Tab, ctrl, 0},
        {Qt::Key_Backtab, ctrl | Qt::ShiftModifier, 3}, {Qt::Key_PageUp, ctrl, 2},
        {Qt::Key_PageUp, ctrl, 1},  {Qt::Key_PageUp, ctrl, 0},
    };
    // The steps walk forward 0 to 3 with a wrap to 0, then back with a wrap to 3 and down to 0,
    // checking the landed page and its focus after each key.
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(sheet.currentPage(), step.page);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(sheet.page(step.page)->isAncestorOf(focus)) << focus->objectName().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), Field(sheet, 0, "1012"));

    // The same keys must work while the OK button, which is outside every page, has focus.
    sheet.okButton()->setFocus();
    QTest::keyClick(sheet.okButton(), Qt::Key_PageDown, ctrl);
    EXPECT_EQ(sheet.currentPage(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, ctrl);
    ASSERT_EQ(sheet.currentPage(), 0);

    // "x" is not an integer, so Ctrl+Tab is refused with one message, the page stays 0 and focus
    // returns to the ident field.
    Field(sheet, 0, "1012")->setText(QStringLiteral("x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, ctrl);
    EXPECT_EQ(sheet.currentPage(), 0);
    EXPECT_EQ(messages.texts, std::vector<QString>{docview::NotAnIntegerMessage()});
    EXPECT_EQ(QApplication::focusWidget(), Field(sheet, 0, "1012"));
}

TEST(EditorPromptPage, CheckBoxSwapsTheGroupAndTheTimeOutRow)
{
    // For off, on and off again, the 28 prompt controls must be enabled exactly when the box is
    // checked, and the four time-out controls exactly when it is not. The box itself stays enabled
    // throughout.
    CEditKonf sheet(LoadEditValues(SetupImage::NewImage()));  // prompt off
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::PromptPage));
    QWidget* page = sheet.page(CEditKonf::PromptPage);
    const char* group[] = {"1067", "1003", "1004", "1005", "1006", "1007", "1008", "1039", "1036", "1042",
                           "1050", "1051", "1052", "1053", "1054", "1055", "1056", "1057", "1058", "1059",
                           "1060", "1061", "1062", "1063", "1064", "1065", "1066", "1071"};
    const char* timeoutRow[] = {"1010", "1068", "1069", "1070"};
    auto* box = page->findChild<QCheckBox*>(QStringLiteral("1009"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    for (bool active : {false, true, false}) {
        SCOPED_TRACE(active ? "prompt on" : "prompt off");
        for (const char* id : group) {
            QWidget* w = page->findChild<QWidget*>(QLatin1String(id));
            ASSERT_NE(w, nullptr) << id;
            EXPECT_EQ(w->isEnabled(), active) << id;
        }
        for (const char* id : timeoutRow) {
            QWidget* w = page->findChild<QWidget*>(QLatin1String(id));
            ASSERT_NE(w, nullptr) << id;
            EXPECT_EQ(w->isEnabled(), !active) << id;
        }
        EXPECT_TRUE(box->isEnabled());
        box->click();
    }
}

TEST(EditorBasicPage, ControlsShowTheLoadedValues)
{
    SetupImage image = SetupImage::NewImage();
    // With EventRecording cleared and AcousticOff set, box 1002 is unchecked and radio 1038
    // checked, and the fields show 65000 and 42944. Clicking radio 1024 and box 1002 then gives
    // storageMethod 0 and acousticMessages 1.
    image.setFlag(SetupImage::EventRecording, false);
    image.setFlag(SetupImage::AcousticOff, true);
    CEditKonf sheet(LoadEditValues(image));
    ASSERT_TRUE(sheet.setCurrentPage(CEditKonf::BasicPage));
    EXPECT_TRUE(Control<QCheckBox>(sheet, 2, "1001")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(sheet, 2, "1002")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(sheet, 2, "1024")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(sheet, 2, "1038")->isChecked());
    EXPECT_EQ(Field(sheet, 2, "1010")->text(), QStringLiteral("65000"));
    EXPECT_EQ(Field(sheet, 2, "1011")->text(), QStringLiteral("42944"));

    Control<QRadioButton>(sheet, 2, "1024")->click();
    Control<QCheckBox>(sheet, 2, "1002")->click();
    sheet.okButton()->click();
    EXPECT_EQ(sheet.values().storageMethod, 0);
    EXPECT_EQ(sheet.values().acousticMessages, 1);
}

// Whatever the font, every text is whole and no caption runs into another control.
TEST(EditorLayout, TextsAreWholeAndOverlapNothing)
{
    // Only a page's direct children are checked. Each must lie within the page. A word-wrapped
    // label must be at least as tall as its text needs at its width. Other captioned controls
    // except line edits must be at least as wide as their size hint. No two non-group-box children
    // may overlap.
    CEditKonf sheet(LoadEditValues(SetupImage::NewImage()));
    for (int p = 0; p < 4; ++p) {
        QWidget* page = sheet.page(p);
        SCOPED_TRACE(page->windowTitle().toStdString());
        const QList<QWidget*> all = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* w : all) {
            // text and title are joined, so labels, buttons and group boxes all give a caption for
            // the failure messages.
            const QString text = w->property("text").toString() + w->property("title").toString();
            EXPECT_TRUE(page->rect().contains(w->geometry())) << text.toStdString();
            auto* label = qobject_cast<QLabel*>(w);
            if (label && label->wordWrap()) {
                EXPECT_GE(w->height(), label->heightForWidth(w->width())) << text.toStdString();
            } else if (!text.isEmpty() && !qobject_cast<QLineEdit*>(w)) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << text.toStdString();
            }
            if (qobject_cast<QGroupBox*>(w))
                continue;
            for (QWidget* other : all) {
                if (other == w || qobject_cast<QGroupBox*>(other))
                    continue;
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << text.toStdString() << " / " << other->objectName().toStdString() << " "
                    << other->property("text").toString().toStdString();
            }
        }
    }
}

} // namespace
