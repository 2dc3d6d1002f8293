// The working-time figures of 2020 against the years before it: two archives of synthetic rows
// (20 terminals, a working day of 16 key events every 30 minutes, every day; a weekly plan of
// Mo-Fr 8:00 from the first day; a readout note per terminal and week), one from 01.01.2019
// and one from 01.01.2001, both up to 31.12.2020. On each, every figure the balance needs
// from the first month on:
//
//   window, first     hlminid's archive window drawing 2020 of all persons per month the first
//                     time (bench_archive_window --runs 1): the balance made from the first
//                     month, its month ends kept
//   window            the same drawn again (best of three, bench_archive_window)
//   timesheet         hlctl archive timesheet --month 06.2020 into a workbook
//   summary --soll    hlctl archive summary --soll of 2020 by month
//   ... after a change  the same after an absence in January 2020 (hlctl archive absence)
//
// each in wall time, processor time (user + system: on a shared machine the wall time also
// counts the waiting for a processor) and peak memory beside the floor measured in the same
// run: the sqlite3 shell's SELECT of the rows of the days asked for (2020, or June 2020), each
// terminal's through the index. The goal: within 1.5 times between one year and nineteen
// years of history.
//
//   bench_worktime_history [--before BUILD] [--keep]
//
// --before BUILD (the build folder of an older tree) adds, under each row, the same run by that
// build's hlctl and bench_archive_window ("-"), on a copy of the archive as its schema has it
// (the tables it does not know dropped). --keep keeps the archives (their folders are said).
#include "ProcessRun.h"
#include "SyntheticArchive.h"

#include "archive/Archive.h"
#include "archive/ArchiveQueries.h"
#include "archive/WorktimeBook.h"
#include "base/LocalTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int kIdents = 20;
constexpr int kEventsPerDay = 16;
const QDate kYear(2020, 1, 1);

std::string text(const QString& s) { return s.toStdString(); }

// The archive from 01.01. of `years` before 2020 up to 31.12.2020, with plans and weekly notes.
bool build(const QString& folder, int years, QString* error)
{
    archive::Archive archive;
    const QDate first = kYear.addYears(-years);
    const long days = first.daysTo(QDate(2020, 12, 31)) + 1;
    if (!archive.open(folder, {}, error) ||
        !BuildSyntheticArchive(archive, days * kEventsPerDay * kIdents, kIdents, error, first))
        return false;
    archive::WorktimeBook book(archive);
    for (int i = 1; i <= kIdents; ++i)
        if (!book.setPlan(10000000 + i, {first, {8 * 3600, 8 * 3600, 8 * 3600, 8 * 3600, 8 * 3600, 0, 0}}, error))
            return false;
    // A note per terminal and week, as a weekly collection leaves them: in one transaction.
    QSqlDatabase db = QSqlDatabase::database(archive.connectionName(), false);
    QSqlQuery q(db);
    if (!db.transaction() ||
        !q.prepare("INSERT INTO readouts (readout, ident, read_at, first_day, last_day, entries, day_records, "
                   "full_memory) VALUES (?, ?, ?, ?, ?, ?, 0, 0)")) {
        *error = q.lastError().text();
        return false;
    }
    for (int i = 1; i <= kIdents; ++i)
        for (QDate read = first.addDays(7); read <= QDate(2020, 12, 31); read = read.addDays(7)) {
            const int ident = 10000000 + i;
            q.addBindValue(QStringLiteral("%1/%2.hld").arg(ident).arg(read.toString(Qt::ISODate)));
            q.addBindValue(ident);
            q.addBindValue(read.toString(Qt::ISODate) + QStringLiteral(" 18:00:00"));
            q.addBindValue(read.addDays(-7).toString(Qt::ISODate));
            q.addBindValue(read.toString(Qt::ISODate));
            q.addBindValue(7 * kEventsPerDay);
            if (!q.exec()) {
                *error = q.lastError().text();
                return false;
            }
        }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// A copy of the archive file in `folder` for an older build: the tables of the balances'
// checkpoints dropped and the schema's version set back, through the sqlite3 shell.
bool copyForBefore(const QString& from, const QString& folder)
{
    const QString file = QDir(folder).filePath(archive::Archive::FileName());
    if (!QFile::copy(QDir(from).filePath(archive::Archive::FileName()), file))
        return false;
    return QProcess::execute("sqlite3", {file, "DROP TABLE balance_checkpoints; DROP TABLE checkpoint_generation; "
                                               "UPDATE schema_version SET version = 7;"}) == 0;
}

// bench_archive_window's drawing of 2020 on `folder`: its time and its peak memory.
ProcessRun draw(const std::string& bench, const QString& folder, int runs)
{
    QProcess p;
    p.start(QString::fromStdString(bench), {"--folder", folder, "--runs", QString::number(runs)});
    p.waitForFinished(-1);
    const std::string out = p.readAllStandardOutput().toStdString();
    std::smatch m;
    ProcessRun run;
    if (std::regex_search(out, m, std::regex(R"(: +([0-9.]+) ms \(CPU +([0-9.]+) ms.*peak memory ([0-9]+) KB)"))) {
        run.seconds = std::stod(m[1]) / 1000;
        run.cpu = std::stod(m[2]) / 1000;
        run.peakKb = std::stol(m[3]);
    } else {
        std::fprintf(stderr, "%s: %s%s\n", bench.c_str(), out.c_str(), p.readAllStandardError().constData());
    }
    return run;
}

void row(int years, const std::string& what, const ProcessRun& ours, const ProcessRun& floor)
{
    const auto ratio = [](double a, double b) { return a >= 0 && b > 0 ? a / b : 0.0; };
    std::printf("%7d  %-32s %7.3f %7.3f %6.2f  %7.3f %7.3f %6.2f  %8ld %8ld\n", years, what.c_str(), ours.seconds,
                floor.seconds, ratio(ours.seconds, floor.seconds), ours.cpu, floor.cpu, ratio(ours.cpu, floor.cpu),
                ours.peakKb, floor.peakKb);
    std::fflush(stdout);
}

// The rows of every terminal from `from` to `to`, each terminal's through the index of ident
// and start, as the figures read them.
std::string select(QDate from, QDate to)
{
    std::string idents;
    for (int i = 1; i <= kIdents; ++i)
        idents += (i > 1 ? ", " : "") + std::to_string(10000000 + i);
    return "SELECT " + text(archive::ArchiveQueries::Columns()) + " FROM records r WHERE r.ident IN (" + idents +
           ") AND r.start >= '" + text(from.toString(Qt::ISODate)) + "' AND r.start < '" +
           text(to.addDays(1).toString(Qt::ISODate)) + "' ORDER BY r.ident, r.start, r.id;";
}

} // namespace

int main(int argc, char** argv)
{
    base::ReadLocalTimeZoneOnce();
    if (RunSpawned(argc, argv))
        return 0;
    QCoreApplication app(argc, argv);
    std::string before;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--before" && i + 1 < argc)
            before = argv[++i];
        else if (std::string(argv[i]) == "--keep")
            keep = true;
    }
    const std::string hlctl = HL_HLCTL_PATH, window = HL_WINDOW_BENCH_PATH;
    std::printf("%7s  %-32s %7s %7s %6s  %7s %7s %6s  %8s %8s\n", "history", "what", "wall s", "floor s", "ratio",
                "cpu s", "floor s", "ratio", "peak KB", "floor KB");
    for (const int years : {1, 19}) {
        QTemporaryDir dir, old;
        dir.setAutoRemove(!keep);
        old.setAutoRemove(!keep);
        QString error;
        if (!build(dir.path(), years, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        if (!before.empty() && !copyForBefore(dir.path(), old.path())) {
            std::fprintf(stderr, "no copy for the older build\n");
            return 1;
        }
        if (keep)
            std::fprintf(stderr, "%d years: %s%s%s\n", years, qPrintable(dir.path()), before.empty() ? "" : ", before: ",
                         before.empty() ? "" : qPrintable(old.path()));
        const std::string file = text(QDir(dir.path()).filePath(archive::Archive::FileName()));
        const ProcessRun yearFloor = MeasureBest({"sqlite3", "-readonly", file, select(kYear, QDate(2020, 12, 31))});
        const ProcessRun monthFloor =
            MeasureBest({"sqlite3", "-readonly", file, select(QDate(2020, 6, 1), QDate(2020, 6, 30))});
        const QString sheet = QDir(dir.path()).filePath("Stundenzettel.xlsx");
        // Each measured for this build, then for the older one on its copy.
        const auto both = [&](const std::string& what, const std::vector<std::string>& words, const ProcessRun& floor) {
            for (const std::string& program : {hlctl, before.empty() ? std::string() : before + "/tools/hlctl"}) {
                if (program.empty())
                    continue;
                std::vector<std::string> args{program, "archive", "--archive", text(program == hlctl ? dir.path() : old.path())};
                args.insert(args.end(), words.begin(), words.end());
                row(years, what + (program == hlctl ? "" : "-"), MeasureBest(args), floor);
            }
        };
        const auto windows = [&](const std::string& suffix) {
            row(years, "window, first" + suffix, draw(window, dir.path(), 1), yearFloor);
            row(years, "window" + suffix, draw(window, dir.path(), 3), yearFloor);
            if (!before.empty())
                row(years, "window" + suffix + "-", draw(before + "/bench/bench_archive_window", old.path(), 3), yearFloor);
        };
        const auto figures = [&](const std::string& suffix) {
            windows(suffix);
            both("timesheet" + suffix, {"timesheet", "--month", "06.2020", text(sheet)}, monthFloor);
            both("summary --soll" + suffix, {"summary", "--soll", "--by", "month", "--from", "2020-01-01", "--to", "2020-12-31"},
                 yearFloor);
        };
        figures("");
        // An absence in January of the year drawn: what was kept before it still holds.
        for (const std::string& program : {hlctl, before.empty() ? std::string() : before + "/tools/hlctl"})
            if (!program.empty())
                QProcess::execute(QString::fromStdString(program),
                                  {"archive", "--archive", program == hlctl ? dir.path() : old.path(), "absence",
                                   "10000001", "15.01.2020", "Urlaub"});
        figures(", after a change");
    }
    return 0;
}
