#pragma once
// A table of Ist, Soll, Gutschrift, Differenz and Saldo as a reader checks it: in minutes as
// it reads, each line's Ist + Gutschrift - Soll = Differenz, each Saldo the one before plus
// the line's Differenz, the "Summe" the sum of the lines above it with the last Saldo. For every output of the
// target time (hlctl archive summary --soll, the archive window).
#include "worktime/Hours.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace hltest {

struct ShownLine {
    QString label;
    std::array<std::int64_t, 5> minutes{}; // Ist, Soll, Gutschrift, Differenz, Saldo
};

// The figures of a line: the last five cells.
constexpr qsizetype kShownFigures = 5;

// A line of a label and the five figures' texts ("h:mm", a negative one signed).
inline ShownLine ShownLineOf(const QString& label, const QStringList& figures)
{
    ShownLine line{label};
    EXPECT_EQ(figures.size(), kShownFigures) << label.toStdString();
    for (qsizetype i = 0; i < kShownFigures && i < figures.size(); ++i) {
        std::int64_t seconds = 0;
        EXPECT_TRUE(worktime::Hours::Parse(figures[i], &seconds)) << label.toStdString() << ": " << figures[i].toStdString();
        line.minutes[static_cast<std::size_t>(i)] = seconds / 60;
    }
    return line;
}

// `lines` end with "Summe"; the first Saldo follows `opening` (minutes).
inline void ExpectAddsUp(const std::vector<ShownLine>& lines, std::int64_t opening)
{
    ASSERT_GE(lines.size(), 2u);
    ASSERT_EQ(lines.back().label, QStringLiteral("Summe"));
    std::array<std::int64_t, 5> sums{0, 0, 0, 0, opening};
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto& m = lines[i].minutes;
        SCOPED_TRACE(lines[i].label.toStdString());
        EXPECT_EQ(m[0] + m[2] - m[1], m[3]);
        EXPECT_EQ(m[4], sums[4] + m[3]);
        sums = {sums[0] + m[0], sums[1] + m[1], sums[2] + m[2], sums[3] + m[3], m[4]};
    }
    EXPECT_EQ(lines.back().minutes, sums);
}

} // namespace hltest
