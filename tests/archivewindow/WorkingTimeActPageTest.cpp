// The Working Hours Act in hlminid's archive window: the four weeks of tests/support flagged
// on their days with their reasons, and the page "Arbeitszeitgesetz" of the Sollzeit dialog
// that shows and changes the thresholds.
#include "ArchiveWindow.h"
#include "MessageRecorder.h"
#include "WorkingTimeActWeeks.h"

#include "archive/WorktimeBook.h"
#include "archivewindow/TargetTimeDialog.h"
#include "worktime/WorktimeRules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using archivewindow::ArchiveView;

namespace {

class WorkingTimeActPageTest : public hltest::ArchiveWindow {
protected:
    void SetUp() override
    {
        openWindow({}, [](archive::Archive& archive) {
            QString error;
            ASSERT_TRUE(worktimetest::StoreActWeeks(archive, &error)) << error.toStdString();
        });
        if (HasFatalFailure())
            return;
        auto* persons = view->findChild<QTreeWidget*>(QStringLiteral("persons"));
        persons->setCurrentItem(persons->topLevelItem(1));
        chooseDays("Tag", QDate(2026, 5, 3), QDate(2026, 5, 31));
    }

    // "dd.MM.yyyy: reason" of each marked day, the day's reasons one a line.
    QStringList markedDays() const
    {
        QStringList marked;
        for (int r = 0; r < table()->rowCount(); ++r)
            if (!table()->item(r, 0)->icon().isNull())
                marked << table()->item(r, 0)->toolTip();
        return marked;
    }
};

} // namespace

TEST_F(WorkingTimeActPageTest, TheWindowFlagsEachFindingOnItsDay)
{
    const QString marked = markedDays().join('\n');
    for (const worktimetest::ActFlag& f : worktimetest::ActWeekFlags())
        EXPECT_TRUE(marked.contains(f.date.toString("dd.MM.yyyy") + ": " + QString::fromUtf8(f.says)))
            << f.says << "\n" << marked.toStdString();
    // The days of the flags and no other.
    QStringList days;
    for (const worktimetest::ActFlag& f : worktimetest::ActWeekFlags())
        if (!days.contains(f.date.toString("dd.MM.yyyy")))
            days << f.date.toString("dd.MM.yyyy");
    EXPECT_EQ(markedDays().size(), days.size()) << marked.toStdString();
}

TEST_F(WorkingTimeActPageTest, ThePageShowsAndStoresTheThresholds)
{
    const auto onPage = [](QDialog* dialog, const char* name) {
        auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("pages"));
        auto* page = dialog->findChild<QWidget*>(QStringLiteral("workingTimeActPage"));
        EXPECT_EQ(pages->tabText(pages->indexOf(page)), QStringLiteral("Arbeitszeitgesetz"));
        return page->findChild<QLineEdit*>(QLatin1String(name));
    };
    // What the book holds, the law's value where it holds none; a value that is none is
    // refused, the dialog stays open and nothing is stored.
    {
        MessageRecorder boxes;
        run(ArchiveView::ID_SOLLZEIT, {}, [&](QDialog* dialog) {
            ASSERT_NE(qobject_cast<archivewindow::TargetTimeDialog*>(dialog), nullptr);
            EXPECT_EQ(onPage(dialog, "durchschnitt-wochen")->text(), "1");
            EXPECT_EQ(onPage(dialog, "pause")->text(), "0:30");
            EXPECT_EQ(onPage(dialog, "sonntagsarbeit")->text(), "");
            onPage(dialog, "pause")->setText("0:2x");
            dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            EXPECT_TRUE(dialog->isVisible());
            dialog->reject();
        });
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts.front().contains("Arbeitszeitgesetz, \"Pause mindestens\": erwartet wird eine Dauer H:MM bis 24:00, z.B. 6:00, nicht \"0:2x\"."))
            << boxes.texts.front().toStdString();
    }
    run(ArchiveView::ID_SOLLZEIT, {}, [&](QDialog* dialog) {
        onPage(dialog, "pause")->setText("0:20");
        onPage(dialog, "durchschnitt-wochen")->setText("");
        onPage(dialog, "sonntagsarbeit")->setText("Bäckerei");
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(folder, {}, &error)) << error.toStdString();
    archive::WorktimeBook book(archive);
    worktime::WorktimeRules rules;
    ASSERT_TRUE(worktime::WorktimeRules::Load(book, &rules, &error)) << error.toStdString();
    EXPECT_EQ(rules.breakNeeded, 20 * 60);
    EXPECT_EQ(rules.averageWeeks, 24);
    EXPECT_EQ(rules.sundayWork, "Bäckerei");
    // The window reads them again: Tuesday's break of 0:20 is enough now, the Sunday and the
    // holiday are allowed, and over 24 weeks the average stays below 8:00.
    const QString marked = markedDays().join('\n');
    for (const char* gone : {"05.05.2026", "Arbeit an einem Sonntag", "gesetzlichen Feiertag", "Im Durchschnitt"})
        EXPECT_FALSE(marked.contains(QString::fromUtf8(gone))) << gone << "\n" << marked.toStdString();
    EXPECT_TRUE(marked.contains("Kein Ersatzruhetag")) << marked.toStdString();
}
