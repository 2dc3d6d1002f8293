// The archive window's "Arbeitszeitnachweis § 16…" on the week summed by hand
// (WorktimeRows.h): the table, the file saved and the pages printed; and the "Feiertage" page
// of "Sollzeit…": the regions of the Land chosen, the rule for 24 and 31 December, stored on
// OK.
#include "ArchiveWindow.h"
#include "MessageRecorder.h"
#include "WorktimeRows.h"

#include "archive/WorktimeBook.h"
#include "archivewindow/OvertimeRecordDialog.h"
#include "worktime/TargetCalendar.h"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace worktimetest;

namespace {

// Adds a helper that drives a command's modal dialog and a reader for stored settings.
class OvertimeRecordWindowTest : public hltest::ArchiveWindow {
protected:
    // Runs `command` and lets `act` handle its modal dialog of type T.
    template <typename T> void withDialog(int command, const std::function<void(T&)>& act)
    {
        // Stays false when the active modal widget is not a T, since qobject_cast then yields null
        // and act is not called.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
            seen = dlg != nullptr;
            if (dlg) {
                act(*dlg);
                // Rejected only if act left it open. Either way the dialog's modal loop ends and
                // runCommand can return.
                if (dlg->isVisible())
                    dlg->reject();
            }
        });
        EXPECT_TRUE(view->runCommand(command));
        // Fails the test when the command opened no dialog of type T.
        EXPECT_TRUE(seen);
    }

    // Reads one stored setting by name through WorktimeBook; a failed read fails the expectation
    // and prints the error.
    QString setting(const QString& name)
    {
        QString value, error;
        EXPECT_TRUE(archive::WorktimeBook(doc.archive()).setting(name, &value, &error)) << error.toStdString();
        return value;
    }
};

// One string per row with the cells joined by tabs. A missing item gives an empty cell, so columns
// keep their places. The result can be compared with OvertimeWeekLines().
QStringList rowsOf(const QTableWidget& table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.item(r, c) ? table.item(r, c)->text() : QString());
        rows << cells.join('\t');
    }
    return rows;
}

} // namespace

TEST_F(OvertimeRecordWindowTest, TheWeeksRecordShownSavedAndPrinted)
{
    // The week's events with the Land SN and the region Crostwitz stored before the window opens.
    openWindow(OvertimeWeek(), [](archive::Archive& a) {
        QString error;
        archive::WorktimeBook book(a);
        ASSERT_TRUE(book.setSetting("land", "SN", &error) && book.setSetting("region", "Crostwitz", &error))
            << error.toStdString();
    });
    ASSERT_TRUE(view);
    // The lambda's parameter is auto, so findChild is a dependent template inside it and needs the
    // template keyword.
    withDialog<archivewindow::OvertimeRecordDialog>(archivewindow::ArchiveView::ID_ARBEITSZEITNACHWEIS, [&](auto& dlg) {
        dlg.template findChild<QDateEdit*>("from")->setDate(QDate(2026, 6, 1));
        dlg.template findChild<QDateEdit*>("to")->setDate(QDate(2026, 6, 7));
        // Fills the "record" table for 01.06.2026 to 07.06.2026.
        dlg.template findChild<QPushButton*>("show")->click();
        const auto* table = dlg.template findChild<QTableWidget*>("record");
        ASSERT_TRUE(table);
        QStringList header;
        for (int c = 0; c < table->columnCount(); ++c)
            header << table->horizontalHeaderItem(c)->text();
        EXPECT_EQ(header.join('\t'), "Person\tDatum\tTag\tIst\tüber 8 Std.\tSonn-/Feiertag\tFeiertag");
        EXPECT_EQ(rowsOf(*table), OvertimeWeekLines());

        const QString text = dir.filePath("nachweis.txt");
        QString error;
        // A .txt name gives a heading line, then the header and the rows, tab-separated, each
        // ended by '\n'.
        ASSERT_TRUE(dlg.saveFile(text, &error)) << error.toStdString();
        QFile saved(text);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(saved.readAll()),
                  QStringList({"Arbeitszeitnachweis nach § 16 Abs. 2 ArbZG, 01.06.2026 bis 07.06.2026", header.join('\t')})
                          .join('\n') +
                      '\n' + OvertimeWeekLines().join('\n') + '\n');
        const QString csv = dir.filePath("nachweis.csv");
        // The same call with only the extension changed writes semicolons, decimal commas and CRLF
        // endings.
        ASSERT_TRUE(dlg.saveFile(csv, &error)) << error.toStdString();
        QFile savedCsv(csv);
        ASSERT_TRUE(savedCsv.open(QIODevice::ReadOnly));
        // The sum row has an empty Person and "Summe alle" under Datum, with the hours written as
        // decimals: 42,75 Ist (42:45), 5,75 over 8 hours, 5,00 on Sundays or holidays.
        EXPECT_TRUE(savedCsv.readAll().contains("\r\n;Summe alle;;42,75;5,75;5,00;\r\n"));

        const QString pdf = dir.filePath("nachweis.pdf");
        {
            QPdfWriter writer(pdf);
            EXPECT_TRUE(dlg.printPages(writer));
        }
        QFile printed(pdf);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        // Only the file's "%PDF" header is checked, not the pages' content.
        EXPECT_TRUE(printed.read(5).startsWith("%PDF"));
    });
}

TEST_F(OvertimeRecordWindowTest, TheHolidayPageOffersTheRegionsOfTheLandChosen)
{
    openWindow(OvertimeWeek(), [](archive::Archive& a) {
        QString error;
        ASSERT_TRUE(archive::WorktimeBook(a).setSetting("land", "SN", &error)) << error.toStdString();
    });
    ASSERT_TRUE(view);
    // Lists the entries of the "region" combo box as shown when called.
    const auto regions = [](QDialog& dlg) {
        QStringList names;
        auto* region = dlg.findChild<QComboBox*>("region");
        for (int i = 0; i < region->count(); ++i)
            names << region->itemText(i);
        return names;
    };
    withDialog<QDialog>(archivewindow::ArchiveView::ID_SOLLZEIT, [&](QDialog& dlg) {
        auto* pages = dlg.findChild<QTabWidget*>("pages");
        auto* page = dlg.findChild<QWidget*>("holidayPage");
        ASSERT_TRUE(pages && page);
        EXPECT_EQ(pages->tabText(pages->indexOf(page)), "Feiertage");
        pages->setCurrentWidget(page);
        // With SN stored, 15 entries are offered, the first being the whole Land.
        EXPECT_EQ(regions(dlg).size(), 15);
        EXPECT_EQ(regions(dlg).value(0), "das ganze Land");
        auto* region = dlg.findChild<QComboBox*>("region");
        region->setCurrentIndex(region->findText("Crostwitz"));
        auto* eve = dlg.findChild<QComboBox*>("eve");
        // The entry "halbe Sollzeit" is stored as the value "half" once the dialog is accepted.
        eve->setCurrentIndex(eve->findText("halbe Sollzeit"));
        dlg.accept();
    });
    // Read after withDialog has returned, so this is what the accept stored.
    EXPECT_EQ(setting("region"), "Crostwitz");
    EXPECT_EQ(setting("eve"), "half");

    // Another Land chosen on the "Archiv" page: its regions offered, the region of the Land
    // before stored as none.
    withDialog<QDialog>(archivewindow::ArchiveView::ID_SOLLZEIT, [&](QDialog& dlg) {
        auto* pages = dlg.findChild<QTabWidget*>("pages");
        auto* land = dlg.findChild<QComboBox*>("land");
        // The Land is chosen by its code, held as the item's data rather than its text.
        land->setCurrentIndex(land->findData("TH"));
        pages->setCurrentWidget(dlg.findChild<QWidget*>("holidayPage"));
        EXPECT_EQ(regions(dlg).value(1), "Landkreis Eichsfeld");
        // The SN region does not carry over: the choice falls back to the first entry, which is
        // stored as an empty region.
        EXPECT_EQ(dlg.findChild<QComboBox*>("region")->currentIndex(), 0);
        auto* eve = dlg.findChild<QComboBox*>("eve");
        eve->setCurrentIndex(eve->findText("keine Sollzeit (frei)"));
        dlg.accept();
    });
    EXPECT_EQ(setting("land"), "TH");
    EXPECT_EQ(setting("region"), "");
    EXPECT_EQ(setting("eve"), "off");
}
