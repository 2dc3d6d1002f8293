/*
 * Checks collecting readouts into archive rows. Every case of DayPartCases is checked in its own
 * temporary folder. The case of two readouts after a midday emptying is collected in every order
 * of its readouts, and each order must give the same rows.
 */
#include "archive/CollectReadout.h"

#include "DayPartCases.h"

#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

namespace {

TEST(DayPartsTest, EveryPartOfADayIsCountedOnce)
{
    for (const dayparts::Case& c : dayparts::Cases()) {
        QTemporaryDir dir;
        // A fresh folder per case keeps one case's archive from reaching the next.
        dayparts::Check(c, {dir.path(), {}, dir.filePath("lohn.txt")});
    }
}

TEST(DayPartsTest, TheOrderOfCollectionDoesNotMatter)
{
    // The readouts of a day emptied at midday, two of them after the emptying, in every order
    // give the same rows.
    const auto& cases = dayparts::Cases();
    const auto c = std::find_if(cases.begin(), cases.end(),
                                [](const dayparts::Case& c) { return QByteArray(c.what).startsWith("two readouts"); });
    ASSERT_NE(c, cases.end());
    std::vector<dayparts::Readout> readouts = c->collected;
    // next_permutation only walks orders greater than the start, so it starts sorted by the same
    // comparator to reach every order.
    std::sort(readouts.begin(), readouts.end(), [](const auto& a, const auto& b) { return a.hour < b.hour; });
    std::vector<archive::ArchiveRecord> first;
    do {
        QTemporaryDir dir;
        const archive::CollectTarget target{dir.path(), {}, {}};
        QString error;
        ASSERT_TRUE(dayparts::Collect({"", readouts, {}}, target, &error)) << error.toStdString();
        archive::Archive archive;
        std::vector<archive::ArchiveRecord> rows;
        ASSERT_TRUE(archive.open(target.folder, {}, &error) && archive.select({}, &rows, &error)) << error.toStdString();
        // Sorted by start, code and seq, the comparison does not depend on the order that select
        // returns.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return std::tie(a.start, a.code, a.seq) < std::tie(b.start, b.code, b.seq);
        });
        for (archive::ArchiveRecord& r : rows)
            r.readout.clear(); // which readout stored a row first depends on the order
        // The first order's rows become the reference every later order must match.
        if (first.empty())
            first = rows;
        EXPECT_EQ(rows, first);
    } while (std::next_permutation(readouts.begin(), readouts.end(),
                                   [](const auto& a, const auto& b) { return a.hour < b.hour; }));
}

} // namespace
