#include "worktime/WorktimeEvaluation.h"

#include "WorktimeFixture.h"

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

class WorktimeChecksTest : public WorktimeFixture {
protected:
    void storeFixture(const FlagFixture& fixture)
    {
        QString error;
        ASSERT_TRUE(StoreFixture(archive_, fixture, &error)) << error.toStdString();
    }
    std::vector<worktime::FlaggedDay> check(QDate from = {}, QDate to = {})
    {
        worktime::TargetCalendar calendar;
        QString error;
        EXPECT_TRUE(calendar.load(archive_, &error)) << error.toStdString();
        worktime::WorktimeEvaluation evaluation(archive_, calendar);
        archive::ArchiveFilter filter;
        filter.from = from;
        filter.to = to;
        std::vector<worktime::FlaggedDay> flagged;
        EXPECT_TRUE(evaluation.check(filter, &flagged, &error)) << error.toStdString();
        return flagged;
    }
};

} // namespace

TEST_F(WorktimeChecksTest, EachKindOfDayToLookAtIsFlaggedWithItsReason)
{
    storeFixture(OneOfEachFlag());
    const struct {
        QDate date;
        const char* says;
    } expected[] = {
        {{2026, 11, 2}, "Kein \"Aus\""},
        {{2026, 11, 3}, "Mehr als 10 Stunden Arbeitszeit: 11:00"},
        {{2026, 11, 4}, "Ruhezeit von nur 10:00 Std. seit dem Arbeitsende am Vortag um 18:00"},
        {{2026, 11, 5}, "Lücke in den Auslesungen"},
        {{2026, 11, 6}, "Lücke in den Auslesungen"},
        {{2026, 11, 9}, "Speicher des Terminals war bei der Auslesung vom 10.11.2026 voll (2615 Einträge)"},
        {{2026, 11, 10}, "lief noch \"Taste 2\" seit 08:00"},
    };
    const std::vector<worktime::FlaggedDay> flagged = check();
    ASSERT_EQ(flagged.size(), std::size(expected));
    for (std::size_t i = 0; i < flagged.size(); ++i) {
        EXPECT_EQ(flagged[i].ident, 9);
        EXPECT_EQ(flagged[i].date, expected[i].date) << i;
        EXPECT_TRUE(flagged[i].reason.contains(QString::fromUtf8(expected[i].says))) << flagged[i].reason.toStdString();
    }

    // A period sees only its own days, and the day before it only for the rest.
    const std::vector<worktime::FlaggedDay> wednesday = check(QDate(2026, 11, 4), QDate(2026, 11, 4));
    ASSERT_EQ(wednesday.size(), 1u);
    EXPECT_TRUE(wednesday[0].reason.contains("Ruhezeit"));

    // The month's sheet carries them as marks with their sentences.
    worktime::TargetCalendar calendar;
    QString error;
    ASSERT_TRUE(calendar.load(archive_, &error));
    worktime::MonthSheet sheet;
    ASSERT_TRUE(worktime::WorktimeEvaluation(archive_, calendar).month(9, "", 2026, 11, &sheet, &error));
    QStringList marked;
    for (const worktime::SheetDay& day : sheet.days)
        if (day.marks & worktime::Flagged)
            marked << day.date.toString("dd.") + QString::number(day.flags.size());
    EXPECT_EQ(marked.join(' '), "02.1 03.1 04.1 05.1 06.1 09.1 10.1");
}

TEST_F(WorktimeChecksTest, OrdinaryWeeksAreNotFlagged)
{
    storeFixture(OrdinaryWeeks());
    const std::vector<worktime::FlaggedDay> flagged = check();
    for (const worktime::FlaggedDay& f : flagged)
        ADD_FAILURE() << f.date.toString(Qt::ISODate).toStdString() << ": " << f.reason.toStdString();
}
