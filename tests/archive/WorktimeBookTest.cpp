/*
 * Runs the archive's worktime storage against real archive directories in temporary folders.
 * Opening an archive built as version 5 must bring it to the current schema, keep its records,
 * names and export rows, and leave the new tables ready to take plans, settings, holidays,
 * absences and opening balances. WorktimeBook setters store, replace and remove values, and wrong
 * values are refused with a German message while stored values stay as they were. CollectionNote
 * must report a full log or full day records exactly at their bounds. Rows that WorktimeBook could
 * not have written are inserted with raw SQL, and reading them must fail with an error that names
 * their table.
 */
#include "archive/Archive.h"
#include "archive/ArchiveSchema.h"
#include "archive/CollectionNote.h"
#include "archive/WorktimeBook.h"

#include "LogImage.h"
#include "RawSql.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

using archive::Archive;
using archive::WeekPlan;
using archive::WorktimeBook;

namespace {

// Plan targets and balances are stored in seconds, so kHour keeps the values below readable.
constexpr std::int64_t kHour = 3600;

using hltest::RawSql;

// Gives each test its own empty archive. Members are built in declaration order, so book_ is built
// on archive_ after archive_ exists. They are destroyed in reverse order, so the temporary
// directory goes last.
class WorktimeBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // archive that did not open.
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
    }
    QTemporaryDir dir_;
    Archive archive_;
    WorktimeBook book_{archive_};
};

} // namespace

TEST(WorktimeBookOpenTest, AnArchiveOfVersionFiveGainsTheWorktimeTablesAndKeepsEverything)
{
    // The tables and indexes exactly as version 5 made them, with a row, a name and an
    // export note.
    QTemporaryDir old;
    // Builds the schema step by step, as versions 2 to 5 built it, and sets schema_version after
    // each step. It ends at version 5 with one record, one person, and one export file whose
    // export row points at that record.
    ASSERT_TRUE(RawSql(old.path(),
                       hltest::kVersionTwoTables +
                           QStringList{
                               "CREATE TABLE persons (ident INTEGER PRIMARY KEY, name TEXT NOT NULL)",
                               "UPDATE schema_version SET version = 3",
                               "CREATE INDEX records_ident_start ON records (ident, start, id)",
                               "CREATE INDEX records_open ON records (ident) WHERE open = 1",
                               "UPDATE schema_version SET version = 4",
                               "ALTER TABLE export_files ADD COLUMN mark BIGINT",
                               "CREATE TABLE export_waiting (file BIGINT NOT NULL REFERENCES export_files (id), "
                               "record BIGINT NOT NULL REFERENCES records (id), PRIMARY KEY (file, record))",
                               "UPDATE schema_version SET version = 5",
                               "INSERT INTO records (ident, kind, start, code, seq, name, duration, readout) "
                               "VALUES (7, 'event', '2026-11-02 08:00:00', 1, 0, 'Büro', 3600, '7/r.hld')",
                               "INSERT INTO persons (ident, name) VALUES (7, 'Müller, Anna')",
                               "INSERT INTO export_files (path, length, mark) VALUES ('/x/export.txt', 120, 1)",
                               "INSERT INTO export_rows (file, record) VALUES (1, 1)"}));
    Archive migrated;
    QString error;
    // This open does the migration; the checks below read through both Archive and raw SQL.
    ASSERT_TRUE(migrated.open(old.path(), {}, &error)) << error.toStdString();
    QVariant version;
    // Reads the stored number directly, so the check does not depend on what Archive reports about
    // itself.
    EXPECT_TRUE(RawSql(old.path(), {"SELECT version FROM schema_version"}, &version));
    EXPECT_EQ(version.toInt(), archive::ArchiveSchema::kVersion);
    std::vector<archive::ArchiveRecord> rows;
    ASSERT_TRUE(migrated.select({}, &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].duration, 3600u);
    std::map<std::int32_t, QString> names;
    ASSERT_TRUE(migrated.names(&names, &error));
    EXPECT_EQ(names[7], "Müller, Anna");
    QVariant exported;
    // Export rows refer to records by id, so they must still be there after the migration.
    EXPECT_TRUE(RawSql(old.path(), {"SELECT COUNT(*) FROM export_rows"}, &exported));
    EXPECT_EQ(exported.toInt(), 1);

    // The new tables take what they are for.
    WorktimeBook book(migrated);
    // A plan from 1 Nov 2026 with 8 hours in the first four entries, 6 hours in the fifth and 0 in
    // the last two; the fifth entry is checked below.
    ASSERT_TRUE(book.setPlan(7, {QDate(2026, 11, 1), {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 6 * kHour, 0, 0}}, &error))
        << error.toStdString();
    ASSERT_TRUE(book.setSetting("land", "BY", &error)) << error.toStdString();
    ASSERT_TRUE(book.setCompanyHoliday(QDate(2026, 12, 24), "Heiligabend", &error)) << error.toStdString();
    ASSERT_TRUE(book.setAbsence(7, QDate(2026, 11, 3), QDate(2026, 11, 3), "Krank", &error)) << error.toStdString();
    // An opening balance of 90 * 60 = 5400 seconds.
    ASSERT_TRUE(book.setOpeningBalance(7, {QDate(2026, 11, 1), 90 * 60}, &error)) << error.toStdString();
    std::map<std::int32_t, std::vector<WeekPlan>> plans;
    ASSERT_TRUE(book.plans(&plans, &error));
    ASSERT_EQ(plans[7].size(), 1u);
    EXPECT_EQ(plans[7][0].seconds[4], 6 * kHour);

    // Opened again, nothing changes and nothing is migrated twice.
    Archive again;
    // A second open of the migrated directory must not migrate again. The setting written through
    // the first Archive must still be readable through the second.
    ASSERT_TRUE(again.open(old.path(), {}, &error)) << error.toStdString();
    QString land;
    ASSERT_TRUE(WorktimeBook(again).setting("land", &land, &error));
    EXPECT_EQ(land, "BY");
}

TEST_F(WorktimeBookTest, ValuesAreKeptAndReplacedAsSet)
{
    QString error;
    const WeekPlan first{QDate(2026, 1, 1), {8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 8 * kHour, 0, 0}};
    const WeekPlan later{QDate(2026, 7, 1), {4 * kHour, 4 * kHour, 4 * kHour, 4 * kHour, 4 * kHour, 0, 0}};
    const WeekPlan replaced{QDate(2026, 7, 1), {6 * kHour, 6 * kHour, 6 * kHour, 6 * kHour, 0, 0, 0}};
    // Plans are set out of order: July, then January, then July again. The expected result is
    // January then the replacement, so plans come back in day order, and a plan on a day that
    // already has one replaces it.
    for (const WeekPlan& plan : {later, first, replaced})
        ASSERT_TRUE(book_.setPlan(3, plan, &error)) << error.toStdString();
    std::map<std::int32_t, std::vector<WeekPlan>> plans;
    ASSERT_TRUE(book_.plans(&plans, &error));
    EXPECT_EQ(plans[3], (std::vector<WeekPlan>{first, replaced}));

    // Absences: a range set, a day inside it turned into another kind, one day removed.
    ASSERT_TRUE(book_.setAbsence(3, QDate(2026, 8, 3), QDate(2026, 8, 7), "Urlaub", &error));
    ASSERT_TRUE(book_.setAbsence(3, QDate(2026, 8, 5), QDate(2026, 8, 5), "Krank", &error));
    ASSERT_TRUE(book_.setAbsence(3, QDate(2026, 8, 7), QDate(2026, 8, 7), "", &error));
    std::map<std::pair<std::int32_t, QDate>, QString> absences;
    ASSERT_TRUE(book_.absences(3, &absences, &error));
    const std::map<std::pair<std::int32_t, QDate>, QString> expected{{{3, QDate(2026, 8, 3)}, "Urlaub"},
                                                                      {{3, QDate(2026, 8, 4)}, "Urlaub"},
                                                                      {{3, QDate(2026, 8, 5)}, "Krank"},
                                                                      {{3, QDate(2026, 8, 6)}, "Urlaub"}};
    EXPECT_EQ(absences, expected);

    // The second value replaces the first; the empty value set later must read back as empty.
    ASSERT_TRUE(book_.setSetting("office", "  Praxis Dr. Weiß ", &error));
    ASSERT_TRUE(book_.setSetting("office", "Praxis Dr. Weiß", &error));
    QString office;
    ASSERT_TRUE(book_.setting("office", &office, &error));
    EXPECT_EQ(office, "Praxis Dr. Weiß");
    ASSERT_TRUE(book_.setSetting("office", "", &error));
    ASSERT_TRUE(book_.setting("office", &office, &error));
    EXPECT_TRUE(office.isEmpty());

    ASSERT_TRUE(book_.setCompanyHoliday(QDate(2026, 12, 24), "Heiligabend", &error));
    ASSERT_TRUE(book_.setCompanyHoliday(QDate(2026, 12, 31), "Silvester", &error));
    // An empty name removes the 24 Dec holiday, so only 31 Dec remains.
    ASSERT_TRUE(book_.setCompanyHoliday(QDate(2026, 12, 24), "", &error));
    std::map<QDate, QString> holidays;
    ASSERT_TRUE(book_.companyHolidays(&holidays, &error));
    EXPECT_EQ(holidays, (std::map<QDate, QString>{{QDate(2026, 12, 31), "Silvester"}}));

    // A second opening balance replaces the first, so each person keeps only one. Negative seconds
    // are allowed: -5400 is a deficit of 1:30.
    ASSERT_TRUE(book_.setOpeningBalance(3, {QDate(2026, 1, 1), 5 * kHour}, &error));
    ASSERT_TRUE(book_.setOpeningBalance(3, {QDate(2026, 3, 1), -90 * 60}, &error));
    std::map<std::int32_t, archive::OpeningBalance> balances;
    ASSERT_TRUE(book_.openingBalances(&balances, &error));
    ASSERT_EQ(balances.size(), 1u);
    EXPECT_EQ(balances[3].day, QDate(2026, 3, 1));
    EXPECT_EQ(balances[3].seconds, -90 * 60);
}

TEST_F(WorktimeBookTest, WrongValuesAreRefusedAndChangeNothing)
{
    QString error;
    // A known plan and absence are stored first, so the checks after the loop can show that no
    // refused change touched them.
    ASSERT_TRUE(book_.setPlan(3, {QDate(2026, 1, 1), {8 * kHour, 0, 0, 0, 0, 0, 0}}, &error));
    ASSERT_TRUE(book_.setAbsence(3, QDate(2026, 8, 3), QDate(2026, 8, 3), "Urlaub", &error));
    // Each case pairs a change that must fail with a piece of text its error must contain. The
    // cases are a 25-hour day, a negative target, an invalid day, a removal on a day with no plan,
    // an unknown kind, a reversed range and a control character.
    const struct {
        const char* what;
        std::function<bool(QString*)> change;
        const char* says;
    } cases[] = {
        {"a day over 24 h",
         [&](QString* e) { return book_.setPlan(3, {QDate(2026, 1, 1), {25 * kHour, 0, 0, 0, 0, 0, 0}}, e); }, "24:00"},
        {"a negative target",
         [&](QString* e) { return book_.setPlan(3, {QDate(2026, 1, 1), {-1, 0, 0, 0, 0, 0, 0}}, e); }, "24:00"},
        {"a plan without its day", [&](QString* e) { return book_.setPlan(3, {QDate(), {}}, e); }, "ab dem"},
        {"removing a plan that is not there", [&](QString* e) { return book_.removePlan(3, QDate(2026, 2, 1), e); },
         "keinen Wochenplan"},
        {"an unknown absence", [&](QString* e) { return book_.setAbsence(3, QDate(2026, 8, 3), QDate(2026, 8, 3), "Frei", e); },
         "\"Frei\""},
        {"an absence ending before it starts",
         [&](QString* e) { return book_.setAbsence(3, QDate(2026, 8, 4), QDate(2026, 8, 3), "Krank", e); }, "Zeitraum"},
        {"a setting with a line break", [&](QString* e) { return book_.setSetting("office", "A\nB", e); },
         "Steuerzeichen"},
    };
    for (const auto& c : cases) {
        // Clearing the error makes sure the text checked below comes from this call alone.
        error.clear();
        EXPECT_FALSE(c.change(&error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.what << ": " << error.toStdString();
    }
    // After all the refusals, the single January plan and the single absence must still be there
    // as first stored.
    std::map<std::int32_t, std::vector<WeekPlan>> plans;
    ASSERT_TRUE(book_.plans(&plans, &error));
    EXPECT_EQ(plans[3], (std::vector<WeekPlan>{{QDate(2026, 1, 1), {8 * kHour, 0, 0, 0, 0, 0, 0}}}));
    std::map<std::pair<std::int32_t, QDate>, QString> absences;
    ASSERT_TRUE(book_.absences(3, &absences, &error));
    EXPECT_EQ(absences.size(), 1u);
}

// Builds readouts one step below and exactly at the full bound: 2614 and 2615 log entries, and 125
// and 126 day records. Only the bound itself must be reported as full.
TEST(CollectionNoteTest, AFullMemoryIsToldAtItsExactBound)
{
    using readouttest::Entry;
    const auto log = [](int entries) {
        // The log starts with one fixed first entry, then adds entries - 1 entries that alternate
        // between codes 1 and 2 with rising values. So the argument is the total number of
        // entries.
        std::vector<Entry> log{{0xC8, 0x4E20}};
        for (int i = 1; i < entries; ++i)
            log.push_back({1 + i % 2, 100 + i});
        records::DataImage image = readouttest::LogImage(log);
        image.DecodeEvents();
        return image;
    };
    const auto days = [](int count) {
        std::vector<std::pair<int, std::vector<std::uint32_t>>> records;
        // Each day record holds one 60-second duration, and the stamps of the records are two
        // apart.
        for (int i = 0; i < count; ++i)
            records.push_back({0x4E20 + 2 * i, {60}});
        return readouttest::DayImage(records, static_cast<hl::TerminalTime>(0x4E20 + 2 * (count - 1)) << 16, 2);
    };
    const struct {
        const char* what;
        records::DataImage image;
        bool full;
        const char* says;
    } cases[] = {
        {"a log one entry short of full", log(2614), false, ""},
        {"a full log", log(2615), true, "2615 Einträge): was nach dem letzten Eintrag gestempelt wurde, ist verloren."},
        {"day records one short of full", days(125), false, ""},
        {"full day records", days(126), true, "126 Tagessätze"},
    };
    for (const auto& c : cases) {
        // The note is built from the image and from the records taken from it, with the same file
        // name and number passed to both calls.
        const auto records = archive::ReadoutRecords(c.image, "r.hld", 1'000'000'000);
        const archive::ReadoutNote note = archive::CollectionNote::Of(c.image, records, "r.hld", 1'000'000'000);
        EXPECT_EQ(note.full, c.full) << c.what;
        EXPECT_TRUE(archive::CollectionNote::FullText(note).contains(QString::fromUtf8(c.says))) << c.what;
        // The full text is empty exactly when the note is not full. In those cases the expected
        // text is empty, so the contains check above passes trivially.
        EXPECT_EQ(archive::CollectionNote::FullText(note).isEmpty(), !c.full) << c.what;
        // The first day must be known whether or not the readout is full.
        EXPECT_TRUE(note.firstDay.isValid()) << c.what;
    }
}

// Each case puts one row into an otherwise empty table, bypassing WorktimeBook's checks. The rows
// hold a 90000-second target (over 24 hours), a day that is not a date, an unknown kind, 30
// February, and a balance that is not a number.
TEST(WorktimeBookDamageTest, ARowThisProgramCouldNotHaveWrittenFailsTheReadWithItsTable)
{
    const struct {
        const char* insert;
        const char* table;
        std::function<bool(WorktimeBook&, QString*)> read;
    } cases[] = {
        {"INSERT INTO work_plans VALUES (3, '2026-01-01', 90000, 0, 0, 0, 0, 0, 0)", "work_plans",
         [](WorktimeBook& b, QString* e) {
             std::map<std::int32_t, std::vector<WeekPlan>> p;
             return b.plans(&p, e);
         }},
        {"INSERT INTO work_plans VALUES (3, 'gestern', 0, 0, 0, 0, 0, 0, 0)", "work_plans",
         [](WorktimeBook& b, QString* e) {
             std::map<std::int32_t, std::vector<WeekPlan>> p;
             return b.plans(&p, e);
         }},
        {"INSERT INTO absences VALUES (3, '2026-08-03', 'Frei')", "absences",
         [](WorktimeBook& b, QString* e) {
             std::map<std::pair<std::int32_t, QDate>, QString> d;
             return b.absences(std::nullopt, &d, e);
         }},
        {"INSERT INTO company_holidays VALUES ('2026-02-30', 'Nie')", "company_holidays",
         [](WorktimeBook& b, QString* e) {
             std::map<QDate, QString> d;
             return b.companyHolidays(&d, e);
         }},
        {"INSERT INTO opening_balances VALUES (3, '2026-01-01', 'viel')", "opening_balances",
         [](WorktimeBook& b, QString* e) {
             std::map<std::int32_t, archive::OpeningBalance> d;
             return b.openingBalances(&d, e);
         }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        {
            // This first Archive creates the tables and goes out of scope before RawSql writes to
            // the same directory.
            Archive a;
            QString error;
            ASSERT_TRUE(a.open(dir.path(), {}, &error)) << error.toStdString();
        }
        ASSERT_TRUE(RawSql(dir.path(), {c.insert})) << c.insert;
        Archive a;
        QString error;
        // The archive still opens with the bad row present. The damage must show up only when its
        // table is read.
        ASSERT_TRUE(a.open(dir.path(), {}, &error)) << error.toStdString();
        WorktimeBook book(a);
        EXPECT_FALSE(c.read(book, &error)) << c.insert;
        // The message must name the damaged table, so each case checks that its read reports the
        // table it wrote to.
        EXPECT_TRUE(error.contains(QString("Tabelle ") + c.table + " ist beschädigt")) << error.toStdString();
    }
}
