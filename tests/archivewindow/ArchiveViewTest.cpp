// The archive window over an archive made here: its persons, the quick choices of the period
// counted from a fixed today, the table of one person and of all, the CSV it saves (the same
// bytes as hlctl archive summary --format csv), names edited in the list, and "Jetzt
// einsammeln" against the simulated terminal with what was new in the status bar.
#include "ArchiveWindow.h"
#include "FileBytes.h"
#include "MessageRecorder.h"
#include "RawSql.h"
#include "SimFixture.h"
#include "SimulatedLine.h"
#include "WaitUntil.h"

#include "archive/Archive.h"
#include "archive/DatabaseAddress.h"
#include "docview/CommandIds.h"
#include "docview/DocTemplate.h"
#include "docview/FileDialog.h"
#include "protocol/TerminalTime.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/ReadoutTransactions.h"
#include "archivewindow/ArchiveDocument.h"
#include "archivewindow/ArchiveOpenDialog.h"
#include "archivewindow/ArchiveView.h"
#include "readout/ui/ReadForCollection.h"
#include "readout/ui/CChildFrame.h"
#include "readout/ui/CHLminiDView.h"
#include "readout/ui/CMainFrame.h"
#include "tools/ArchiveCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) { *os << '[' << texts.join(" | ").toStdString() << ']'; }

using namespace hlminid;
using namespace records;
using namespace archivewindow;

namespace {

archive::ArchiveRecord event(std::int32_t ident, const char* start, int code, const char* name, std::uint32_t seconds,
                             const char* readout)
{
    archive::ArchiveRecord r;
    r.ident = ident;
    r.start = QString::fromLatin1(start);
    r.code = code;
    r.name = QString::fromUtf8(name);
    r.duration = seconds;
    r.readout = QString::fromLatin1(readout);
    return r;
}

// Two persons: 1001 named, with a second readout bringing a later row than the first;
// 1002 without a name, with a Sunday evening event that runs into Monday.
const std::vector<archive::ArchiveRecord> kRows = {
    event(1001, "2026-12-01 08:00:00", 1, "Büro", 3600, "1001/2026-12-04_17-00-00.hld"),
    event(1001, "2026-12-02 09:00:00", 2, "Kunde", 1800, "1001/2026-12-04_17-00-00.hld"),
    event(1001, "2026-12-08 07:30:00", 1, "Büro", 5400, "1001/2026-12-08_16-45-10.hld"),
    event(1002, "2026-12-03 10:00:00", 1, "Büro", 7200, "1002/2026-12-05_08-30-00.hld"),
    event(1002, "2026-12-06 23:00:00", 1, "Büro", 7200, "1002/2026-12-07_12-00-00.hld"),
};

class ArchiveViewTest : public hltest::ArchiveWindow {
protected:
    void SetUp() override
    {
        openWindow(kRows, [](archive::Archive& archive) {
            QString error;
            ASSERT_TRUE(archive.setName(1001, QStringLiteral("Müller; Anna"), &error)) << error.toStdString();
        });
        if (!HasFatalFailure())
            view->setToday([] { return QDate(2026, 12, 9); });
    }

    QTreeWidget* persons() const { return view->findChild<QTreeWidget*>(QStringLiteral("persons")); }
    QDate shownFrom() const { return view->findChild<QDateEdit*>(QStringLiteral("fromDate"))->date(); }
    QDate shownTo() const { return view->findChild<QDateEdit*>(QStringLiteral("toDate"))->date(); }

    // The person of the list whose ident column reads `ident`; "" is "Alle Personen".
    QTreeWidgetItem* person(const QString& ident) const
    {
        for (int i = 0; i < persons()->topLevelItemCount(); ++i)
            if (persons()->topLevelItem(i)->text(1) == ident)
                return persons()->topLevelItem(i);
        return nullptr;
    }

    // Chooses the person, the periods and the days as the user would.
    void choose(const QString& ident, const char* period, QDate from, QDate to)
    {
        persons()->setCurrentItem(person(ident));
        chooseDays(period, from, to);
    }

    // The table's rows as shown, the header first.
    std::vector<QStringList> shownRows() const
    {
        std::vector<QStringList> rows;
        QStringList header;
        for (int c = 0; c < table()->columnCount(); ++c)
            header << table()->horizontalHeaderItem(c)->text();
        rows.push_back(header);
        for (int r = 0; r < table()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table()->columnCount(); ++c)
                row << table()->item(r, c)->text();
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(ArchiveViewTest, ListsEveryPersonWithNameDaysAndLastCollection)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < persons()->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < persons()->columnCount(); ++c)
            row << persons()->topLevelItem(i)->text(c);
        rows.push_back(row);
    }
    const std::vector<QStringList> expected = {
        {"Alle Personen", "", "", "", ""},
        {"Müller; Anna", "1001", "01.12.2026", "08.12.2026", "08.12.2026 16:45"},
        {"1002", "1002", "03.12.2026", "06.12.2026", "07.12.2026 12:00"},
    };
    EXPECT_EQ(rows, expected);
    // The first drawing: this year of all persons, per month.
    EXPECT_EQ(shownFrom(), QDate(2026, 1, 1));
    EXPECT_EQ(shownTo(), QDate(2026, 12, 31));
    EXPECT_EQ(persons()->currentItem(), person(""));
}

TEST_F(ArchiveViewTest, QuickChoicesCountFromToday)
{
    struct Case {
        QDate today;
        const char* button;
        QDate from, to;
    };
    const Case cases[] = {
        {QDate(2026, 12, 9), "thisWeek", QDate(2026, 12, 7), QDate(2026, 12, 13)},
        {QDate(2026, 12, 13), "thisWeek", QDate(2026, 12, 7), QDate(2026, 12, 13)}, // a Sunday ends its week
        {QDate(2026, 12, 7), "lastWeek", QDate(2026, 11, 30), QDate(2026, 12, 6)},
        {QDate(2027, 1, 2), "lastWeek", QDate(2026, 12, 21), QDate(2026, 12, 27)}, // across the year
        {QDate(2024, 2, 10), "thisMonth", QDate(2024, 2, 1), QDate(2024, 2, 29)},  // a leap year's February
        {QDate(2027, 1, 15), "lastMonth", QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {QDate(2026, 3, 31), "lastMonth", QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {QDate(2026, 12, 9), "thisYear", QDate(2026, 1, 1), QDate(2026, 12, 31)},
    };
    for (const Case& c : cases) {
        view->setToday([&c] { return c.today; });
        view->findChild<QPushButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(shownFrom(), c.from) << c.button << " on " << c.today.toString().toStdString();
        EXPECT_EQ(shownTo(), c.to) << c.button << " on " << c.today.toString().toStdString();
        EXPECT_EQ(doc.selection().from, c.from);
        EXPECT_EQ(doc.selection().to, c.to);
    }
}

TEST_F(ArchiveViewTest, TableOfOnePersonIsTheAuswertungOfItsRows)
{
    choose("1001", "Woche", QDate(2026, 11, 30), QDate(2026, 12, 13));
    const std::vector<QStringList> expected = {
        {"Zeitraum", "F01 Büro", "F02 Kunde", "Summe", "U", "Auto-U", "Aus", "Ein", "Ist", "Soll", "Gutschrift",
         "Differenz", "Saldo"},
        {"KW 49/2026", "1:00", "0:30", "1:30", "0", "0", "0", "0", "1:30", "0:00", "0:00", "1:30", "1:30"},
        {"KW 50/2026", "1:30", "0:00", "1:30", "0", "0", "0", "0", "1:30", "0:00", "0:00", "1:30", "3:00"},
        {"Summe", "2:30", "0:30", "3:00", "0", "0", "0", "0", "3:00", "0:00", "0:00", "3:00", "3:00"},
    };
    EXPECT_EQ(shownRows(), expected);
}

TEST_F(ArchiveViewTest, TableOfAllHasThePersonsAsRowsOfEachPeriod)
{
    // The event of Sunday evening counts one hour on Sunday and one on Monday; the days
    // before Von count nothing, but Anna's 1:00 of 01.12. is in her Saldo (without a plan
    // the balance runs from 0:00 at the start of the month of a person's first row).
    choose("", "Woche", QDate(2026, 12, 2), QDate(2026, 12, 13));
    const std::vector<QStringList> expected = {
        {"Zeitraum", "Person", "F01 Büro", "F02 Kunde", "Summe", "Ist", "Soll", "Gutschrift", "Differenz", "Saldo"},
        {"KW 49/2026", "Müller; Anna", "0:00", "0:30", "0:30", "0:30", "0:00", "0:00", "0:30", "1:30"},
        {"KW 49/2026", "1002", "3:00", "0:00", "3:00", "3:00", "0:00", "0:00", "3:00", "3:00"},
        {"KW 50/2026", "Müller; Anna", "1:30", "0:00", "1:30", "1:30", "0:00", "0:00", "1:30", "3:00"},
        {"KW 50/2026", "1002", "1:00", "0:00", "1:00", "1:00", "0:00", "0:00", "1:00", "4:00"},
        {"Summe", "Müller; Anna", "1:30", "0:30", "2:00", "2:00", "0:00", "0:00", "2:00", "3:00"},
        {"Summe", "1002", "4:00", "0:00", "4:00", "4:00", "0:00", "0:00", "4:00", "4:00"},
        {"Summe", "alle", "5:30", "0:30", "6:00", "6:00", "0:00", "0:00", "6:00", "7:00"},
    };
    EXPECT_EQ(shownRows(), expected);

    // From Monday on, the person whose only time in the days is the hour carried over from
    // Sunday evening is still a row.
    choose("", "Woche", QDate(2026, 12, 7), QDate(2026, 12, 13));
    const std::vector<QStringList> fromMonday = {
        {"Zeitraum", "Person", "F01 Büro", "Summe", "Ist", "Soll", "Gutschrift", "Differenz", "Saldo"},
        {"KW 50/2026", "Müller; Anna", "1:30", "1:30", "1:30", "0:00", "0:00", "1:30", "3:00"},
        {"KW 50/2026", "1002", "1:00", "1:00", "1:00", "0:00", "0:00", "1:00", "4:00"},
        {"Summe", "Müller; Anna", "1:30", "1:30", "1:30", "0:00", "0:00", "1:30", "3:00"},
        {"Summe", "1002", "1:00", "1:00", "1:00", "0:00", "0:00", "1:00", "4:00"},
        {"Summe", "alle", "2:30", "2:30", "2:30", "0:00", "0:00", "2:30", "7:00"},
    };
    EXPECT_EQ(shownRows(), fromMonday);
}

// A click on a heading sorts the periods by that column, again the other way round; the sums
// stay below; "Zeitraum" brings the time order back, which a new evaluation keeps.
TEST_F(ArchiveViewTest, ColumnsSortOnAClickOnTheirHeadingWithTheSumsBelow)
{
    view->resize(1200, 680);
    view->show();
    choose("", "Woche", QDate(2026, 12, 2), QDate(2026, 12, 13));
    QHeaderView* header = table()->horizontalHeader();
    const auto click = [&](const char* heading) {
        int column = -1;
        for (int c = 0; c < table()->columnCount(); ++c)
            if (table()->horizontalHeaderItem(c)->text() == QLatin1String(heading))
                column = c;
        ASSERT_GE(column, 0) << heading;
        table()->scrollTo(table()->model()->index(0, column));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    const auto order = [&] {
        QStringList rows;
        for (int r = 0; r < table()->rowCount(); ++r)
            rows << table()->item(r, 0)->text() + " " + table()->item(r, 1)->text();
        return rows;
    };
    const QStringList byTime = {"KW 49/2026 Müller; Anna", "KW 49/2026 1002", "KW 50/2026 Müller; Anna",
                                "KW 50/2026 1002",         "Summe Müller; Anna", "Summe 1002", "Summe alle"};
    EXPECT_EQ(order(), byTime);
    click("Summe"); // 0:30, 3:00, 1:30, 1:00
    EXPECT_EQ(order(), (QStringList{"KW 49/2026 Müller; Anna", "KW 50/2026 1002", "KW 50/2026 Müller; Anna",
                                    "KW 49/2026 1002", "Summe Müller; Anna", "Summe 1002", "Summe alle"}));
    click("Summe");
    EXPECT_EQ(order(), (QStringList{"KW 49/2026 1002", "KW 50/2026 Müller; Anna", "KW 50/2026 1002",
                                    "KW 49/2026 Müller; Anna", "Summe alle", "Summe 1002", "Summe Müller; Anna"}));
    click("Zeitraum");
    EXPECT_EQ(order(), byTime);
    click("Person");
    chooseDays("Woche", QDate(2026, 12, 1), QDate(2026, 12, 13)); // a new evaluation, the same order
    EXPECT_EQ(order(), (QStringList{"KW 49/2026 1002", "KW 50/2026 1002", "KW 49/2026 Müller; Anna",
                                    "KW 50/2026 Müller; Anna", "Summe 1002", "Summe alle", "Summe Müller; Anna"}));
}

// Shift+F10 opens the day menu from the keyboard; outside a person's table by day it says
// what the menu needs instead of showing nothing.
TEST_F(ArchiveViewTest, ShiftF10OpensTheDayMenu)
{
    view->resize(1200, 680);
    view->show();
    struct Case {
        const char* ident;
        const char* period;
        QStringList entries;
    };
    const Case cases[] = {
        {"1001", "Woche", {"Abwesenheit: eine Person wählen, Zeitraum je Tag, Tage markieren"}},
        {"1001", "Tag", {"Urlaub", "Krank", "Keine Abwesenheit"}},
    };
    for (const Case& c : cases) {
        choose(QString::fromLatin1(c.ident), c.period, QDate(2026, 12, 1), QDate(2026, 12, 8));
        QApplication::setActiveWindow(view.get()); // again after the menu before
        table()->setFocus();
        table()->selectionModel()->select(table()->model()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                shown << action->text();
            menu->close();
        });
        QTest::keyClick(table(), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(shown, c.entries) << c.period;
    }
}

// "Aktualisieren" (F5) shows what another program changed in the archive meanwhile.
TEST_F(ArchiveViewTest, RereadShowsWhatOthersChanged)
{
    {
        archive::Archive other;
        QString error;
        ASSERT_TRUE(other.open(folder, {}, &error) && other.setName(1002, QStringLiteral("Kaya, Ece"), &error))
            << error.toStdString();
    }
    EXPECT_EQ(person("1002")->text(0), "1002"); // as read at the opening
    ASSERT_TRUE(view->runCommand(ArchiveView::ID_AKTUALISIEREN));
    EXPECT_EQ(person("1002")->text(0), "Kaya, Ece");
}

// "Speichern unter…" writes what hlctl archive summary --format csv writes for the same
// choice: one function for both.
TEST_F(ArchiveViewTest, SavesTheTableAsTheCsvOfHlctl)
{
    struct Case {
        const char* ident; // "": all
        const char* period;
        const char* by;
    };
    for (const Case& c : {Case{"1001", "Woche", "week"}, Case{"", "Monat", "month"}, Case{"1002", "Tag", "day"}}) {
        choose(QString::fromLatin1(c.ident), c.period, QDate(2026, 12, 1), QDate(2026, 12, 31));
        const QString target = dir.filePath(QStringLiteral("auswertung-%1.csv").arg(c.by));
        const auto previous = docview::SetFileDialogHook([&](const docview::FileDialogRequest&) { return target; });
        EXPECT_TRUE(view->runCommand(docview::ID_FILE_SAVE_AS));
        docview::SetFileDialogHook(previous);

        hlctl::ArchiveQuery query;
        query.folder = folder;
        query.filter.from = QDate(2026, 12, 1);
        query.filter.to = QDate(2026, 12, 31);
        if (*c.ident)
            query.filter.ident = QString::fromLatin1(c.ident).toInt();
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        ASSERT_EQ(hlctl::ArchiveCommands::Summary(query, *records::PeriodFromWord(QString::fromLatin1(c.by)),
                                                  hlctl::SummaryCommand::Format::Csv, out, stderr),
                  0);
        std::fclose(out);
        const QByteArray hlctlBytes(text, static_cast<qsizetype>(size));
        std::free(text);
        EXPECT_EQ(hltest::ReadFile(target), hlctlBytes) << c.by;
    }
    // What a spreadsheet reads: the mark, the heading, semicolons, hours with a decimal comma.
    choose("1001", "Woche", QDate(2026, 11, 30), QDate(2026, 12, 6));
    const QString target = dir.filePath(QStringLiteral("eine-woche.csv"));
    const auto previous = docview::SetFileDialogHook([&](const docview::FileDialogRequest&) { return target; });
    view->runCommand(docview::ID_FILE_SAVE_AS);
    docview::SetFileDialogHook(previous);
    EXPECT_EQ(hltest::ReadFile(target), QByteArray("\xEF\xBB\xBF"
                                           "\"Müller; Anna (Ident-Nummer 1001), 30.11.2026 bis 06.12.2026\"\r\n"
                                           "Zeitraum;F01 Büro;F02 Kunde;Summe;U;Auto-U;Aus;Ein\r\n"
                                           "KW 49/2026;1,00;0,50;1,50;0;0;0;0\r\n"
                                           "Summe;1,00;0,50;1,50;0;0;0;0\r\n"));
}

TEST_F(ArchiveViewTest, SavingOntoAFolderFailsAndSaysWhy)
{
    const QString target = dir.filePath(QStringLiteral("ordner.csv"));
    ASSERT_TRUE(QDir().mkpath(target));
    MessageRecorder boxes;
    const auto previous = docview::SetFileDialogHook([&](const docview::FileDialogRequest&) { return target; });
    view->runCommand(docview::ID_FILE_SAVE_AS);
    docview::SetFileDialogHook(previous);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(boxes.texts[0].startsWith(QDir::toNativeSeparators(target))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(ArchiveViewTest, NamesEditedInTheListAreStoredInTheArchive)
{
    struct Case {
        QString typed;
        QString stored; // "": none
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("  Schmidt, Jan "), QStringLiteral("Schmidt, Jan"), false},
        {QStringLiteral("Tab\there"), QStringLiteral("Schmidt, Jan"), true}, // refused: the old name stays
        {QStringLiteral("1002"), QString(), false},                        // the number is no name
        {QString(), QString(), false},
    };
    for (const Case& c : cases) {
        MessageRecorder boxes;
        person("1002")->setText(0, c.typed);
        std::map<std::int32_t, QString> names;
        QString error;
        archive::Archive archive;
        ASSERT_TRUE(archive.open(folder, {}, &error) && archive.names(&names, &error));
        EXPECT_EQ(names.count(1002) ? names[1002] : QString(), c.stored) << c.typed.toStdString();
        EXPECT_EQ(boxes.texts.size(), c.refused ? 1u : 0u) << c.typed.toStdString();
        EXPECT_EQ(person("1002")->text(0), c.stored.isEmpty() ? QStringLiteral("1002") : c.stored);
    }
}

class ArchiveViewDamageTest : public hltest::ArchiveWindow {};

// A damaged row is said where the table would be, not shown as an archive without data or
// as sums without the row; the days offered are the archive's.
TEST_F(ArchiveViewDamageTest, ADamagedRowIsSaidInTheTablesPlace)
{
    openWindow(kRows, [this](archive::Archive&) {
        ASSERT_TRUE(hltest::RawSql(folder, {"UPDATE records SET start = 20261202 WHERE id = 2"}));
    });
    ASSERT_FALSE(HasFatalFailure());
    chooseDays("Monat", QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_EQ(table()->columnCount(), 1);
    ASSERT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), "Das Archiv kann nicht ausgewertet werden");
    EXPECT_EQ(table()->item(0, 0)->text(), "Archiv: Die Zeile 2 der Tabelle records ist beschädigt (Spalte start).");
    for (const char* name : {"fromDate", "toDate"}) {
        const auto* edit = view->findChild<QDateEdit*>(QLatin1String(name));
        EXPECT_EQ(edit->minimumDate(), QDate(1970, 1, 1)) << name;
        EXPECT_EQ(edit->maximumDate(), QDate(2099, 12, 31)) << name;
    }
}

// The readout program's document template, its listings on `worker`, for a main window of
// the program in a test.
std::unique_ptr<docview::DocTemplate> readoutTemplate(hl::TransferWorker& worker)
{
    return std::make_unique<docview::DocTemplate>(
        QStringLiteral("HLmini"), QStringLiteral("Dateityp HLmini (*.hld)"), QStringLiteral("hld"),
        [] { return new CHLminiDDoc; },
        [&worker](docview::Document* d) { return new CHLminiDView(static_cast<CHLminiDDoc*>(d), worker, {}); },
        [] { return new CChildFrame; });
}

TEST(ArchiveLocationTest, RecentListNeverKeepsThePassword)
{
    struct Case {
        ArchiveLocation location;
        QString recent;
        QString password; // as the server is given it
    };
    const Case cases[] = {
        {{"/srv/archiv/", "", ""}, "/srv/archiv", ""},
        {{"", "postgresql://zeit@db.firma/archiv", "geheim"}, "postgresql://zeit@db.firma/archiv", "geheim"},
        {{"", "postgresql://zeit:alt@db.firma/archiv", ""}, "postgresql://zeit@db.firma/archiv", "alt"},
        {{"", "postgresql://zeit@db.firma/archiv", "a@b:c/d%"}, "postgresql://zeit@db.firma/archiv", "a@b:c/d%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.location.recentEntry(), c.recent);
        EXPECT_EQ(ArchiveLocation::FromRecentEntry(c.recent).password, QString());
        if (!c.location.isServer())
            continue;
        archive::DatabaseAddress address;
        QString error;
        ASSERT_TRUE(archive::DatabaseAddress::Parse(c.location.database(), &address, &error)) << error.toStdString();
        EXPECT_EQ(address.password, c.password);
        EXPECT_EQ(address.user, "zeit");
        EXPECT_EQ(address.host, "db.firma");
    }
}

// The program's window: an archive opened goes to the recent list as its folder; a server
// from the recent list is asked for its password again, and stays in the list when the
// user cancels.
TEST(ArchiveRecentTest, ReopeningAsksForThePasswordAgain)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("archiv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(folder, {}, &error)) << error.toStdString();
    }
    hl::TransferWorker worker{hl::LinkProfile::Readout(), ReadoutJobs()};
    const std::unique_ptr<docview::DocTemplate> docTemplate = readoutTemplate(worker);
    CMainFrame frame(*docTemplate, worker);
    for (const QString& entry : frame.recentFiles().files()) // of an earlier run
        frame.recentFiles().remove(entry);
    const QString server = QStringLiteral("postgresql://zeit@db.firma/archiv");
    frame.recentFiles().add(server);
    MessageRecorder boxes;

    // "Archiv öffnen…" with a folder.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ArchiveOpenDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->folderEdit()->setText(folder);
        dialog->accept();
    });
    ASSERT_TRUE(frame.runCommand(CMainFrame::ID_ARCHIV_OEFFNEN));
    ASSERT_NE(dynamic_cast<ArchiveDocument*>(frame.activeDocument()), nullptr);
    EXPECT_EQ(frame.recentFiles().files(), (QStringList{QDir::cleanPath(folder), server}));

    // The server again: its address shown, the password asked for in an empty password field.
    QString shownAddress, shownPassword;
    bool passwordFocused = false, hidden = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ArchiveOpenDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownAddress = dialog->addressEdit()->text();
        shownPassword = dialog->passwordEdit()->text();
        passwordFocused = dialog->focusWidget() == dialog->passwordEdit();
        hidden = dialog->passwordEdit()->echoMode() == QLineEdit::Password;
        dialog->reject();
    });
    ASSERT_TRUE(frame.runCommand(docview::ID_FILE_MRU_FIRST + 1));
    EXPECT_EQ(shownAddress, server);
    EXPECT_EQ(shownPassword, QString());
    EXPECT_TRUE(passwordFocused);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(frame.recentFiles().files(), (QStringList{QDir::cleanPath(folder), server}));
    EXPECT_TRUE(boxes.texts.empty());
}

// "Archiv öffnen…" on a folder without an archive asks before it makes one there; another
// archive opened closes the one open before.
TEST(ArchiveRecentTest, AFolderWithoutAnArchiveIsAskedForAndOneArchiveIsOpenAtATime)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("leer")), other = dir.filePath(QStringLiteral("anderes"));
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(other));
    hl::TransferWorker worker{hl::LinkProfile::Readout(), ReadoutJobs()};
    const std::unique_ptr<docview::DocTemplate> docTemplate = readoutTemplate(worker);
    CMainFrame frame(*docTemplate, worker);
    const auto open = [&](const QString& folder) {
        QTimer::singleShot(0, [folder] {
            auto* dialog = qobject_cast<ArchiveOpenDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->folderEdit()->setText(folder);
            dialog->accept();
        });
        EXPECT_TRUE(frame.runCommand(CMainFrame::ID_ARCHIV_OEFFNEN));
    };
    const auto archives = [&] {
        QStringList titles;
        for (docview::Document* document : frame.documents())
            if (qobject_cast<ArchiveDocument*>(document))
                titles << document->title();
        return titles;
    };
    {
        MessageRecorder boxes(QMessageBox::No);
        open(empty);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts.front().endsWith(QStringLiteral("Neues Archiv anlegen?"))) << boxes.texts.front().toStdString();
        EXPECT_TRUE(archives().isEmpty());
        EXPECT_FALSE(ArchiveDocument::HoldsArchive(empty));
    }
    MessageRecorder boxes(QMessageBox::Yes);
    open(empty);
    EXPECT_TRUE(ArchiveDocument::HoldsArchive(empty));
    EXPECT_EQ(archives().size(), 1);
    open(other);
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(archives(), QStringList{QStringLiteral("Archiv %1").arg(QDir::toNativeSeparators(QDir::cleanPath(other)))});
}

// "Archiv > Jetzt einsammeln" in the program's window, against the simulated terminal.
class ArchiveCollectTest : public SimFixture {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        SimFixture::SetUp();
        recordDays(hlsim::Storage::Events, 3);
        // On a line straight into the terminal: its answers never wait for a loaded machine.
        worker.setLineOpener(hltest::SimulatedLineTo(terminal()));
        folder = dir.filePath(QStringLiteral("archiv"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Runs "Jetzt einsammeln", starting the read in its progress dialog.
    void collect(ArchiveView& view)
    {
        QTimer::singleShot(0, [this, &view] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Daten lesen");
            const auto* note = view.window()->findChild<QLabel*>(QStringLiteral("notePane"));
            noteWhileReading = note ? note->text() : QString();
            dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
        });
        ASSERT_TRUE(view.runCommand(ArchiveView::ID_JETZT_EINSAMMELN));
        ASSERT_TRUE(hltest::WaitUntil([this] { return worker.command() == 0; }));
    }

    QTemporaryDir dir;
    QString folder;
    hl::TransferWorker worker{hl::LinkProfile::Readout(), ReadoutJobs()};
    QString noteWhileReading; // the status bar's note while the terminal is read
};

TEST_F(ArchiveCollectTest, CollectsIntoTheArchiveAndSaysWhatWasNew)
{
    docview::DocTemplate docTemplate(
        QStringLiteral("HLmini"), QStringLiteral("Dateityp HLmini (*.hld)"), QStringLiteral("hld"),
        [] { return new CHLminiDDoc; },
        [this](docview::Document* d) { return new CHLminiDView(static_cast<CHLminiDDoc*>(d), worker, {}); },
        [] { return new CChildFrame; });
    CMainFrame frame(docTemplate, worker);
    auto* doc = new ArchiveDocument;
    ArchiveLocation location;
    location.folder = folder;
    QString error;
    ASSERT_TRUE(doc->open(location, &error)) << error.toStdString();
    auto* view = new ArchiveView(doc, ReadForCollection(worker));
    frame.addDocumentWindow(doc, view);
    EXPECT_TRUE(frame.isCommandEnabled(ArchiveView::ID_JETZT_EINSAMMELN));
    EXPECT_FALSE(frame.isCommandEnabled(CMainFrame::ID_AUSWERTUNG));

    MessageRecorder boxes;
    collect(*view);
    ASSERT_EQ(doc->persons().size(), 1u);
    std::vector<archive::ArchiveRecord> rows;
    archive::Archive archive;
    ASSERT_TRUE(archive.open(folder, {}, &error) && archive.select({}, &rows, &error)) << error.toStdString();
    ASSERT_FALSE(rows.empty());
    const int open = static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.open; }));
    auto* note = frame.findChild<QLabel*>(QStringLiteral("notePane"));
    ASSERT_NE(note, nullptr);
    const QString opened = open > 0 ? QStringLiteral(", %1 offen").arg(open) : QString();
    // What the window did not do is said too: no export, no deletion.
    const QString notDone = QStringLiteral("; ohne Export, im Terminal nicht gelöscht");
    EXPECT_EQ(note->text(), QStringLiteral("Eingesammelt: %1 neue Zeilen, 0 vervollständigt").arg(rows.size()) + opened + notDone);
    EXPECT_TRUE(note->toolTip().endsWith(QStringLiteral("(hlctl collect --export DATEI --delete).")))
        << note->toolTip().toStdString();
    EXPECT_TRUE(boxes.texts.empty());
    // The window shows the terminal's person, with the readout saved in its folder.
    const QString ident = QString::number(doc->persons().front().ident);
    EXPECT_EQ(QDir(QDir(folder).filePath(ident)).entryList(QDir::Files).size(), 1);
    auto* persons = view->findChild<QTreeWidget*>(QStringLiteral("persons"));
    ASSERT_EQ(persons->topLevelItemCount(), 2);
    EXPECT_EQ(persons->topLevelItem(1)->text(1), ident);

    // The same memory again adds nothing; the earlier note went when this collection began.
    collect(*view);
    EXPECT_EQ(noteWhileReading, QString());
    EXPECT_EQ(note->text(), QStringLiteral("Eingesammelt: 0 neue Zeilen, 0 vervollständigt") + opened + notDone);
    EXPECT_EQ(QDir(QDir(folder).filePath(ident)).entryList(QDir::Files).size(), 2);
}

TEST_F(ArchiveCollectTest, AnArchiveThatCannotBeWrittenKeepsTheReadoutAndSaysSo)
{
    ArchiveDocument doc;
    ArchiveLocation location;
    location.folder = folder;
    QString error;
    ASSERT_TRUE(doc.open(location, &error)) << error.toStdString();
    ArchiveView view(&doc, ReadForCollection(worker));
    // The archive file replaced by garbage after the window opened it: the check refuses it.
    QFile file(QDir(folder).filePath(archive::Archive::FileName()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(8192, 'x'));
    file.close();
    MessageRecorder boxes;
    collect(view);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("Nicht archiviert; die Auslesung ist in")))
        << boxes.texts.front().toStdString();
}

} // namespace
