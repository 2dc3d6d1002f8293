// A day of the archive window opened (double click or Enter): its periods as recorded and as
// counted, the forgotten "Aus" ended there with a reason, the table's figures after it.
#include "ArchiveWindow.h"
#include "MessageRecorder.h"
#include "WorktimeRows.h"
#include "archive/Corrections.h"
#include "archive/WorktimeBook.h"
#include "archivewindow/DayCorrectionDialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace worktimetest;

namespace {

// Adds nothing of its own; the tests below run on the setup of hltest::ArchiveWindow through
// TEST_F.
class DayCorrectionTest : public hltest::ArchiveWindow {};

// The row of `day` in the table, -1 when none.
int rowOf(QTableWidget* table, QDate day)
{
    // Compares the first column's text with the day written as dd.MM.yyyy and returns the first
    // row that matches. A row without an item in column 0 is passed over, not dereferenced.
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == day.toString("dd.MM.yyyy"))
            return r;
    return -1;
}

} // namespace

TEST_F(DayCorrectionTest, TheForgottenAusEndedInTheDaysDialog)
{
    // Thursday the 12th and Monday the 16th are closed days of 8:00. Friday's F02 at 16:29 has no
    // "Aus" and carries 63:31, which runs to Monday 08:00 (16:29 + 63:31 = 80:00 after Friday
    // 00:00). That is the forgotten "Aus" the dialog ends.
    openWindow({Event(2, "2026-11-12 08:00:00", 1, 8 * kHour), Event(2, "2026-11-12 16:00:00", kAus),
                Event(2, "2026-11-13 08:00:00", 1, 8 * kHour + 29 * kMinute),
                Event(2, "2026-11-13 16:29:00", 2, 63 * kHour + 31 * kMinute),
                Event(2, "2026-11-16 08:00:00", 1, 8 * kHour), Event(2, "2026-11-16 16:00:00", kAus)},
               [](archive::Archive& a) {
                   QString error;
                   // Done in the setup callback, so the plan is stored before the window opens. It
                   // runs from 01.11.2026 with 8:00 on Monday to Friday and nothing at the
                   // weekend, which is what the owed hours below rest on.
                   ASSERT_TRUE(archive::WorktimeBook(a).setPlan(2, {QDate(2026, 11, 1), {8 * kHour, 8 * kHour, 8 * kHour,
                                                                                        8 * kHour, 8 * kHour, 0, 0}},
                                                                &error));
               });
    ASSERT_TRUE(view);
    auto* persons = view->findChild<QTreeWidget*>(QStringLiteral("persons"));
    persons->setCurrentItem(persons->topLevelItem(1));
    // Daily rows from Thursday to Monday; the figure compared is the Saldo of the table's last
    // row.
    chooseDays("Tag", QDate(2026, 11, 12), QDate(2026, 11, 16));
    const int friday = rowOf(table(), QDate(2026, 11, 13));
    ASSERT_GE(friday, 0);
    // The Saldo's column: a day's "Vermerk" stands after it.
    int last = -1;
    for (int c = 0; c < table()->columnCount(); ++c)
        if (table()->horizontalHeaderItem(c)->text() == QLatin1String("Saldo"))
            last = c;
    ASSERT_GE(last, 0);
    // Read before the correction so the change can be measured on the same cell.
    const QString saldoBefore = table()->item(table()->rowCount() - 1, last)->text();

    QStringList recorded, counted;
    // Queued with a zero timeout so it runs inside the modal loop that itemActivated opens. Set up
    // after the emit, it would only run once the dialog had closed.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<archivewindow::DayCorrectionDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        auto* list = dlg->findChild<QListWidget*>("recorded");
        for (int i = 0; i < list->count(); ++i)
            recorded << list->item(i)->text();
        list->setCurrentRow(1); // F02 from 16:29
        dlg->findChild<QTimeEdit*>("end")->setTime(QTime(16, 45));
        dlg->findChild<QLineEdit*>("reason")->setText("Aus vergessen");
        // Ending F02 at 16:45 cuts its counted length to 0:16 (16:45 − 16:29) and adds an "Aus"
        // line at 16:45, as the list read next shows.
        dlg->findChild<QPushButton*>("endPeriod")->click();
        auto* after = dlg->findChild<QListWidget*>("corrected");
        for (int i = 0; i < after->count(); ++i)
            counted << after->item(i)->text();
        dlg->findChild<QPushButton*>("close")->click();
    });
    // Stands in for a double click or Enter. It returns only after the queued code has closed the
    // dialog, so the lists are filled below.
    emit table()->itemActivated(table()->item(friday, 0));

    EXPECT_EQ(recorded, (QStringList{"08:00:00  F01 Taste 1  8:29", "16:29:00  F02 Taste 2  63:31"}));
    EXPECT_EQ(counted, (QStringList{"08:00:00  F01 Taste 1  8:29", "16:29:00  F02 Taste 2  0:16", "16:45:00  Aus"}));
    std::vector<archive::Correction> stored;
    QString error;
    // Reads person 2's corrections with the other filters left empty; exactly one correction with
    // the reason typed in is expected.
    ASSERT_TRUE(archive::Corrections::Read(doc.archive(), 2, {}, {}, false, &stored, &error));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].reason, "Aus vergessen");
    // The balance runs from 0:00 on 01.11.: the 8 workdays before the 12th owe 64:00, the 3
    // shown owe 24:00 and have 8:00 + 8:45 + 8:00 once corrected (63:31 more before).
    EXPECT_EQ(saldoBefore, "0:00");
    // Owed 64:00 + 24:00 = 88:00, counted 8:00 + 8:45 + 8:00 = 24:45, so the balance is 24:45 −
    // 88:00 = −63:15.
    EXPECT_EQ(table()->item(table()->rowCount() - 1, last)->text(), "-63:15");
}

// "Archiv > Monat abschließen…": refused with the day that stands in the way, then, with the
// day acknowledged, the month closed and its timesheet kept in the archive folder.
TEST_F(DayCorrectionTest, AMonthClosedFromTheWindow)
{
    // Friday 30.10. is a plain 8:00 day. Monday 02.11. has 11:00, over ten hours, which is the day
    // that stops November from being closed.
    openWindow({Event(2, "2026-10-30 08:00:00", 1, 8 * kHour), Event(2, "2026-10-30 16:00:00", kAus),
                Event(2, "2026-11-02 08:00:00", 1, 11 * kHour), Event(2, "2026-11-02 19:00:00", kAus)});
    ASSERT_TRUE(view);
    // Queues the filling of the month dialog (November, accepted) before running the command,
    // since runCommand blocks in the dialog's modal loop.
    const auto closeNovember = [&] {
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            dlg->findChild<QDateEdit*>("month")->setDate(QDate(2026, 11, 1));
            dlg->accept();
        });
        EXPECT_TRUE(view->runCommand(archivewindow::ArchiveView::ID_MONAT_ABSCHLIESSEN));
    };
    MessageRecorder boxes;
    // The first attempt is refused: the one text recorded names 02.11.2026 and person 2.
    closeNovember();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(boxes.texts[0].contains("02.11.2026 (Ident-Nummer 2): Mehr als 10 Stunden")) << boxes.texts[0].toStdString();
    // The acknowledgement is stored directly in the archive, not through the window, so the second
    // attempt finds nothing in the way.
    archive::Correction ok;
    ok.kind = archive::Correction::Kind::Acknowledge;
    ok.ident = 2;
    ok.day = QDate(2026, 11, 2);
    ok.reason = "Inventur, genehmigt";
    QString error;
    ASSERT_TRUE(archive::Corrections::Add(doc.archive(), &ok, &error)) << error.toStdString();
    // Cleared so the second attempt's single box is counted on its own.
    boxes.clear();
    closeNovember();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(boxes.texts[0].startsWith("Der Monat 11.2026 ist abgeschlossen:\n2 (Version 1), Saldo ")) << boxes.texts[0].toStdString();
    // Only the successful close leaves a file: exactly one in "abschluesse" below the archive
    // folder.
    EXPECT_EQ(QDir(QDir(folder).filePath("abschluesse")).entryList(QDir::Files).size(), 1);
}
