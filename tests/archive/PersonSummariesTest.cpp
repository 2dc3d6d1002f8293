// The sums of each person as the archive answers them, per filter (days, an ident, idents,
// an ident the idents leave out, a span without rows), are those of feeding every row of the
// days and the evening before them to PersonSummary: the same persons, periods, seconds,
// state counts, keys with their last names, state columns and days, for rows across
// midnight and across the nights of the clock changes, day totals, states, open events, and
// spans that cut an event.
#include "archive/Archive.h"
#include "archive/PersonSummaries.h"
#include "records/DataImage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using archive::ArchiveFilter;
using archive::ArchiveRecord;
using archive::PersonSummary;
using records::SummaryPeriod;

namespace {

ArchiveRecord row(std::int32_t ident, const char* start, int code, std::uint32_t seconds, const char* name = "",
                  bool day = false, bool open = false)
{
    ArchiveRecord r;
    r.ident = ident;
    r.start = QString::fromLatin1(start);
    r.code = code;
    r.duration = seconds;
    r.name = QString::fromUtf8(name);
    r.day = day;
    r.open = open;
    r.readout = QStringLiteral("r.hld");
    return r;
}

const std::vector<ArchiveRecord> kRows = {
    row(2001, "2026-03-28 08:00:00", 1, 3600, "Büro"),
    row(2001, "2026-03-28 23:30:00", 1, 7200, "Büro"),          // into Sunday
    row(2001, "2026-03-29 01:30:00", 2, 3 * 3600, "Kunde"),     // over the hour the clock skips
    row(2001, "2026-03-29 01:00:00", 1, 22 * 3600 + 600, "Büro"), // ends after midnight only by the clock
    row(2001, "2026-03-29 22:50:00", 2, 1200, "Kunde"),
    row(2001, "2026-03-30 09:00:00", records::DataImage::kStateU, 0),
    row(2001, "2026-03-30 09:05:00", records::DataImage::kStateU, 0),
    row(2001, "2026-03-30 12:00:00", records::DataImage::kStateAus, 40),
    row(2001, "2026-10-25 01:30:00", 1, 3 * 3600, "Office"),    // over the hour the clock repeats
    row(2001, "2026-10-25 23:59:59", 1, 30 * 3600, "Office"),   // over a whole day
    row(2001, "2026-10-27 22:00:00", 3, 7200, "Pause"),         // ends at midnight exactly
    row(2001, "2026-10-27 23:00:00", 3, 0, "Pause", false, true), // open beside it
    row(2001, "2026-10-28 08:00:00", 3, 0, "Pause", false, true), // still running
    row(2002, "2026-12-01", 1, 28800, "Büro", true),
    row(2002, "2026-12-01", 2, 3600, "Kunde", true),
    row(2002, "2026-12-02", 1, 27000, "Büro", true),
    row(2003, "2026-03-29 10:00:00", 5, 600, "F5"),
};

// The reference: every row of the widened span fed to PersonSummary, per ident.
std::vector<std::pair<std::int32_t, PersonSummary>> streamed(archive::Archive& archive, const ArchiveFilter& filter)
{
    ArchiveFilter widened = filter;
    if (filter.from.isValid())
        widened.from = filter.from.addDays(-1);
    if (filter.to.isValid())
        widened.to = filter.to.addDays(1); // the "Aus" after midnight of the last day's work
    std::vector<std::pair<std::int32_t, PersonSummary>> persons;
    QString error;
    EXPECT_TRUE(archive.each(widened, [&](const ArchiveRecord& r) {
        if (persons.empty() || persons.back().first != r.ident)
            persons.emplace_back(r.ident, PersonSummary(filter.from, filter.to));
        persons.back().second.add(r);
        return true;
    }, &error)) << error.toStdString();
    for (auto& person : persons)
        person.second.finish();
    std::erase_if(persons, [](const auto& p) { return p.second.empty(); });
    return persons;
}

void expectSame(const PersonSummary& got, const PersonSummary& want, const std::string& what)
{
    EXPECT_EQ(got.firstDay(), want.firstDay()) << what;
    EXPECT_EQ(got.lastDay(), want.lastDay()) << what;
    EXPECT_EQ(got.states(), want.states()) << what;
    const auto keys = got.keys(), wantKeys = want.keys();
    ASSERT_EQ(keys.size(), wantKeys.size()) << what;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ(keys[k].code, wantKeys[k].code) << what;
        EXPECT_EQ(keys[k].name, wantKeys[k].name) << what;
    }
    for (const SummaryPeriod period : {SummaryPeriod::Day, SummaryPeriod::Week, SummaryPeriod::Month}) {
        const records::TimeSummary a = got.summary(period), b = want.summary(period);
        ASSERT_EQ(a.rows().size(), b.rows().size()) << what;
        for (std::size_t r = 0; r < a.rows().size(); ++r) {
            EXPECT_EQ(a.rows()[r].start, b.rows()[r].start) << what;
            EXPECT_EQ(a.rows()[r].keySeconds, b.rows()[r].keySeconds) << what << " " << a.rows()[r].start.toString().toStdString();
            EXPECT_EQ(a.rows()[r].stateCounts, b.rows()[r].stateCounts) << what;
        }
        EXPECT_EQ(a.totals().seconds, b.totals().seconds) << what;
    }
}

TEST(PersonSummariesTest, EachFilterGivesTheSumsOfItsRowsFedOneByOne)
{
    QTemporaryDir dir;
    archive::Archive archive;
    archive::Archive::Stored stored;
    QString error;
    ASSERT_TRUE(archive.open(dir.path(), {}, &error) && archive.store(kRows, &stored, &error)) << error.toStdString();

    struct Case {
        const char* what;
        ArchiveFilter filter;
    };
    const Case cases[] = {
        {"everything", {}},
        {"from the Sunday of the clock change", {QDate(2026, 3, 29), QDate(2026, 3, 29), std::nullopt}},
        {"a day inside an event of 30 hours", {QDate(2026, 10, 26), QDate(2026, 10, 26), std::nullopt}},
        {"to the Saturday", {QDate(), QDate(2026, 3, 28), std::nullopt}},
        {"one ident", {QDate(2026, 1, 1), QDate(2026, 12, 31), 2001}},
        {"idents", {QDate(), QDate(), std::nullopt, {2002, 2003}}},
        {"an ident not among the idents", {QDate(), QDate(), 2001, {2002}}},
        {"a span without rows", {QDate(2025, 1, 1), QDate(2025, 12, 31), std::nullopt}},
    };
    for (const Case& c : cases) {
        const auto want = streamed(archive, c.filter);
        std::vector<std::pair<std::int32_t, PersonSummary>> got;
        ASSERT_TRUE(archive::PersonSummaries::Each(archive, c.filter, [&](std::int32_t ident, const PersonSummary& p) {
            got.emplace_back(ident, p);
            return true;
        }, &error)) << error.toStdString();
        ASSERT_EQ(got.size(), want.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, want[i].first) << c.what;
            expectSame(got[i].second, want[i].second, std::string(c.what) + ", ident " + std::to_string(got[i].first));
        }
    }
}

// Where the days asked for begin inside a work period begun before the rows read, each day
// counts what it counts when every row is read: a night shift begun the evening before
// counts there, a period that runs on for days without "Aus" is cut at midnight.
TEST(PersonSummariesTest, DaysBeginningInsideAWorkPeriodCountAsWithEveryRow)
{
    QTemporaryDir dir;
    archive::Archive archive;
    archive::Archive::Stored stored;
    QString error;
    const std::vector<ArchiveRecord> rows = {
        // Four days without "Aus", then a night shift.
        row(4001, "2026-12-03 10:00:00", 1, 2 * 3600, "Büro"),
        row(4001, "2026-12-06 23:00:00", 1, 2 * 3600, "Büro"),
        row(4001, "2026-12-07 01:00:00", records::DataImage::kStateAus, 0),
        row(4001, "2026-12-07 22:00:00", 2, 8 * 3600, "Kunde"),
        row(4001, "2026-12-08 06:00:00", records::DataImage::kStateAus, 0),
        // Night shifts on Sunday and Monday evening.
        row(4002, "2026-12-06 22:00:00", 1, 8 * 3600, "Büro"),
        row(4002, "2026-12-07 06:00:00", records::DataImage::kStateAus, 0),
        row(4002, "2026-12-07 22:00:00", 1, 8 * 3600, "Büro"),
        row(4002, "2026-12-08 06:00:00", records::DataImage::kStateAus, 0),
    };
    ASSERT_TRUE(archive.open(dir.path(), {}, &error) && archive.store(rows, &stored, &error)) << error.toStdString();
    // (ident, day) -> the seconds of key 1 and key 2 that day
    using Days = std::map<std::pair<std::int32_t, QDate>, std::pair<std::uint64_t, std::uint64_t>>;
    const auto days = [&](const ArchiveFilter& filter) {
        Days result;
        EXPECT_TRUE(archive::PersonSummaries::Each(archive, filter, [&](std::int32_t ident, const PersonSummary& p) {
            const records::TimeSummary sums = p.summary(SummaryPeriod::Day);
            for (const records::SummaryRow& r : sums.rows())
                if (r.seconds > 0) // not a day of an "Aus" alone
                    result[{ident, r.start}] = {r.keySeconds[0], r.keySeconds[1]};
            return true;
        }, &error)) << error.toStdString();
        return result;
    };
    const Days all = days({});
    const Days expected = {{{4001, {2026, 12, 3}}, {2 * 3600, 0}},
                           {{4001, {2026, 12, 6}}, {3600, 0}},
                           {{4001, {2026, 12, 7}}, {3600, 8 * 3600}},
                           {{4002, {2026, 12, 6}}, {8 * 3600, 0}},
                           {{4002, {2026, 12, 7}}, {8 * 3600, 0}}};
    EXPECT_EQ(all, expected);
    for (QDate from(2026, 12, 4); from <= QDate(2026, 12, 8); from = from.addDays(1)) {
        Days inside = all;
        std::erase_if(inside, [&](const auto& entry) { return entry.first.second < from; });
        EXPECT_EQ(days({from, QDate(2026, 12, 10), std::nullopt}), inside) << from.toString().toStdString();
    }
}

TEST(PersonSummariesTest, AVisitorThatStopsEndsTheRun)
{
    QTemporaryDir dir;
    archive::Archive archive;
    archive::Archive::Stored stored;
    QString error;
    ASSERT_TRUE(archive.open(dir.path(), {}, &error) && archive.store(kRows, &stored, &error)) << error.toStdString();
    std::vector<std::int32_t> seen;
    EXPECT_FALSE(archive::PersonSummaries::Each(archive, {}, [&](std::int32_t ident, const PersonSummary&) {
        seen.push_back(ident);
        return false;
    }, &error));
    EXPECT_EQ(seen, std::vector<std::int32_t>{2001});
    EXPECT_TRUE(error.isEmpty());
}

} // namespace
