// The archive at size: archives of 10k, 100k, 1M and 3M rows (others as arguments:
// bench_archive 10000 100000) of synthetic rows stored through Archive::store, then each
// query of hlctl archive run as its own process, printed as a table against the floor of the
// sqlite3 shell running the same SELECT on the same file into /dev/null:
//
//   list, totals, export   every row                 floor: all rows in ident, start order
//   summary                every row, by month       floor: the same
//   month                  one month, by week        floor: that month's rows
//
// With --before PATH each query is also run by that build of hlctl, in a row under it.
//
// Each as wall time and as processor time (user + system: on a shared machine the wall time
// also counts the waiting for a processor), with the ratio of each to the floor's, and peak
// memory (maximum resident set, of a process not forked from the bench). Then the cost of a
// collection's whole store step (CollectReadout::Store: the readout saved, the archive opened
// and checked, its rows stored, the readout noted, the new rows exported to a file that has
// the rest) for a readout of a week of one terminal's events, twice: the first time after
// the archive was built by another connection, the second time a week later on the file as
// the first collection left it.
//
// The memory of a streamed query stays flat from 100k rows on; the time should stay within
// 1.5 times the floor.
#include "ProcessRun.h"
#include "SyntheticArchive.h"
#include "base/LocalTimeZone.h"
#include "archive/Archive.h"
#include "archive/ArchiveQueries.h"
#include "archive/CollectReadout.h"

#include "RecordedImage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kIdents = 20;

// The processor time of this process since it was made.
class CpuClock {
public:
    CpuClock() : start_(now()) {}
    double seconds() const { return now() - start_; }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
    double start_;
};

bool build(archive::Archive& archive, long count, QString* error)
{
    return BuildSyntheticArchive(archive, count, kIdents, error);
}

void header()
{
    std::printf("%9s  %-8s %9s %9s %6s  %8s %8s %6s  %9s %9s\n", "rows", "query", "wall s", "floor s", "ratio",
                "cpu s", "floor s", "ratio", "peak KB", "floor KB");
}

void row(long size, const char* query, const ProcessRun& ours, const ProcessRun& floor)
{
    const auto ratio = [](double a, double b) { return a >= 0 && b > 0 ? a / b : 0.0; };
    std::printf("%9ld  %-8s %9.3f %9.3f %6.2f  %8.3f %8.3f %6.2f  %9ld %9ld\n", size, query, ours.seconds,
                floor.seconds, ratio(ours.seconds, floor.seconds), ours.cpu, floor.cpu, ratio(ours.cpu, floor.cpu),
                ours.peakKb, floor.peakKb);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // As the programs do: the zone read once, not on every conversion.
    base::ReadLocalTimeZoneOnce();
    if (RunSpawned(argc, argv))
        return 0;
    QCoreApplication app(argc, argv);
    std::vector<long> sizes{10'000, 100'000, 1'000'000, 3'000'000};
    // --before PATH: each query also run by that build of hlctl (an older one), in a row
    // "<query>-" under the query's own.
    std::string before;
    std::vector<long> asked;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--before" && i + 1 < argc)
            before = argv[++i];
        else
            asked.push_back(std::atol(argv[i]));
    }
    if (!asked.empty())
        sizes = asked;
    const std::string hlctl = HL_HLCTL_PATH;
    header();
    for (const long size : sizes) {
        QTemporaryDir dir;
        dir.setAutoRemove(!qEnvironmentVariableIsSet("HL_BENCH_KEEP")); // kept to look at, e.g. with perf
        std::optional<archive::Archive> archive{std::in_place};
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!archive->open(dir.path(), {}, &error) || !build(*archive, size, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const double built = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        const std::string folder = dir.path().toStdString();
        const std::string file = QDir(dir.path()).filePath(archive::Archive::FileName()).toStdString();
        // One month in the middle of the recorded days.
        const QDate middle = QDate(2020, 1, 1).addDays(size / kIdents / 16 / 2);
        const QDate from(middle.year(), middle.month(), 1);
        const QDate to = from.addMonths(1).addDays(-1);
        std::fprintf(stderr, "%ld rows built in %.1f s, month %s%s%s\n", size, built,
                     qPrintable(from.toString("MM.yyyy")), dir.autoRemove() ? "" : ", in ",
                     dir.autoRemove() ? "" : folder.c_str());

        const std::string all = "SELECT " + archive::ArchiveQueries::Columns().toStdString() +
                                " FROM records r ORDER BY r.ident, r.start, r.id;";
        const std::string month = "SELECT " + archive::ArchiveQueries::Columns().toStdString() +
                                  " FROM records r WHERE r.start >= '" + from.toString(Qt::ISODate).toStdString() +
                                  "' AND r.start < '" + to.addDays(1).toString(Qt::ISODate).toStdString() +
                                  "' ORDER BY r.ident, r.start, r.id;";
        const ProcessRun floorAll = MeasureBest({"sqlite3", "-readonly", file, all});
        const ProcessRun floorMonth = MeasureBest({"sqlite3", "-readonly", file, month});
        const std::vector<std::pair<const char*, std::vector<std::string>>> queries{
            {"list", {"list"}},
            {"totals", {"totals"}},
            {"export", {"export", "-"}},
            {"summary", {"summary", "--by", "month"}},
            {"month",
             {"summary", "--by", "week", "--from", from.toString(Qt::ISODate).toStdString(), "--to",
              to.toString(Qt::ISODate).toStdString()}},
        };
        for (const auto& [query, words] : queries) {
            const ProcessRun& floor = std::string(query) == "month" ? floorMonth : floorAll;
            for (const std::string& program : {hlctl, before}) {
                if (program.empty())
                    continue;
                std::vector<std::string> argv{program, "archive", "--archive", folder};
                argv.insert(argv.end(), words.begin(), words.end());
                row(size, (std::string(query) + (program == hlctl ? "" : "-")).c_str(), MeasureBest(argv), floor);
            }
        }

        // Everything exported once; then two collections of a week of events of the first
        // terminal, each with its export.
        int written = 0;
        const QString target = QDir(dir.path()).filePath(QStringLiteral("export.txt"));
        if (!archive->exportNew(target, &written, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The first collection finds the archive as another program left it.
        archive.reset();
        // The file on the disk first: the collection's own flush must not wait for the writing
        // back of the whole export written just before.
        ::sync();
        const std::time_t monday = QDateTime(QDate(2100, 1, 11), QTime(18, 0)).toSecsSinceEpoch();
        for (const auto& [label, now] : {std::pair{"collect, first", monday},
                                         std::pair{"collect, next", monday + 7 * 86400}}) {
            const records::DataImage image = readouttest::RecordedImage(5, 1, hlsim::Storage::Events, now);
            const archive::CollectTarget collect{dir.path(), {}, target};
            const CpuClock cpu;
            timer.restart();
            const archive::CollectReport report = archive::CollectReadout::Store(image, collect, now);
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            if (!report.complete(collect)) {
                std::fprintf(stderr, "%s\n", qPrintable(report.errors.join(QLatin1Char(' '))));
                return 1;
            }
            std::fprintf(stderr, "%ld rows: %-15s %d new rows, %d exported: %.3f s, cpu %.3f s\n", size, label,
                         report.stored.added, report.exportLines, seconds, cpu.seconds());
        }
    }
    return 0;
}
