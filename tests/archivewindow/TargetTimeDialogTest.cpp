// "Sollzeit…" with two persons: what is entered for one is kept while the other is shown and
// stored for both by OK, none by Abbrechen; a person's name; its plans listed with their
// first days, one removed; a week cleared of every day refused with a word; a refused value
// of a person not shown brings that person back; Enter in the company holiday's name adds
// the day; payroll's numbers of each person and the page "Lohnabrechnung", a refused one
// shown where it stands and nothing of it stored.
#include "MessageRecorder.h"
#include "WorktimeRows.h"

#include "archive/Archive.h"
#include "archive/ArchivePersons.h"
#include "archive/PayrollSettings.h"
#include "archive/WorktimeBook.h"
#include "archivewindow/PayrollPage.h"
#include "archivewindow/TargetTimeDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace archivewindow;
using worktimetest::Event;
using worktimetest::kAus;
using worktimetest::kHour;

namespace {

constexpr std::int64_t h8 = 8 * kHour, h6 = 6 * kHour;

class TargetTimeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // A new archive with persons 7 (named, two plans, personnel number 1007) and 8 (nothing
    // set), the office's adviser number 4711 and the wage type 1000 of the hours worked, and
    // the dialog on it showing 7, with the page "Lohnabrechnung".
    void start()
    {
        dialog.reset();
        book.reset();
        archive_.reset();
        dir_ = std::make_unique<QTemporaryDir>();
        archive_ = std::make_unique<archive::Archive>();
        book = std::make_unique<archive::WorktimeBook>(*archive_);
        archive::Archive& archive = *archive_;
        ASSERT_TRUE(archive.open(dir_->path(), {}, &error)) << error.toStdString();
        archive::Archive::Stored stored;
        ASSERT_TRUE(archive.store({Event(7, "2026-11-02 08:00:00", 1, h8), Event(7, "2026-11-02 16:00:00", kAus),
                                   Event(8, "2026-11-02 08:00:00", 1, h6), Event(8, "2026-11-02 14:00:00", kAus)},
                                  &stored, &error))
            << error.toStdString();
        ASSERT_TRUE(book->setPlan(7, {QDate(2026, 10, 1), {h6, h6, h6, h6, h6, 0, 0}}, &error));
        ASSERT_TRUE(book->setPlan(7, {QDate(2026, 11, 1), {h8, h8, h8, h8, h8, 0, 0}}, &error));
        ASSERT_TRUE(archive.setName(7, QStringLiteral("Berger, Jan"), &error));
        archive::PayrollSettings payroll(archive);
        ASSERT_TRUE(payroll.setPerson(7, {QStringLiteral("1007"), QString()}, &error)) << error.toStdString();
        ASSERT_TRUE(payroll.setOffice({QStringLiteral("4711"), QString()}, &error)) << error.toStdString();
        ASSERT_TRUE(payroll.setWageType(QStringLiteral("worked"), QStringLiteral("1000"), &error)) << error.toStdString();
        ASSERT_TRUE(archive::ArchivePersons::Read(archive, &persons, &error)) << error.toStdString();
        dialog = std::make_unique<TargetTimeDialog>(archive, persons, 7, QDate(2026, 12, 9));
        dialog->addPage(new PayrollPage(archive), QStringLiteral("Lohnabrechnung"));
    }

    // Payroll's numbers as stored: the persons', the office's, the wage types.
    struct Payroll {
        std::map<std::int32_t, archive::PayrollPerson> persons;
        archive::PayrollOffice office;
        std::map<QString, QString> wageTypes;
        bool operator==(const Payroll&) const = default;
    };
    Payroll payroll()
    {
        Payroll stored;
        archive::PayrollSettings settings(*archive_);
        EXPECT_TRUE(settings.persons(&stored.persons, &error) && settings.office(&stored.office, &error) &&
                    settings.wageTypes(&stored.wageTypes, &error))
            << error.toStdString();
        return stored;
    }
    QWidget* shownPage() const { return field<QTabWidget>("pages")->currentWidget(); }

    template <typename T> T* field(const char* name) const { return dialog->findChild<T*>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) const { return field<QLineEdit>(name); }
    void show(std::int32_t ident) const
    {
        auto* person = field<QComboBox>("person");
        person->setCurrentIndex(person->findData(ident));
    }
    QStringList shownPlans() const
    {
        QStringList texts;
        for (int i = 0; i < field<QListWidget>("plans")->count(); ++i)
            texts << field<QListWidget>("plans")->item(i)->text();
        return texts;
    }
    std::vector<archive::WeekPlan> plans(std::int32_t ident)
    {
        std::map<std::int32_t, std::vector<archive::WeekPlan>> all;
        EXPECT_TRUE(book->plans(&all, &error)) << error.toStdString();
        return all[ident];
    }
    QString name(std::int32_t ident)
    {
        std::map<std::int32_t, QString> names;
        EXPECT_TRUE(archive_->names(&names, &error)) << error.toStdString();
        return names[ident];
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<archive::Archive> archive_;
    std::unique_ptr<archive::WorktimeBook> book;
    QString error;
    std::vector<archive::PersonEntry> persons;
    std::unique_ptr<TargetTimeDialog> dialog;
};

TEST_F(TargetTimeDialogTest, EditsOfEveryPersonAreKeptUntilOkAndDroppedByCancel)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        start();
        edit("balance")->setText(QStringLiteral("3:30"));
        show(8);
        EXPECT_EQ(edit("balance")->text(), QString()); // the other person's own fields
        edit("name")->setText(QStringLiteral("Kaya, Ece"));
        field<QDateEdit>("planFrom")->setDate(QDate(2026, 11, 1));
        edit("planMo")->setText(QStringLiteral("6:00"));
        show(7);
        EXPECT_EQ(edit("balance")->text(), "3:30");
        EXPECT_EQ(edit("name")->text(), "Berger, Jan");
        show(8);
        EXPECT_EQ(edit("name")->text(), "Kaya, Ece");
        EXPECT_EQ(edit("planMo")->text(), "6:00");

        MessageRecorder boxes;
        if (ok)
            field<QPushButton>("ok")->click();
        else
            field<QPushButton>("cancel")->click();
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front().toStdString();
        std::map<std::int32_t, archive::OpeningBalance> balances;
        ASSERT_TRUE(book->openingBalances(&balances, &error));
        EXPECT_EQ(balances.count(7), ok ? 1u : 0u);
        if (ok) {
            EXPECT_EQ(balances[7].seconds, 3 * kHour + 30 * 60);
        }
        EXPECT_EQ(name(8), ok ? QStringLiteral("Kaya, Ece") : QString());
        const std::vector<archive::WeekPlan> planOf8 =
            ok ? std::vector<archive::WeekPlan>{{QDate(2026, 11, 1), {h6, 0, 0, 0, 0, 0, 0}}} : std::vector<archive::WeekPlan>{};
        EXPECT_EQ(plans(8), planOf8);
        EXPECT_EQ(plans(7).size(), 2u); // unchanged, not written again
    }
}

TEST_F(TargetTimeDialogTest, PlansAreListedWithTheirFirstDaysAndOneIsRemoved)
{
    EXPECT_EQ(shownPlans(), (QStringList{"ab 01.10.2026  Mo-Fr=6:00", "ab 01.11.2026  Mo-Fr=8:00"}));
    // The plan chosen in the list is shown in the fields.
    field<QListWidget>("plans")->setCurrentRow(0);
    EXPECT_EQ(field<QDateEdit>("planFrom")->date(), QDate(2026, 10, 1));
    EXPECT_EQ(edit("planMo")->text(), "6:00");
    field<QPushButton>("removePlan")->click();
    EXPECT_EQ(shownPlans(), (QStringList{"ab 01.11.2026  Mo-Fr=8:00"}));
    EXPECT_EQ(field<QDateEdit>("planFrom")->date(), QDate(2026, 11, 1)); // the one that stays
    EXPECT_EQ(plans(7).size(), 2u);                                     // nothing stored before OK
    MessageRecorder boxes;
    field<QPushButton>("ok")->click();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(plans(7), (std::vector<archive::WeekPlan>{{QDate(2026, 11, 1), {h8, h8, h8, h8, h8, 0, 0}}}));
}

TEST_F(TargetTimeDialogTest, RefusedValuesSayWhyAndShowTheirPerson)
{
    struct Case {
        const char* what;
        std::function<void()> enter;
        const char* said; // a part of the box's text
    };
    const Case cases[] = {
        {"every day of the shown plan cleared",
         [&] {
             for (const char* day : {"planMo", "planDi", "planMi", "planDo", "planFr", "planSa", "planSo"})
                 edit(day)->clear();
         },
         "Plan entfernen"},
        {"a time that is none, then the other person shown",
         [&] {
             edit("planDi")->setText(QStringLiteral("8h"));
             show(8);
         },
         "\"8h\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        dialog->show();
        c.enter();
        MessageRecorder boxes;
        field<QPushButton>("ok")->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts.front().contains(QLatin1String(c.said))) << boxes.texts.front().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(field<QComboBox>("person")->currentData().toInt(), 7);
        EXPECT_EQ(plans(7).size(), 2u);
    }
}

TEST_F(TargetTimeDialogTest, EnterInTheHolidaysNameAddsTheDayAndKeepsTheDialogOpen)
{
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    field<QDateEdit>("holidayDay")->setDate(QDate(2026, 12, 24));
    QLineEdit* holidayName = edit("holidayName");
    holidayName->setFocus();
    QTest::keyClicks(holidayName, QStringLiteral("Heiligabend"));
    QTest::keyClick(holidayName, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    auto* days = field<QListWidget>("companyHolidays");
    ASSERT_EQ(days->count(), 1);
    EXPECT_EQ(days->item(0)->text(), "24.12.2026  Heiligabend");
    EXPECT_EQ(holidayName->text(), QString());
}

// Payroll's numbers: each person's personnel number and cost centre are kept while another
// is shown; the office's numbers and the wage types on their page; OK stores what changed
// (a wage type cleared is removed), Abbrechen nothing.
TEST_F(TargetTimeDialogTest, PayrollNumbersAreKeptPerPersonAndStoredByOkOnly)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        start();
        const Payroll before = payroll();
        EXPECT_EQ(edit("personnelNumber")->text(), "1007");
        EXPECT_EQ(edit("adviser")->text(), "4711");
        EXPECT_EQ(edit("wageType_worked")->text(), "1000");
        EXPECT_EQ(edit("wageType_night")->text(), QString());
        edit("costCentre")->setText(QStringLiteral("K12"));
        show(8);
        EXPECT_EQ(edit("personnelNumber")->text(), QString());
        EXPECT_EQ(edit("costCentre")->text(), QString());
        edit("personnelNumber")->setText(QStringLiteral(" 1008 "));
        show(7);
        EXPECT_EQ(edit("personnelNumber")->text(), "1007");
        EXPECT_EQ(edit("costCentre")->text(), "K12");
        show(8);
        EXPECT_EQ(edit("personnelNumber")->text(), " 1008 ");
        edit("adviser")->setText(QStringLiteral("1234567"));
        edit("client")->setText(QStringLiteral("42"));
        edit("wageType_worked")->clear();
        edit("wageType_night")->setText(QStringLiteral("1200"));
        edit("wageType_dec25_dec26_may1")->setText(QStringLiteral("1350"));

        MessageRecorder boxes;
        field<QPushButton>(ok ? "ok" : "cancel")->click();
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front().toStdString();
        const Payroll stored{{{7, {QStringLiteral("1007"), QStringLiteral("K12")}}, {8, {QStringLiteral("1008"), QString()}}},
                             {QStringLiteral("1234567"), QStringLiteral("42")},
                             {{QStringLiteral("night"), QStringLiteral("1200")},
                              {QStringLiteral("dec25_dec26_may1"), QStringLiteral("1350")}}};
        EXPECT_EQ(payroll(), ok ? stored : before);
    }
}

// A refused number says why; the dialog stays open on the page (and the person) it belongs
// to; nothing of the refused value is stored, and nothing of its page when the page is
// payroll's.
TEST_F(TargetTimeDialogTest, RefusedPayrollNumbersShowWhereTheyStandAndStoreNothing)
{
    struct Case {
        const char* what;
        std::function<void()> enter;
        const char* said;      // a part of the box's text
        const char* page;      // the page shown
        std::int32_t person;   // the person shown
    };
    const Case cases[] = {
        {"a personnel number with a letter, then the other person shown",
         [&] {
             show(8);
             edit("personnelNumber")->setText(QStringLiteral("12a"));
             show(7);
         },
         "Personalnummer", "personPage", 8},
        {"six digits", [&] { edit("personnelNumber")->setText(QStringLiteral("123456")); }, "Personalnummer", "personPage", 7},
        {"a cost centre without a personnel number",
         [&] {
             show(8);
             edit("costCentre")->setText(QStringLiteral("K1"));
             show(7);
         },
         "Kostenstelle", "personPage", 8},
        {"a cost centre with an umlaut", [&] { edit("costCentre")->setText(QStringLiteral("Büro")); }, "Kostenstelle",
         "personPage", 7},
        {"an adviser's number of three digits", [&] { edit("adviser")->setText(QStringLiteral("123")); }, "Beraternummer",
         "payrollPage", 7},
        {"a client's number 0", [&] { edit("client")->setText(QStringLiteral("0")); }, "Mandantennummer", "payrollPage", 7},
        {"a wage type of five digits beside a good adviser's number",
         [&] {
             edit("adviser")->setText(QStringLiteral("7654"));
             edit("wageType_night")->setText(QStringLiteral("12345"));
         },
         "Nachtarbeit", "payrollPage", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        const Payroll before = payroll();
        dialog->show();
        c.enter();
        MessageRecorder boxes;
        field<QPushButton>("ok")->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts.front().contains(QString::fromUtf8(c.said))) << boxes.texts.front().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(shownPage()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(field<QComboBox>("person")->currentData().toInt(), c.person);
        EXPECT_EQ(payroll(), before);
    }
}

} // namespace
