// The book on a PostgreSQL server: two PCs correcting the same period, or closing the same
// month, at the same moment take turns — one is taken, the other refused — and the log's
// chain holds. A throwaway cluster (PostgresServer); skipped, with the reason, where no
// server can be started.
#include "tools/HlctlCommand.h"
#include "tools/SheetWriters.h"

#include "CommandOutput.h"
#include "PostgresServer.h"
#include "WorktimeRows.h"
#include "archive/Archive.h"
#include "archive/Corrections.h"
#include "archive/MonthCloses.h"
#include "worktime/MonthClose.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace worktimetest;

namespace {

constexpr int kPcs = 4;

// `act` on a connection of its own per PC, all let go at once; how many succeeded and the
// refusals' texts.
template <typename Act>
std::pair<int, QStringList> atOnce(const QString& url, Act act)
{
    std::atomic<int> ready{0};
    std::atomic<int> done{0};
    std::vector<QString> errors(kPcs);
    std::vector<std::thread> pcs;
    for (int pc = 0; pc < kPcs; ++pc)
        pcs.emplace_back([&, pc] {
            archive::Archive a;
            QString error;
            if (!a.open({}, url, &error)) {
                errors[static_cast<std::size_t>(pc)] = error;
                ++ready;
                return;
            }
            ++ready;
            while (ready.load() < kPcs) // every connection made before any acts
                std::this_thread::yield();
            if (act(a, pc, &error))
                ++done;
            else
                errors[static_cast<std::size_t>(pc)] = error;
        });
    for (std::thread& t : pcs)
        t.join();
    QStringList refused;
    for (const QString& e : errors)
        if (!e.isEmpty())
            refused << e;
    return {done.load(), refused};
}

} // namespace

TEST(BookPostgresTest, TwoPcsCorrectingOrClosingAtOnceTakeTurns)
{
    QStandardPaths::setTestModeEnabled(true);
    hltest::PostgresServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "PostgreSQL cannot be started here: " << why.toStdString();
    hlctl::SheetWriters::HandIn(); // in this process, as the program has it from its module
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open({}, server.url(), &error)) << error.toStdString();
        archive::Archive::Stored stored;
        // Days with their breaks, so that the close finds nothing but the missing "Aus".
        ASSERT_TRUE(a.store({Event(2, "2026-11-02 08:00:00", 1, 4 * kHour), Event(2, "2026-11-02 12:00:00", kBreak),
                             Event(2, "2026-11-02 12:30:00", 1, 3 * kHour + 30 * kMinute),
                             Event(2, "2026-11-02 16:00:00", kAus),
                             Event(2, "2026-11-03 07:30:00", 1, 4 * kHour + 30 * kMinute),
                             Event(2, "2026-11-03 12:00:00", kBreak),
                             Event(2, "2026-11-03 12:45:00", 1, 3 * kHour + 45 * kMinute),
                             Event(2, "2026-11-03 16:30:00", 2, 15 * kHour + 30 * kMinute),
                             Event(2, "2026-11-04 08:00:00", 1, 4 * kHour), Event(2, "2026-11-04 12:00:00", kBreak),
                             Event(2, "2026-11-04 12:30:00", 1, 3 * kHour + 30 * kMinute),
                             Event(2, "2026-11-04 16:00:00", kAus)},
                            &stored, &error))
            << error.toStdString();
    }
    const auto [corrected, notCorrected] = atOnce(server.url(), [](archive::Archive& a, int pc, QString* error) {
        archive::Correction c;
        c.kind = archive::Correction::Kind::End;
        c.ident = 2;
        c.target = archive::StoredStart("2026-11-03 16:30:00");
        c.targetCode = 2;
        c.newEnd = QDateTime(QDate(2026, 11, 3), QTime(17, pc));
        c.reason = QStringLiteral("PC %1").arg(pc);
        return archive::Corrections::Add(a, &c, error);
    });
    EXPECT_EQ(corrected, 1);
    ASSERT_EQ(notCorrected.size(), kPcs - 1);
    for (const QString& e : notCorrected)
        EXPECT_TRUE(e.contains("gilt schon die Korrektur Nr.")) << e.toStdString();

    QTemporaryDir folder;
    const auto [closed, notClosed] = atOnce(server.url(), [&](archive::Archive& a, int pc, QString* error) {
        std::vector<archive::ClosedMonth> made;
        // Each PC its own timesheet file: what the test looks at is the database's turn-taking.
        return worktime::MonthClose::Close(
            a, folder.path(), {}, QDate(2026, 11, 1), {2},
            [pc](archive::Archive&, const std::map<std::int32_t, QString>&, QDate, const std::vector<std::int32_t>&,
                 const QString& path, QString* error) {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("%PDF PC ") + QByteArray::number(pc)) <= 0) {
                    *error = QStringLiteral("not written");
                    return false;
                }
                return true;
            },
            &made, error);
    });
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(notClosed.size(), kPcs - 1);
    for (const QString& e : notClosed)
        EXPECT_TRUE(e.contains("schon abgeschlossen")) << e.toStdString();

    const CommandResult verify = Capture([&](std::FILE* out, std::FILE* err) {
        return hlctl::HlctlCommand::Run({"archive", "--archive", folder.path(), "--database", server.url(), "verify"}, out,
                                        err);
    });
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    const CommandResult closes = Capture([&](std::FILE* out, std::FILE* err) {
        return hlctl::HlctlCommand::Run({"archive", "--database", server.url(), "closes"}, out, err);
    });
    EXPECT_EQ(std::count(closes.out.begin(), closes.out.end(), '\n'), 2) << closes.out;
}
