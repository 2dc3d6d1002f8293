#include "tools/ArchiveCommands.h"

#include "CommandOutput.h"
#include "DamagedArchive.h"
#include "FileSizeLimit.h"
#include "records/ExportLines.h"
#include "tools/HlctlCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using archive::ArchiveRecord;

namespace {

ArchiveRecord row(std::int32_t ident, const char* start, int code, std::uint32_t seconds, bool open = false)
{
    ArchiveRecord r;
    r.ident = ident;
    r.start = start;
    r.day = !r.start.event();
    r.code = code;
    r.name = code <= 20 ? QStringLiteral("Büro") : QString();
    r.duration = seconds;
    r.readout = "r.hld";
    r.open = open;
    return r;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ArchiveCommandsTest, TotalsPerIdentDayAndKeyAsTheRowsStreamBy)
{
    // In the archive's order: a day total just before the events of its day, a state between
    // two events of one key, an open event, then the next ident.
    const std::vector<ArchiveRecord> rows{
        row(7, "2026-11-02", 2, 600),         row(7, "2026-11-02 08:00:00", 1, 3600),
        row(7, "2026-11-02 09:00:00", 0x35, 0), row(7, "2026-11-02 10:00:00", 1, 1800),
        row(7, "2026-11-02 11:00:00", 2, 60), row(7, "2026-11-03 08:00:00", 1, 0, true),
        row(9, "2026-11-02 08:00:00", 1, 120),
    };
    const QByteArray totals = hlctl::ArchiveCommands::TotalsLines(rows, {{9, "Müller, Anna"}});
    // One encoding in a line: the key's name in UTF-8 as the person's.
    EXPECT_EQ(totals, QByteArray("       7\t7\t02.11.2026\tF01 \tBüro\t  90,00\n"
                                 "       7\t7\t02.11.2026\tF02 \tBüro\t  11,00\n"
                                 "       7\t7\t03.11.2026\tF01 \tBüro\t   0,00 + offen\n"
                                 "       9\tMüller, Anna\t02.11.2026\tF01 \tBüro\t   2,00\n"))
        << totals.toStdString();
}

TEST(ArchiveCommandsTest, AnExportThatFailsPartWayLeavesTheFileAsItWas)
{
    // More rows than one piece of the streamed export holds, so that a later piece fails.
    QTemporaryDir dir;
    {
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        std::vector<ArchiveRecord> rows;
        for (int i = 0; i < 40000; ++i)
            rows.push_back(row(1 + i % 4, qPrintable(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(60 * i)
                                                         .toString("yyyy-MM-dd HH:mm:ss")),
                               1, 60));
        archive::Archive::Stored stored;
        ASSERT_TRUE(archive.store(rows, &stored, &error)) << error.toStdString();
    }
    const QString before = dir.filePath("before.txt");
    const QByteArray old = records::ExportHeader() + "       1\tF01 \tx\t01.01.2026\t00:00:00\t   1,00\n";
    {
        QFile f(before);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    const QString fresh = dir.filePath("fresh.txt");
    for (const QString& target : {before, fresh}) {
        CommandResult r;
        {
            FileSizeLimit limit(1'500'000);
            r = Capture([&](std::FILE* out, std::FILE* err) {
                return hlctl::HlctlCommand::Run({"archive", "--archive", dir.path(), "export", target, "--append"}, out,
                                                err);
            });
        }
        EXPECT_EQ(r.status, 2) << target.toStdString();
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(fileBytes(target), target == before ? old : QByteArray("<missing>")) << target.toStdString();
    }
    // Without the limit the same export goes through whole.
    const CommandResult whole = Capture([&](std::FILE* out, std::FILE* err) {
        return hlctl::HlctlCommand::Run({"archive", "--archive", dir.path(), "export", fresh}, out, err);
    });
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(fileBytes(fresh).count('\n'), 40001);
}

TEST(ArchiveCommandsTest, CheckFileReadsTheWholeFileEvenWhereACollectionWouldNot)
{
    // A collection left the file sound and noted; then the disk damaged it without changing
    // what the note holds. A collection would not read it whole yet; check-file does, says so
    // and removes the note, so that the next collection reads it whole as well.
    QTemporaryDir dir;
    {
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(archive.checkBeforeCollecting(&error)) << error.toStdString();
        archive::Archive::Stored stored;
        ASSERT_TRUE(archive.store({row(7, "2026-11-02 08:00:00", 1, 60)}, &stored, &error)) << error.toStdString();
        ASSERT_TRUE(archive.noteCollected(&error)) << error.toStdString();
    }
    const auto checkFile = [&] {
        return Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run({"archive", "--archive", dir.path(), "check-file"}, out, err);
        });
    };
    const CommandResult sound = checkFile();
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(sound.out, "Archiv: Die Archivdatei ist in Ordnung.\n");

    ASSERT_TRUE(DamageArchiveIndexUnseen(dir.path()));
    {
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        EXPECT_TRUE(archive.checkBeforeCollecting(&error)) << "read whole although as noted";
    }

    const CommandResult damaged = checkFile();
    EXPECT_EQ(damaged.status, 2);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("beschädigt"), std::string::npos) << damaged.err;
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
    EXPECT_FALSE(archive.checkBeforeCollecting(&error));
}
