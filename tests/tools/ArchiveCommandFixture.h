#pragma once
// A test of hlctl archive's commands on a new archive in a folder of its own: each command
// run in this process with its output and exit status collected. A test that sets up more
// calls this SetUp first.
#include "CommandOutput.h"
#include "archive/Archive.h"
#include "tools/HlctlCommand.h"

#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

class ArchiveCommandFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir_.path(), {}, &error)) << error.toStdString();
    }

    // hlctl archive --archive FOLDER `args`.
    CommandResult archive(const QStringList& args)
    {
        return Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(QStringList{"archive", "--archive", dir_.path()} + args, out, err);
        });
    }
    void ok(const QStringList& args)
    {
        const CommandResult r = archive(args);
        ASSERT_EQ(r.status, 0) << args.join(' ').toStdString() << ": " << r.err;
    }

    // Stores `rows` into the archive as a collection does.
    void store(const std::vector<archive::ArchiveRecord>& rows)
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error)) << error.toStdString();
        archive::Archive::Stored stored;
        ASSERT_TRUE(a.store(rows, &stored, &error)) << error.toStdString();
    }

    QTemporaryDir dir_;
};
