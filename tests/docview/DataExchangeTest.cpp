/*
 * Tests docview's integer parsing, the German refusal texts, and the Exchange and Check functions
 * that move values between Qt widgets and variables. With false as the last argument an Exchange
 * function loads the value into the widget; with true it stores the widget's text into the value.
 * The fixture's MessageRecorder captures each message request. This lets the tests check a
 * refusal's text, icon and buttons, and that the refused field gets the focus.
 */
#include "docview/DataExchange.h"

#include "MessageRecorder.h"

#include "docview/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using docview::MessageIcon;
using docview::MessageRequest;

// A nullopt expectation means the text must be refused.
struct ParseCase {
    const char* text;
    std::optional<int> expected;
};

TEST(DataExchangeParseInt, AcceptsOnlySignedDecimalWithBlanksAround)
{
    // The limits are those of a 32-bit int: 2147483647 and -2147483648 pass, and one beyond either
    // fails. The minimum is written as -2147483647 - 1 because 2147483648 does not fit in int.
    // Leading zeros are plain decimal, so 007 is 7. Blanks and tabs around the number are allowed,
    // but a leading newline, a bare sign, a blank after the sign, a hex prefix, a fraction or an
    // exponent are refused.
    const ParseCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-1", -1},
        {"  12\t", 12},
        {"\t-3 ", -3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"\n5", std::nullopt},
        {"1e3", std::nullopt},
    };
    // The text is quoted in the failure output so that blanks are visible.
    for (const ParseCase& c : cases)
        EXPECT_EQ(docview::ParseInt(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(DataExchangeParseInt, RefusesNonAsciiDigits)
{
    // Arabic-Indic and full-width digits are digits to Unicode but not to the dialogs.
    EXPECT_EQ(docview::ParseInt(QStringLiteral("\u0661\u0662")), std::nullopt);
    EXPECT_EQ(docview::ParseInt(QStringLiteral("\uFF11")), std::nullopt);
}

TEST(DataExchangeMessages, TextsWithTheirNumbers)
{
    EXPECT_EQ(docview::NotAnIntegerMessage(), QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
    EXPECT_EQ(docview::IntegerRangeMessage(0, 99999999),
              QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen 0 und 99999999 ein."));
    EXPECT_EQ(docview::IntegerRangeMessage(-5, 4),
              QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen -5 und 4 ein."));
    EXPECT_EQ(docview::TooManyCharsMessage(15),
              QStringLiteral("Geben Sie bitte nicht mehr als 15 Zeichen ein."));
}

// A window with two fields, so that a refusal visibly moves the focus away from the first.
class DataExchangeWidgets : public ::testing::Test {
protected:
    // The other field holds the focus at the start, so focusWidget() equals edit only when a
    // refusal moved the focus there.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        edit = new QLineEdit(&window);
        check = new QCheckBox(QStringLiteral("x"), &window);
        layout->addWidget(other);
        layout->addWidget(edit);
        layout->addWidget(check);
        window.show();
        other->setFocus();
    }

    QWidget window;
    QLineEdit* other = nullptr;
    QLineEdit* edit = nullptr;
    QCheckBox* check = nullptr;
    MessageRecorder recorder;
    // This reference binds to recorder's vector; it works because recorder is declared, and so
    // constructed, first.
    std::vector<MessageRequest>& messages = recorder.requests;
};

TEST_F(DataExchangeWidgets, LoadWritesPlainDecimal)
{
    // The loaded text must be plain decimal without grouping: 65044 becomes "65044".
    for (int v : {0, -2, 65044, 99999999}) {
        int value = v;
        EXPECT_TRUE(docview::ExchangeInt(edit, &value, false));
        EXPECT_EQ(edit->text(), QString::number(v));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(DataExchangeWidgets, StoreParsesOrRefusesLeavingValueAndFocusingField)
{
    int value = 5;
    edit->setText(QStringLiteral(" -12 "));
    EXPECT_TRUE(docview::ExchangeInt(edit, &value, true));
    EXPECT_EQ(value, -12);
    EXPECT_TRUE(messages.empty());

    // "4294967296" overflows int and gets the same not-an-integer message as text that is no
    // number. A refusal leaves value at 5, focuses the field and selects its whole text.
    for (const char* bad : {"", "abc", "4294967296"}) {
        recorder.clear();
        other->setFocus();
        value = 5;
        edit->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(docview::ExchangeInt(edit, &value, true)) << bad;
        EXPECT_EQ(value, 5) << bad;
        ASSERT_EQ(messages.size(), 1u) << bad;
        EXPECT_EQ(messages[0].text, docview::NotAnIntegerMessage());
        EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(window.focusWidget(), edit) << bad;
        EXPECT_EQ(edit->selectedText(), edit->text()) << bad;
    }
}

TEST_F(DataExchangeWidgets, RangeCheckIncludesBothBounds)
{
    struct Case {
        int value;
        bool ok;
    } const cases[] = {{0, true}, {65000, true}, {-1, false}, {65001, false}};
    for (const Case& c : cases) {
        recorder.clear();
        other->setFocus();
        edit->setText(QString::number(c.value));
        // CheckRange judges the number passed in, not the field's text; the field only receives
        // the focus on refusal.
        EXPECT_EQ(docview::CheckRange(edit, c.value, 0, 65000), c.ok) << c.value;
        if (c.ok) {
            EXPECT_TRUE(messages.empty()) << c.value;
            // An accepted value leaves the focus where it was.
            EXPECT_EQ(window.focusWidget(), other) << c.value;
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.value;
            EXPECT_EQ(messages[0].text, docview::IntegerRangeMessage(0, 65000));
            EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(window.focusWidget(), edit) << c.value;
        }
    }
}

TEST_F(DataExchangeWidgets, TextAndLengthCheck)
{
    QString value = QStringLiteral("Pause");
    docview::ExchangeText(edit, &value, false);
    EXPECT_EQ(edit->text(), QStringLiteral("Pause"));

    edit->setText(QStringLiteral("Außendienst"));
    docview::ExchangeText(edit, &value, true);
    EXPECT_EQ(value, QStringLiteral("Außendienst"));

    // The length is counted in QString characters: 15 of a limit of 15 passes, 16 is refused.
    EXPECT_TRUE(docview::CheckMaxChars(edit, QString(15, u'x'), 15));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(docview::CheckMaxChars(edit, QString(16, u'x'), 15));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, docview::TooManyCharsMessage(15));
    EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(window.focusWidget(), edit);
}

TEST_F(DataExchangeWidgets, CheckBoxTreatsAnyNonZeroAsChecked)
{
    // On store, the 99 written before is overwritten with 1 or 0, so a loaded 2 or -1 comes back
    // as 1.
    for (int loaded : {0, 1, 2, -1}) {
        int value = loaded;
        docview::ExchangeCheck(check, &value, false);
        EXPECT_EQ(check->isChecked(), loaded != 0) << loaded;
        value = 99;
        docview::ExchangeCheck(check, &value, true);
        EXPECT_EQ(value, loaded != 0 ? 1 : 0) << loaded;
    }
}

} // namespace
