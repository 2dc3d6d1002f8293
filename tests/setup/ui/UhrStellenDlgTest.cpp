// The clock dialog: presets from the PC's time, the field checks in their order, and the
// calendar time it hands on.
#include "protocol/TerminalTime.h"
#include "MessageRecorder.h"
#include "docview/MessageBox.h"
#include "setup/ui/CUhrStellenDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using hlmini::CUhrStellenDlg;

// Fixture shared by the preset, tab-order, refusal and acceptance tests; each test gets a fresh
// instance, so recorded messages never carry over between cases.
class UhrStellenDlgTest : public ::testing::Test {
protected:
    // Finds a field by its object name, so the tests depend on the dialog naming its fields day,
    // month, year, hour, minute and second.
    static QLineEdit* field(QDialog& dialog, const char* name)
    {
        return dialog.findChild<QLineEdit*>(QLatin1String(name));
    }

    // Collects the texts of the messages shown while the test runs: the refusal test expects
    // exactly one, the acceptance test none.
    MessageRecorder messages_;
};

TEST_F(UhrStellenDlgTest, PresetsTheFieldsFromTheLocalTimeWithoutLeadingZeros)
{
    // Every preset value except the year is below ten, so a zero-padded field such as "05" would
    // fail the comparison.
    CUhrStellenDlg dialog(nullptr, hl::LocalTime(2026, 6, 5, 4, 3, 9));
    const std::map<const char*, QString> expected = {{"day", "5"},  {"month", "6"},  {"year", "2026"},
                                                     {"hour", "4"}, {"minute", "3"}, {"second", "9"}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(field(dialog, name)->text(), text) << name;
}

// Only the five links from month to second are checked; what comes before month or after second is
// not.
TEST_F(UhrStellenDlgTest, FieldsAreTabbedFromTheMonthOn)
{
    CUhrStellenDlg dialog;
    const char* order[] = {"month", "day", "year", "hour", "minute", "second"};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(field(dialog, order[i])->nextInFocusChain(), field(dialog, order[i + 1])) << order[i];
}

// Each case changes some fields of the preset 15.06.2026 14:30:05 and presses OK.
struct ClockCase {
    const char* name;
    std::map<const char*, QString> input;
    QString message;      // empty: accepted
    const char* refused;  // the field that gets the focus
};

const QString kNoInteger = QStringLiteral("Geben Sie bitte eine ganze Zahl ein.");
// For example, Range(1, 12) gives the message ending in "zwischen 1 und 12 ein.".
QString Range(int min, int max)
{
    return QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.").arg(min).arg(max);
}
// Shown for dates that every field accepts but the terminal clock cannot hold; focus then goes to
// the year even when it is the day that crosses the end, as in DayAfterClockEnds.
const QString kOutsideClock = QStringLiteral(
    "Das Datum liegt außerhalb des Bereichs der Terminaluhr (02.01.1970 bis 19.09.2059).");

class UhrStellenRefusalTest : public UhrStellenDlgTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(UhrStellenRefusalTest, RefusesTheFirstBadFieldAndStaysOpen)
{
    const ClockCase& c = GetParam();
    CUhrStellenDlg dialog(nullptr, hl::LocalTime(2026, 6, 15, 14, 30, 5));
    // Shown so that staying visible means something: a dialog that was never shown is not visible,
    // and the visibility check would pass whatever OK did.
    dialog.show();
    for (const auto& [name, text] : c.input)
        field(dialog, name)->setText(text);

    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click(); // "Uhr stellen"

    // Exactly one message, the expected one: no message, or a second one for a later field, fails.
    EXPECT_EQ(messages_.texts, std::vector<QString>{c.message});
    EXPECT_TRUE(dialog.isVisible());
    // A Rejected result with the dialog still visible means OK neither accepted nor closed it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.focusWidget(), field(dialog, c.refused));
}

// The lambda names each instance after its case, e.g.
// Fields/UhrStellenRefusalTest.RefusesTheFirstBadFieldAndStaysOpen/Year1994, so the names must
// stay unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, UhrStellenRefusalTest,
    ::testing::Values(
        ClockCase{"Year1994", {{"year", "1994"}}, Range(1995, 2100), "year"},
        ClockCase{"Year2101", {{"year", "2101"}}, Range(1995, 2100), "year"},
        ClockCase{"Month13", {{"month", "13"}}, Range(1, 12), "month"},
        ClockCase{"Month0", {{"month", "0"}}, Range(1, 12), "month"},
        ClockCase{"Day32", {{"day", "32"}}, Range(1, 31), "day"},
        ClockCase{"Hour24", {{"hour", "24"}}, Range(0, 23), "hour"},
        ClockCase{"Minute60", {{"minute", "60"}}, Range(0, 59), "minute"},
        ClockCase{"SecondNegative", {{"second", "-1"}}, Range(0, 59), "second"},
        ClockCase{"EmptyDay", {{"day", ""}}, kNoInteger, "day"},
        ClockCase{"LetterInHour", {{"hour", "1a"}}, kNoInteger, "hour"},
        // Checked in the order year, minute, month, second, hour, day.
        ClockCase{"MinuteBeforeMonth", {{"month", "13"}, {"minute", "60"}}, Range(0, 59), "minute"},
        ClockCase{"YearFirst", {{"day", "0"}, {"year", "x"}}, kNoInteger, "year"},
        ClockCase{"HourBeforeDay", {{"day", "0"}, {"hour", "99"}}, Range(0, 23), "hour"},
        // Within the fields' ranges, beyond the terminal's clock.
        ClockCase{"Year2060", {{"year", "2060"}}, kOutsideClock, "year"},
        ClockCase{"Year2100", {{"year", "2100"}}, kOutsideClock, "year"},
        ClockCase{"DayAfterClockEnds",
                  {{"year", "2059"}, {"month", "9"}, {"day", "20"}, {"hour", "0"}, {"minute", "0"}, {"second", "0"}},
                  kOutsideClock,
                  "year"},
        // Days the calendar does not have are refused, never rolled into the next month.
        ClockCase{"April31", {{"month", "4"}, {"day", "31"}}, "Den 31.04.2026 gibt es im Kalender nicht.", "day"},
        ClockCase{"February30", {{"month", "2"}, {"day", "30"}}, "Den 30.02.2026 gibt es im Kalender nicht.", "day"},
        ClockCase{"February29InACommonYear", {{"year", "2027"}, {"month", "2"}, {"day", "29"}},
                  "Den 29.02.2027 gibt es im Kalender nicht.", "day"}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// Accepted dates.
struct AcceptCase {
    const char* name;
    // Entered values, written into the fields as plain decimal text with QString::number.
    int year, month, day, hour, minute, second; // entered
    // In every listed case the expected date equals the entered one.
    int eYear, eMonth, eDay;                    // resulting local date
};

class UhrStellenAcceptTest : public UhrStellenDlgTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(UhrStellenAcceptTest, HandsOnTheLocalTime)
{
    const AcceptCase& c = GetParam();
    CUhrStellenDlg dialog(nullptr, hl::LocalTime(2026, 6, 15, 14, 30, 5));
    dialog.show();
    // All six fields are overwritten, so nothing of the preset 15.06.2026 14:30:05 remains.
    const std::map<const char*, int> input = {{"year", c.year}, {"month", c.month},   {"day", c.day},
                                              {"hour", c.hour}, {"minute", c.minute}, {"second", c.second}};
    for (const auto& [name, value] : input)
        field(dialog, name)->setText(QString::number(value));

    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();

    EXPECT_TRUE(messages_.texts.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::time_t t = dialog.localTime();
    // The time handed on must equal hl::LocalTime of the expected date with the entered time of
    // day.
    EXPECT_EQ(t, hl::LocalTime(c.eYear, c.eMonth, c.eDay, c.hour, c.minute, c.second));
    std::tm local{};
    // Splitting the result back with POSIX localtime_r checks the calendar fields; tm_year counts
    // from 1900 and tm_mon from 0, so 29.02.2028 comes back as 128 and 1.
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year + 1900, c.eYear);
    EXPECT_EQ(local.tm_mon + 1, c.eMonth);
    EXPECT_EQ(local.tm_mday, c.eDay);
    EXPECT_EQ(local.tm_hour, c.hour);
}

// Earliest uses the lowest year the field takes, and LastSecondOfTheClock is one second before the
// date that DayAfterClockEnds refuses, so together they pin both edges.
INSTANTIATE_TEST_SUITE_P(
    Dates, UhrStellenAcceptTest,
    ::testing::Values(AcceptCase{"Preset", 2026, 6, 15, 14, 30, 5, 2026, 6, 15},
                      AcceptCase{"February29InALeapYear", 2028, 2, 29, 10, 0, 0, 2028, 2, 29},
                      AcceptCase{"April30", 2026, 4, 30, 12, 0, 0, 2026, 4, 30},
                      AcceptCase{"Earliest", 1995, 1, 1, 0, 0, 0, 1995, 1, 1},
                      AcceptCase{"LastSecondOfTheClock", 2059, 9, 19, 23, 59, 59, 2059, 9, 19}),
    [](const ::testing::TestParamInfo<AcceptCase>& info) { return std::string(info.param.name); });

} // namespace
