// The book's log: each setter of the book writes one line with the old and the new value, in
// its own transaction (a refused change writes none), chained by hashes that Verify checks.
#include "archive/Actor.h"
#include "archive/Archive.h"
#include "archive/BookLog.h"
#include "archive/WorktimeBook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace archive;

namespace {

class BookLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every line written during the test names this actor. TearDown clears the override so
        // later tests do not inherit it.
        Actor::SetOverride(QStringLiteral("anna@buero"));
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error_)) << error_.toStdString();
    }
    void TearDown() override { Actor::SetOverride({}); }

    std::vector<LogLine> lines()
    {
        std::vector<LogLine> all;
        // With the first two arguments empty and no ident, the test expects every line of the log.
        EXPECT_TRUE(BookLog::Read(archive_, {}, {}, std::nullopt, &all, &error_)) << error_.toStdString();
        return all;
    }

    QTemporaryDir dir_;
    Archive archive_;
    QString error_;
};

} // namespace

TEST_F(BookLogTest, EachChangeOfTheBookIsOneLineWithItsOldAndNewValue)
{
    // The book works on the same archive, so both `archive_.setName` and the book's setters log
    // into one chain.
    WorktimeBook book(archive_);
    // Seven day values in seconds, Monday first, logged as hours and minutes, e.g. 6 * 3600 as "Fr
    // 6:00".
    const WeekPlan plan{QDate(2026, 1, 1), {8 * 3600, 8 * 3600, 8 * 3600, 8 * 3600, 6 * 3600, 0, 0}};
    const WeekPlan shorter{QDate(2026, 1, 1), {4 * 3600, 4 * 3600, 4 * 3600, 4 * 3600, 4 * 3600, 0, 0}};
    const struct {
        const char* what;
        std::function<bool(QString*)> change;
        // Fields left out stay empty. Settings and the holiday have no ident, and a first setting
        // has no old value.
        LogLine expected; // action, ident, subject, old and new value
    } cases[] = {
        {"a name", [&](QString* e) { return archive_.setName(7, "Müller, Anna", e); },
         {.action = "Name", .ident = 7, .newValue = "Müller, Anna"}},
        {"the name again", [&](QString* e) { return archive_.setName(7, "Anna Müller", e); },
         {.action = "Name", .ident = 7, .oldValue = "Müller, Anna", .newValue = "Anna Müller"}},
        {"a plan", [&](QString* e) { return book.setPlan(7, plan, e); },
         {.action = "Wochenplan", .ident = 7, .subject = "ab 01.01.2026",
          .newValue = "Mo 8:00 Di 8:00 Mi 8:00 Do 8:00 Fr 6:00 Sa 0:00 So 0:00"}},
        {"the plan replaced", [&](QString* e) { return book.setPlan(7, shorter, e); },
         {.action = "Wochenplan", .ident = 7, .subject = "ab 01.01.2026",
          .oldValue = "Mo 8:00 Di 8:00 Mi 8:00 Do 8:00 Fr 6:00 Sa 0:00 So 0:00",
          .newValue = "Mo 4:00 Di 4:00 Mi 4:00 Do 4:00 Fr 4:00 Sa 0:00 So 0:00"}},
        {"the plan removed", [&](QString* e) { return book.removePlan(7, QDate(2026, 1, 1), e); },
         {.action = "Wochenplan", .ident = 7, .subject = "ab 01.01.2026",
          .oldValue = "Mo 4:00 Di 4:00 Mi 4:00 Do 4:00 Fr 4:00 Sa 0:00 So 0:00"}},
        {"the land", [&](QString* e) { return book.setSetting("land", "SN", e); },
         {.action = "Bundesland", .subject = "land", .newValue = "SN"}},
        {"the office", [&](QString* e) { return book.setSetting("office", "Holzwurm GmbH", e); },
         {.action = "Büro", .subject = "office", .newValue = "Holzwurm GmbH"}},
        {"a company holiday", [&](QString* e) { return book.setCompanyHoliday(QDate(2026, 12, 24), "Betriebsferien", e); },
         {.action = "Betriebsfeiertag", .subject = "24.12.2026", .newValue = "Betriebsferien"}},
        {"an absence", [&](QString* e) { return book.setAbsence(7, QDate(2026, 8, 3), QDate(2026, 8, 4), "Urlaub", e); },
         {.action = "Abwesenheit", .ident = 7, .subject = "03.08.2026 bis 04.08.2026", .newValue = "Urlaub"}},
        {"the absence changed", [&](QString* e) { return book.setAbsence(7, QDate(2026, 8, 4), QDate(2026, 8, 4), "Krank", e); },
         {.action = "Abwesenheit", .ident = 7, .subject = "04.08.2026", .oldValue = "04.08.2026 Urlaub", .newValue = "Krank"}},
        {"a balance", [&](QString* e) { return book.setOpeningBalance(7, {QDate(2026, 1, 1), -15300}, e); },
         {.action = "Anfangssaldo", .ident = 7, .newValue = "-15300 s zu Beginn des 01.01.2026"}},
    };
    // Counts the lines expected so far. Each accepted change must add exactly one line, numbered
    // by `seq` from 1.
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        ASSERT_TRUE(c.change(&error)) << error.toStdString();
        const std::vector<LogLine> all = lines();
        ASSERT_EQ(all.size(), ++count);
        const LogLine& line = all.back();
        EXPECT_EQ(line.seq, static_cast<qint64>(count));
        EXPECT_EQ(line.actor, "anna@buero");
        EXPECT_EQ(line.action, c.expected.action);
        EXPECT_EQ(line.ident, c.expected.ident);
        EXPECT_EQ(line.subject, c.expected.subject);
        EXPECT_EQ(line.oldValue, c.expected.oldValue);
        EXPECT_EQ(line.newValue, c.expected.newValue);
        // Each line points to the hash of the line before it, and the first one to
        // FirstPrevious().
        EXPECT_EQ(line.previous, count == 1 ? BookLog::FirstPrevious() : all[count - 2].hash);
        // The stored hash must equal one computed again from the line's own fields.
        EXPECT_EQ(line.hash, BookLog::HashOf(line));
    }
    // Refused, nothing logged.
    QString error;
    EXPECT_FALSE(archive_.setName(7, "Tab\there", &error));
    // Together with the refused name above, this leaves the line count unchanged.
    EXPECT_FALSE(book.setAbsence(7, QDate(2026, 8, 3), QDate(2026, 8, 3), "Kur", &error));
    EXPECT_EQ(lines().size(), count);
    // Only one ident's lines.
    std::vector<LogLine> ofSeven;
    ASSERT_TRUE(BookLog::Read(archive_, {}, {}, 7, &ofSeven, &error));
    // Land, office and company holiday carry no ident, so 11 lines minus these 3 gives 8 for ident
    // 7.
    EXPECT_EQ(ofSeven.size(), count - 3);
    QStringList problems;
    ASSERT_TRUE(BookLog::Verify(archive_, &problems, &error));
    // Verify returning true only says it could run; an intact chain shows as an empty list of
    // problems.
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}
