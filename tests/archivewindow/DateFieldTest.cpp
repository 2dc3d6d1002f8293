// The archive window's date fields take typing: a click selects the part under the mouse and
// digits replace it; a year out of the plausible range is not taken; Tab leaves the field
// (in "Stundenzettel", from the month to the person).
#include "archivewindow/DateField.h"
#include "archivewindow/TimesheetDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace archivewindow;

namespace {

// The point of the line edit inside `field` over the character at `position` of its text.
QPoint charAt(QDateEdit* field, int position)
{
    auto* line = field->findChild<QLineEdit*>();
    const QString text = line->text();
    const QFontMetrics metrics(line->font());
    const int x = metrics.horizontalAdvance(text.left(position)) + metrics.horizontalAdvance(text.mid(position, 1)) / 2;
    // The text starts after the frame's and the style's margins, a few pixels in.
    return QPoint(x + line->textMargins().left() + 2, line->height() / 2);
}

TEST(DateFieldTest, TypingAfterAClickReplacesThePartClicked)
{
    struct Case {
        const char* what;
        int position; // the character clicked in "09.12.2026"
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {"the day", 1, "15", QDate(2026, 12, 15)},
        {"the month", 4, "03", QDate(2026, 3, 9)},
        {"the year", 8, "2027", QDate(2027, 12, 9)},
        {"a year out of range", 8, "6102", QDate(2026, 12, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* field = new DateField(QStringLiteral("day"), QStringLiteral("dd.MM.yyyy"), &window);
        field->setDate(QDate(2026, 12, 9));
        window.show();
        QApplication::setActiveWindow(&window);
        auto* line = field->findChild<QLineEdit*>();
        QTest::mouseClick(line, Qt::LeftButton, {}, charAt(field, c.position));
        QTest::keyClicks(field, QLatin1String(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->date(), c.expected) << line->text().toStdString();
    }
}

TEST(DateFieldTest, TabGoesFromTheTimesheetsMonthToThePerson)
{
    TimesheetDialog dialog({}, std::nullopt, QDate(2026, 12, 9));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* month = dialog.findChild<QDateEdit*>(QStringLiteral("month"));
    month->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), month);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QComboBox*>(QStringLiteral("person")));
}

} // namespace
