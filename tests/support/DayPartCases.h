#pragma once
// Readouts of one terminal in daily statistics, collected one after another into an archive
// (SQLite or PostgreSQL) by the collection's own code, and what each day must then total:
// the cases of a day whose record memory was emptied while it was being recorded.
#include "archive/Archive.h"
#include "archive/CollectReadout.h"
#include "protocol/TerminalTime.h"

#include "LogImage.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace dayparts {

// Day 0 is 20.05.1997 (the half-day 0x4E20); days count from it.
constexpr int kFirstHalfDay = 0x4E20;
constexpr std::int32_t kIdent = 5;

struct Readout {
    int readDay;                     // the day the terminal was read on
    int hour;                        // and the hour (the terminal's clock and the PC's alike)
    int firstDay;                    // the day of its first record
    std::vector<std::uint32_t> f1;   // F1's total in each record, from the first day on
    bool noted = true;               // false: stored without a note, as before notes were kept
};

struct Case {
    const char* what;
    std::vector<Readout> collected; // in the order of collection
    std::map<int, std::uint32_t> f1; // day -> F1's total the archive must give it
};

inline std::vector<std::uint32_t> Repeated(int records, std::uint32_t seconds)
{
    return std::vector<std::uint32_t>(static_cast<std::size_t>(records), seconds);
}

inline const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases{
        {"the same memory read twice: the day being recorded grows",
         {{2, 10, 0, {60, 120, 30}}, {2, 12, 0, {60, 120, 90}}},
         {{0, 60}, {1, 120}, {2, 90}}},
        {"emptied at midday: morning and afternoon",
         {{2, 12, 0, {60, 120, 90}}, {2, 16, 2, {45}}},
         {{1, 120}, {2, 135}}},
        {"emptied at the end of a day: the next readout begins on a new day",
         {{2, 23, 0, {60, 120, 300}}, {3, 10, 3, {40}}},
         {{2, 300}, {3, 40}}},
        {"two readouts after one emptying: the afternoon grows, the morning stays",
         {{2, 12, 0, {60, 120, 90}}, {2, 16, 2, {45}}, {3, 9, 2, {80, 20}}},
         {{2, 170}, {3, 20}}},
        {"collected out of order: the same as in order",
         {{3, 9, 2, {80, 20}}, {2, 12, 0, {60, 120, 90}}, {2, 16, 2, {45}}},
         {{1, 120}, {2, 170}, {3, 20}}},
        // Both memories begin on day 2: the second afternoon is taken for the first one's
        // growth, and the part keeps the larger total.
        {"emptied twice on one day: not told apart",
         {{2, 10, 0, {60, 120, 90}}, {2, 13, 2, {45}}, {2, 16, 2, {30}}},
         {{2, 135}}},
        {"an archive without notes keeps its one row per day",
         {{2, 12, 0, {60, 120, 90}, false}, {2, 16, 2, {45}}},
         {{2, 90}}},
        {"a full memory that lost its oldest day was not emptied",
         {{125, 12, 0, Repeated(126, 60)}, {126, 12, 1, Repeated(126, 60)}},
         {{1, 60}, {125, 60}, {126, 60}}},
    };
    return cases;
}

// The readout `r` as the terminal gives it: two keys, F2 without time; a single record
// after an emptying has the day value 0 and is dated with the read-out day.
inline records::DataImage Image(const Readout& r)
{
    std::vector<std::pair<int, std::vector<std::uint32_t>>> records;
    for (std::size_t k = 0; k < r.f1.size(); ++k) {
        const int day = r.f1.size() == 1 ? 0 : kFirstHalfDay + 2 * (r.firstDay + static_cast<int>(k));
        records.push_back({day, {r.f1[k], 0}});
    }
    const auto halfDay = static_cast<hl::TerminalTime>(kFirstHalfDay + 2 * r.readDay + (r.hour >= 12 ? 1 : 0));
    records::DataImage image =
        readouttest::DayImage(records, halfDay << 16 | static_cast<hl::TerminalTime>(r.hour % 12 * 3600), 2);
    for (int i = 0; i < 4; ++i)
        image[13 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(kIdent) >> (8 * (3 - i)));
    image.setReadTime(QDateTime(QDate(1997, 5, 20).addDays(r.readDay), QTime(r.hour, 0)).toSecsSinceEpoch());
    return image;
}

// Collects the case's readouts into `target` (its export file too); false with *error at the
// first that fails.
inline bool Collect(const Case& c, const archive::CollectTarget& target, QString* error)
{
    for (const Readout& r : c.collected) {
        const records::DataImage image = Image(r);
        if (!r.noted) {
            archive::Archive archive;
            archive::Archive::Stored stored;
            if (!archive.open(target.folder, target.database, error) ||
                !archive.store(archive::ReadoutRecords(image, "5/alt.hld", 0), &stored, error))
                return false;
            continue;
        }
        const archive::CollectReport report = archive::CollectReadout::Store(image, target, 0);
        if (!report.complete(target)) {
            *error = report.errors.join(' ');
            return false;
        }
    }
    return true;
}

// F1's total per day over the archive's rows, and the number of rows.
inline bool Totals(const archive::CollectTarget& target, std::map<int, std::uint32_t>* f1, std::size_t* rows,
                   QString* error)
{
    archive::Archive archive;
    std::vector<archive::ArchiveRecord> records;
    if (!archive.open(target.folder, target.database, error) || !archive.select({}, &records, error))
        return false;
    for (const archive::ArchiveRecord& r : records)
        if (r.day && r.code == 1)
            (*f1)[static_cast<int>(QDate(1997, 5, 20).daysTo(r.start.day))] += r.duration;
    *rows = records.size();
    return true;
}

// The lines of the export file after its header.
inline QList<QByteArray> ExportedLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeFirst();
    lines.removeLast();
    return lines;
}

// Collects the case into `target` and checks each day's total and the export: a part found
// late is renumbered, not exported again; a new part is a line of its own.
inline void Check(const Case& c, const archive::CollectTarget& target)
{
    SCOPED_TRACE(c.what);
    QString error;
    ASSERT_TRUE(Collect(c, target, &error)) << error.toStdString();
    std::map<int, std::uint32_t> f1;
    std::size_t rows = 0;
    ASSERT_TRUE(Totals(target, &f1, &rows, &error)) << error.toStdString();
    for (const auto& [day, seconds] : c.f1)
        EXPECT_EQ(f1[day], seconds) << "day " << day;
    EXPECT_EQ(ExportedLines(target.exportFile).size(), static_cast<qsizetype>(rows));
}

} // namespace dayparts
