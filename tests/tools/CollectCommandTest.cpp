#include "tools/CollectCommand.h"
#include "tools/HlctlCommand.h"

#include "protocol/Protocol.h"
#include "CommandOutput.h"
#include "DamagedArchive.h"
#include "LogImage.h"
#include "RunTransaction.h"
#include "SimFixture.h"
#include "SimulatedLine.h"
#include "archive/Archive.h"
#include "archive/WorktimeBook.h"
#include "protocol/Protocol.h"
#include "protocol/TerminalTime.h"
#include "records/DataImage.h"
#include "records/ExportLines.h"
#include "sim/Recording.h"
#include "terminal/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

using namespace hl;
using records::DataImage;

namespace {

int endPointer(const hlsim::Memory& memory) { return memory[kEndPointerOffset] | memory[kEndPointerOffset + 1] << 8; }

class CollectCommandTest : public SimFixture {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        SimFixture::SetUp();
        folder_ = dir_.filePath("archiv");
    }
    CommandResult hlctl(const QStringList& args)
    {
        const QStringList all = QStringList{"--device", QString::fromStdString(device())} + args;
        return Capture([&](std::FILE* out, std::FILE* err) { return hlctl::HlctlCommand::Run(all, out, err); });
    }
    CommandResult collect(const QStringList& more = {}) { return hlctl(QStringList{"collect", "--archive", folder_} + more); }
    // The collection on a line straight into the simulated terminal, for a line that falls
    // silent: its reads time out at once, and its answers never come late.
    CommandResult quickCollect(const hlctl::CollectOptions& options)
    {
        const hlctl::JobRunner run = [this](Transaction transaction, TransferAreaPtr area) {
            return hltest::RunTransaction(transaction, LinkProfile::Readout(), {}, std::move(area),
                                          hltest::SimulatedLineTo(terminal()));
        };
        return Capture([&](std::FILE* out, std::FILE* err) { return hlctl::CollectCommand::Run(run, options, out, err); });
    }
    // The readouts saved for the terminal, by name.
    QStringList saved() const
    {
        QStringList files;
        for (const QString& sub : QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f : QDir(QDir(folder_).filePath(sub)).entryList(QDir::Files))
                files << sub + '/' + f;
        return files;
    }
    std::vector<archive::ArchiveRecord> archived()
    {
        archive::Archive a;
        std::vector<archive::ArchiveRecord> records;
        QString error;
        EXPECT_TRUE(a.open(folder_, {}, &error) && a.select({}, &records, &error)) << error.toStdString();
        return records;
    }
    DataImage readout(const QString& relative) const
    {
        QFile f(QDir(folder_).filePath(relative));
        DataImage image;
        if (f.open(QIODevice::ReadOnly) && f.size() == DataImage::kSize)
            f.read(reinterpret_cast<char*>(image.data()), DataImage::kSize);
        return image;
    }
    // Makes `entries` the terminal's log (event recording), after its configuration.
    void setLog(const std::vector<readouttest::Entry>& entries)
    {
        hlsim::Memory memory = terminal().memory();
        memory[0] = static_cast<std::uint8_t>(memory[0] | 0x08);
        int at = DataImage::kRecords;
        for (const readouttest::Entry& e : entries) {
            memory[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(e.type);
            memory[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(e.value);
            memory[static_cast<std::size_t>(at + 2)] = static_cast<std::uint8_t>(e.value >> 8);
            at += 3;
        }
        memory[kEndPointerOffset] = static_cast<std::uint8_t>(kMemoryStart + at);
        memory[kEndPointerOffset + 1] = static_cast<std::uint8_t>((kMemoryStart + at) >> 8);
        terminal().setMemory(memory);
    }
    QByteArray fileBytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
    QString folder_;
};

} // namespace

TEST_F(CollectCommandTest, CollectTwiceAddsNothingThenDeleteEmptiesTheTerminal)
{
    recordDays(hlsim::Storage::Events, 7);
    const hlsim::Memory memory = terminal().memory();
    const QString exportFile = dir_.filePath("lohn.txt");

    const CommandResult first = collect({"--export", exportFile});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(saved().size(), 1);
    const DataImage image = readout(saved().first());
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), image.data()));
    EXPECT_EQ(saved().first(), QString::number(image.GetIdentNumber()) + '/' +
                                   hlctl::CollectCommand::FileName(static_cast<std::time_t>(image.readTime())));
    EXPECT_NE(first.out.find("Gesichert: "), std::string::npos) << first.out;
    const std::size_t rows = archived().size();
    EXPECT_EQ(rows, static_cast<std::size_t>(image.eventCount()));
    EXPECT_GT(rows, 50u);
    const QByteArray exported = records::ExportHeader() + records::ExportRows(image, std::time(nullptr));
    EXPECT_EQ(fileBytes(exportFile), exported);

    const CommandResult again = collect({"--export", exportFile});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(saved().size(), 2);
    EXPECT_NE(again.out.find("Archiv: 0 neue Zeilen"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Export: 0 Zeilen"), std::string::npos) << again.out;
    EXPECT_EQ(archived().size(), rows);
    EXPECT_EQ(fileBytes(exportFile), exported);

    const CommandResult emptied = collect({"--export", exportFile, "--delete"});
    ASSERT_EQ(emptied.status, 0) << emptied.err;
    EXPECT_NE(emptied.out.find("Daten im Terminal gelöscht."), std::string::npos) << emptied.out;
    EXPECT_EQ(endPointer(terminal().memory()), kRecordStart);
    EXPECT_EQ(archived().size(), rows);
    EXPECT_EQ(fileBytes(exportFile), exported);
    EXPECT_EQ(saved().size(), 3);
}

TEST_F(CollectCommandTest, ATerminalThatRecordsBetweenReadAndDeleteKeepsItsData)
{
    for (const hlsim::Storage storage : {hlsim::Storage::Events, hlsim::Storage::Days}) {
        const bool days = storage == hlsim::Storage::Days;
        SCOPED_TRACE(days ? "daily statistics" : "event recording");
        recordDays(storage, 3);
        hlsim::Faults faults;
        faults.recordAfterClockRead = true;
        setFaults(faults);
        const hlsim::Memory before = terminal().memory();

        const CommandResult kept = collect({"--delete"});
        EXPECT_EQ(kept.status, TR_NOT_EMPTY) << kept.err;
        EXPECT_NE(kept.err.find("seit dem Lesen aufgezeichnet"), std::string::npos) << kept.err;
        const hlsim::Memory after = terminal().memory();
        const int end = endPointer(before) - kMemoryStart;
        if (days) {
            // Everything as read, but the day being recorded: a minute more on F1.
            EXPECT_EQ(endPointer(after), endPointer(before));
            DataImage was, is;
            std::copy(before.begin(), before.end(), was.data());
            std::copy(after.begin(), after.end(), is.data());
            const int last = (end - DataImage::kRecords) / DataImage::kDayRecordSize;
            EXPECT_EQ(is.dayTotal(last, 0), was.dayTotal(last, 0) + 60);
            EXPECT_TRUE(std::equal(before.begin(), before.begin() + end, after.begin()));
        } else {
            EXPECT_EQ(endPointer(after), endPointer(before) + 6);
            EXPECT_TRUE(std::equal(before.begin() + DataImage::kRecords, before.begin() + end,
                                   after.begin() + DataImage::kRecords));
        }

        // Without a key pressed in between, the next collection takes it all and deletes.
        setFaults({});
        const std::size_t rows = archived().size();
        const CommandResult next = collect({"--delete"});
        ASSERT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(endPointer(terminal().memory()), kRecordStart);
        if (!days) {
            EXPECT_EQ(archived().size(), rows + 1);
        }
    }
}

TEST_F(CollectCommandTest, ACollectionStoppedAfterTheSaveRunsAgainWithoutDuplicates)
{
    recordDays(hlsim::Storage::Events, 5);
    const int end = endPointer(terminal().memory());
    ASSERT_TRUE(QDir().mkpath(folder_));
    QFile garbage(QDir(folder_).filePath(archive::Archive::FileName()));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(2048, '\x5A'));
    garbage.close();

    const CommandResult broken = collect({"--delete"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("Nicht archiviert"), std::string::npos) << broken.err;
    EXPECT_EQ(saved().size(), 1);
    EXPECT_EQ(endPointer(terminal().memory()), end);

    ASSERT_TRUE(garbage.remove());
    ASSERT_EQ(collect().status, 0);
    const std::size_t rows = archived().size();
    EXPECT_EQ(rows, static_cast<std::size_t>(readout(saved().first()).eventCount()));
    const CommandResult again = collect({"--delete"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(archived().size(), rows);
    EXPECT_EQ(saved().size(), 3);
}

TEST_F(CollectCommandTest, AFailedExportKeepsTheDataAndTheNextExportCatchesUp)
{
    recordDays(hlsim::Storage::Days, 4);
    const int end = endPointer(terminal().memory());
    const QString exportFile = dir_.filePath("lohn.txt");
    // A folder is refused before the read; one that takes the export file's place while the
    // terminal is read fails the export itself.
    const hlctl::JobRunner run = [&](Transaction transaction, TransferAreaPtr area) {
        EXPECT_TRUE(QDir().mkpath(exportFile));
        return hltest::RunTransaction(transaction, LinkProfile::Readout(), device(), std::move(area));
    };
    const CommandResult failed = Capture([&](std::FILE* out, std::FILE* err) {
        return hlctl::CollectCommand::Run(run, {folder_, {}, exportFile, true, false}, out, err);
    });
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("Nicht exportiert"), std::string::npos) << failed.err;
    EXPECT_EQ(endPointer(terminal().memory()), end);
    const std::size_t rows = archived().size();
    EXPECT_EQ(rows, 4u * 6u);

    ASSERT_TRUE(QDir().rmdir(exportFile));
    const CommandResult next = collect({"--export", exportFile, "--delete"});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(fileBytes(exportFile).count('\n'), static_cast<qsizetype>(rows + 1));
    EXPECT_EQ(endPointer(terminal().memory()), kRecordStart);
}

TEST_F(CollectCommandTest, ALineThatFailsDuringTheDeletionIsReported)
{
    recordDays(hlsim::Storage::Events, 2);
    const hlctl::CollectOptions options{folder_, {}, {}, false, false};
    ASSERT_EQ(quickCollect(options).status, 0);
    const std::size_t readBytes = terminal().bytesReceived();
    terminal().clearLog();
    // The read, the wake-up and the end pointer read again; then silence.
    hlsim::Faults faults;
    faults.silentAfter = static_cast<long>(readBytes) + 1 + 4;
    setFaults(faults);
    hlctl::CollectOptions deleting = options;
    deleting.deleteData = true;
    const CommandResult r = quickCollect(deleting);
    EXPECT_EQ(r.status, TR_LINE_ERROR);
    EXPECT_NE(r.err.find("Das Löschen ist nicht vollständig"), std::string::npos) << r.err;
    EXPECT_EQ(saved().size(), 2);
}

TEST_F(CollectCommandTest, TheArchiveQueriedFromTheCommandLine)
{
    recordDays(hlsim::Storage::Events, 3);
    ASSERT_EQ(collect().status, 0);
    const DataImage image = readout(saved().first());
    const QByteArray rows = records::ExportRows(image, std::time(nullptr));
    const QString ident = QString::number(image.GetIdentNumber());

    const CommandResult list = hlctl({"archive", "--archive", folder_, "list", "--ident", ident});
    ASSERT_EQ(list.status, 0) << list.err;
    // The export's lines, the names in UTF-8 as every text hlctl prints.
    EXPECT_EQ(QByteArray::fromStdString(list.out), records::ExportHeader() + terminal::FromCp1252(rows.toStdString()).toUtf8());
    const CommandResult other = hlctl({"archive", "--archive", folder_, "list", "--ident", "4711"});
    EXPECT_EQ(QByteArray::fromStdString(other.out), records::ExportHeader());

    const QString target = dir_.filePath("archiv.txt");
    ASSERT_EQ(hlctl({"archive", "--archive", folder_, "export", target}).status, 0);
    EXPECT_EQ(fileBytes(target), records::ExportHeader() + rows);
    EXPECT_EQ(hlctl({"archive", "--archive", folder_, "export", target}).status, 2);
    ASSERT_EQ(hlctl({"archive", "--archive", folder_, "export", target, "--append"}).status, 0);
    EXPECT_EQ(fileBytes(target), records::ExportHeader() + rows + rows);

    const CommandResult totals = hlctl({"archive", "--archive", folder_, "totals", "--from", "01.01.2000"});
    ASSERT_EQ(totals.status, 0) << totals.err;
    EXPECT_EQ(totals.out.rfind("Ident-Nummer\tName\tDatum\tF-Taste\tBenennung\tDauer\n", 0), 0u);
    // Without a name the ident shows its number; with one, its name.
    EXPECT_NE(totals.out.find(ident.rightJustified(8, ' ').toStdString() + "\t" + ident.toStdString() + "\t"),
              std::string::npos) << totals.out;
    ASSERT_EQ(hlctl({"archive", "--archive", folder_, "name", ident, "Müller, Anna"}).status, 0);
    ASSERT_EQ(hlctl({"archive", "--archive", folder_, "name", "4711", "Lager"}).status, 0);
    const CommandResult names = hlctl({"archive", "--archive", folder_, "names"});
    const bool identFirst = image.GetIdentNumber() < 4711;
    const std::string anna = ident.toStdString() + "\tMüller, Anna\n", lager = "4711\tLager\n";
    EXPECT_EQ(names.out, "Ident-Nummer\tName\n" + (identFirst ? anna + lager : lager + anna));
    const CommandResult named = hlctl({"archive", "--archive", folder_, "totals"});
    EXPECT_NE(named.out.find(ident.rightJustified(8, ' ').toStdString() + "\tMüller, Anna\t"), std::string::npos)
        << named.out;

    const struct {
        QStringList args;
        const char* why;
    } refused[] = {
        {{"collect"}, "collect braucht --archive"},
        {{"archive", "--archive", folder_, "show"}, "archive erwartet list"},
        {{"archive", "--archive", folder_, "list", "--from", "32.01.2026"}, "--from erwartet"},
        {{"archive", "--archive", folder_, "list", "--ident", "x"}, "--ident erwartet"},
        {{"archive", "--archive", folder_, "name", "x", "Anna"}, "keine Ident-Nummer"},
        {{"archive", "--archive", folder_, "name", "5", "Anna\tB"}, "Steuerzeichen"},
        {{"archive", "--archive", dir_.filePath("leer"), "list"}, "gibt es kein Archiv"},
        {{"archive", "--database", "mysql://anna@server/lohn", "list"}, "hlctl: --database: Archiv: Datenbankadresse"},
        {{"archive", "--database", "mysql://anna@server/lohn", "name", "5", "Anna"}, "hlctl: --database: Archiv:"},
    };
    for (const auto& c : refused) {
        const CommandResult r = hlctl(c.args);
        EXPECT_EQ(r.status, 2) << c.why;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    }
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("leer")));
}

TEST_F(CollectCommandTest, AnEventRunningAtTheReadKeepsItsTimeAcrossTheDeletion)
{
    // F01 pressed at 01:00 and still running when the terminal is read and emptied.
    setLog({{0xC8, 0x4E20}, {1, 3600}});
    const QString exportFile = dir_.filePath("lohn.txt");
    const CommandResult first = collect({"--export", exportFile, "--delete"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("1 offen"), std::string::npos) << first.out;
    EXPECT_EQ(endPointer(terminal().memory()), kRecordStart);
    std::vector<archive::ArchiveRecord> rows = archived();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].open);
    EXPECT_FALSE(QFileInfo::exists(exportFile)); // nothing to pay yet
    const CommandResult list = hlctl({"archive", "--archive", folder_, "list"});
    EXPECT_NE(list.out.find("\t01:00:00\toffen\n"), std::string::npos) << list.out;
    const CommandResult totals = hlctl({"archive", "--archive", folder_, "totals"});
    EXPECT_NE(totals.out.find("0,00 + offen\n"), std::string::npos) << totals.out;

    // Its next entry, in the emptied log: "Aus" at 03:30. F01 ran for two and a half hours.
    setLog({{0xC8, 0x4E20}, {0x35, 3 * 3600 + 1800}});
    const CommandResult second = collect({"--export", exportFile, "--delete"});
    ASSERT_EQ(second.status, 0) << second.err;
    rows = archived();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].open);
    EXPECT_EQ(rows[0].duration, 9000u);
    EXPECT_EQ(fileBytes(exportFile), records::ExportHeader() + rows[0].exportLine() + rows[1].exportLine());
    EXPECT_NE(rows[0].exportLine().indexOf("\t 150,00\n"), -1) << rows[0].exportLine().toStdString();
}

TEST_F(CollectCommandTest, ADayEmptiedAtMiddayIsCountedWhole)
{
    // Wednesday 11.03.2026 at noon: three working days recorded, the last one until now.
    const std::time_t noon = LocalTime(2026, 3, 11, 12, 0, 0);
    hlsim::Memory memory = terminal().memory();
    hlsim::RecordingOptions recording;
    recording.days = 3;
    recording.storage = hlsim::Storage::Days;
    recording.now = noon;
    hlsim::RecordDays(memory, recording);
    terminal().setMemory(memory);
    terminal().setClock(TimeToTerminalTime(noon));
    // Each key's total on that Wednesday, over all of its rows.
    const auto wednesday = [this] {
        std::map<int, std::uint32_t> seconds;
        for (const archive::ArchiveRecord& r : archived())
            if (r.day && r.start == "2026-03-11")
                seconds[r.code] += r.duration;
        return seconds;
    };
    // Time recorded on today's record, the one the terminal is recording.
    const auto record = [this](const std::vector<std::uint32_t>& more) {
        hlsim::Memory now = terminal().memory();
        const int end = endPointer(now) - kMemoryStart + 2;
        for (std::size_t k = 0; k < more.size(); ++k) {
            const auto at = static_cast<std::size_t>(end) + 3 * k;
            const std::uint32_t total = (now[at] | now[at + 1] << 8 | now[at + 2] << 16) + more[k];
            for (std::size_t b = 0; b < 3; ++b)
                now[at + b] = static_cast<std::uint8_t>(total >> (8 * b));
        }
        terminal().setMemory(now);
    };
    const QString exportFile = dir_.filePath("lohn.txt");

    const CommandResult morning = collect({"--export", exportFile, "--delete"});
    ASSERT_EQ(morning.status, 0) << morning.err;
    ASSERT_EQ(endPointer(terminal().memory()), kRecordStart);
    const std::map<int, std::uint32_t> before = wednesday();
    const int keys = readout(saved().first()).keyCount();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(keys));
    ASSERT_GT(before.at(1), 0u);

    // The afternoon: two hours on F1, half an hour on F2; one more line per key is exported.
    record({7200, 1800});
    const CommandResult afternoon = collect({"--export", exportFile});
    ASSERT_EQ(afternoon.status, 0) << afternoon.err;
    EXPECT_NE(afternoon.out.find(QString("Export: %1 Zeilen").arg(keys).toStdString()), std::string::npos)
        << afternoon.out;
    std::map<int, std::uint32_t> whole = before;
    whole[1] += 7200;
    whole[2] += 1800;
    EXPECT_EQ(wednesday(), whole);

    // Ten minutes more without an emptying grow the afternoon alone.
    record({600});
    const CommandResult later = collect({"--export", exportFile});
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_NE(later.out.find("Archiv: 0 neue Zeilen, 1 vervollständigt"), std::string::npos) << later.out;
    whole[1] += 600;
    EXPECT_EQ(wednesday(), whole);
    // As the user reads it: one line for F01 on that day, with the day's whole time.
    const CommandResult totals = hlctl({"archive", "--archive", folder_, "totals", "--from", "11.03.2026", "--to", "11.03.2026"});
    ASSERT_EQ(totals.status, 0) << totals.err;
    QByteArray f1 = "\t11.03.2026\tF01 \t" + readout(saved().first()).GetFTastName(0).toLatin1() + '\t';
    archive::AppendDuration(whole[1], &f1);
    EXPECT_NE(totals.out.find(f1.toStdString() + '\n'), std::string::npos) << f1.toStdString() << "\n" << totals.out;
}

TEST_F(CollectCommandTest, ADamagedArchiveTakesNothingAndTheTerminalKeepsItsData)
{
    recordDays(hlsim::Storage::Events, 3);
    ASSERT_EQ(collect().status, 0);
    ASSERT_TRUE(DamageArchiveIndex(folder_));
    const QByteArray damaged = fileBytes(QDir(folder_).filePath(archive::Archive::FileName()));
    const int end = endPointer(terminal().memory());
    const QString exportFile = dir_.filePath("lohn.txt");

    const CommandResult r = collect({"--export", exportFile, "--delete"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("beschädigt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(".recover"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Die Daten bleiben im Terminal."), std::string::npos) << r.err;
    EXPECT_EQ(endPointer(terminal().memory()), end);
    EXPECT_EQ(fileBytes(QDir(folder_).filePath(archive::Archive::FileName())), damaged);
    EXPECT_FALSE(QFileInfo::exists(exportFile));
}

TEST_F(CollectCommandTest, WhatCanBeRefusedWithoutTheTerminalIsRefusedBeforeTheRead)
{
    recordDays(hlsim::Storage::Events, 2);
    const QString fifo = dir_.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QStringList args;
        const char* why;
    } cases[] = {
        {{"--database", "postgresql://anna:geheim@server:99999/lohn"}, "hlctl: --database: Archiv: Datenbankadresse"},
        {{"--database", "postgresql://anna:geheim@server/lohn?connect_timeout=x"}, "connect_timeout"},
        {{"--export", fifo}, "keine gewöhnliche Datei"},
        {{"--export", "/dev/null"}, "keine gewöhnliche Datei"},
        {{"--export", dir_.path()}, "ist ein Ordner"},
    };
    for (const auto& c : cases) {
        const CommandResult r = collect(c.args + QStringList{"--delete"});
        EXPECT_EQ(r.status, 2) << c.why;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Nichts gelesen."), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("geheim"), std::string::npos) << r.err;
        EXPECT_EQ(terminal().bytesReceived(), 0u) << c.why;
    }
    EXPECT_TRUE(saved().isEmpty());
}

TEST_F(CollectCommandTest, AFullMemoryIsSaidAndNotedForTheChecks)
{
    const struct {
        hlsim::Storage storage;
        int days;
        const char* says; // empty: nothing said
    } cases[] = {
        {hlsim::Storage::Events, 7, ""},
        {hlsim::Storage::Events, 300, "(2615 Einträge)"},
        {hlsim::Storage::Days, 200, "(126 Tagessätze)"},
    };
    for (const auto& c : cases) {
        QDir(folder_).removeRecursively();
        recordDays(c.storage, c.days);
        const CommandResult run = collect();
        ASSERT_EQ(run.status, 0) << run.err;
        const bool said = run.out.find("Achtung: Der Speicher des Terminals war voll") != std::string::npos;
        EXPECT_EQ(said, *c.says != '\0') << c.days << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.days << ": " << run.out;
        archive::Archive a;
        std::vector<archive::ReadoutNote> notes;
        QString error;
        ASSERT_TRUE(a.open(folder_, {}, &error) && archive::WorktimeBook(a).readouts(&notes, &error)) << error.toStdString();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].full, *c.says != '\0') << c.days;
        EXPECT_EQ(notes[0].readout, saved().first());
    }
}
