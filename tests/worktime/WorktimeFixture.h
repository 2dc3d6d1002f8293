#pragma once
// An archive in a temporary folder with rows written by hand, for the evaluation's tests.
#include "archive/Archive.h"
#include "archive/WorktimeBook.h"
#include "WorktimeRows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace worktimetest {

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
