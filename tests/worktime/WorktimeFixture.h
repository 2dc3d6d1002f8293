#pragma once
// An archive in a temporary folder with rows written by hand, for the evaluation's tests.
#include "archive/Archive.h"
#include "archive/WorktimeBook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace worktimetest {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;
constexpr int kAus = 0x35;
constexpr int kBreak = 0x33;

// A key event (code 1..20) or a state at `start` ("yyyy-MM-dd HH:mm:ss").
inline archive::ArchiveRecord Event(std::int32_t ident, const char* start, int code, std::int64_t seconds = 0,
                                    bool open = false)
{
    const bool key = code >= 1 && code <= 20;
    return {ident, false, code, QString::fromLatin1(start), 0,
            key ? QStringLiteral("Taste %1").arg(code) : QString(), static_cast<std::uint32_t>(seconds),
            QStringLiteral("r.hld"), open};
}

class WorktimeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
    }
    void store(const std::vector<archive::ArchiveRecord>& rows)
    {
        archive::Archive::Stored stored;
        QString error;
        ASSERT_TRUE(archive_.store(rows, &stored, &error)) << error.toStdString();
    }

    QTemporaryDir dir_;
    archive::Archive archive_;
    archive::WorktimeBook book_{archive_};
};

} // namespace worktimetest
