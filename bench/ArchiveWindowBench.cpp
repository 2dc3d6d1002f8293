// The archive window's first drawing: an archive of synthetic rows (20 terminals, a working
// day of 16 key events every 30 minutes, day after day from 01.01.2020, stored through
// Archive::store) opened in hlminid's archive window on the year 2020 of all persons per
// month: the archive opened, its persons read, the year's sums taken, the table and the
// chart filled and the window drawn once. Best of three, with the process's peak memory.
// Sizes as arguments (default 100k, 1M and 3M rows); the goal is under 200 ms at 3M.
// bench_worktime_history runs it on archives with years of history before 2020.
// HL_BENCH_PARTS=1 prints the parts (open, sums, window, drawing; the sums then taken twice),
// HL_BENCH_KEEP=1 keeps the archives, HL_BENCH_SHOT=FILE.png saves the first drawing to look at.
#include "SyntheticArchive.h"
#include "base/LocalTimeZone.h"
#include "archive/Archive.h"
#include "link/LinkProfile.h"
#include "link/TransferWorker.h"
#include "readout/core/ReadoutTransactions.h"
#include "archivewindow/ArchiveDocument.h"
#include "archivewindow/ArchiveView.h"
#include "readout/ui/ReadForCollection.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kIdents = 20;

bool build(archive::Archive& archive, long count, QString* error)
{
    return BuildSyntheticArchive(archive, count, kIdents, error);
}

// The process's CPU time so far (user and system), in seconds: on a shared machine the
// wall time of a run counts the other programs' share of the cores too.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    // As the programs do: the zone read once, not on every conversion.
    base::ReadLocalTimeZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<long> sizes{100'000, 1'000'000, 3'000'000};
    // --folder DIR: the archive there (one kept with HL_BENCH_KEEP), not built anew; then
    // --runs N draws it N times (1: only the very first drawing) instead of three.
    const QString kept = argc > 2 && std::string(argv[1]) == "--folder" ? QString::fromLocal8Bit(argv[2]) : QString();
    const int runs = !kept.isEmpty() && argc > 4 && std::string(argv[3]) == "--runs" ? std::max(1, std::atoi(argv[4])) : 3;
    if (!kept.isEmpty())
        sizes = {0};
    else if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.push_back(std::atol(argv[i]));
    }
    hl::TransferWorker worker(hl::LinkProfile::Readout(), hlminid::ReadoutJobs());
    for (const long size : sizes) {
        QTemporaryDir dir;
        dir.setAutoRemove(!qEnvironmentVariableIsSet("HL_BENCH_KEEP")); // kept to look at
        QString error;
        QElapsedTimer timer;
        timer.start();
        const QString folder = kept.isEmpty() ? dir.path() : kept;
        if (kept.isEmpty()) {
            archive::Archive archive;
            if (!archive.open(folder, {}, &error) || !build(archive, size, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        const double built = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        double best = -1, bestCpu = -1;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            timer.restart();
            const double cpu = cpuSeconds();
            archivewindow::ArchiveDocument doc;
            archivewindow::ArchiveLocation location;
            location.folder = folder;
            if (!doc.open(location, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            const qint64 opened = timer.nsecsElapsed();
            doc.setSelection({std::nullopt, records::SummaryPeriod::Month, QDate(2020, 1, 1), QDate(2020, 12, 31)});
            // The sums alone, for the parts' figures (the window takes them again).
            const bool parts = qEnvironmentVariableIsSet("HL_BENCH_PARTS");
            archivewindow::ArchiveEvaluation sums;
            if (parts)
                doc.evaluate(&sums, &error);
            const qint64 summed = timer.nsecsElapsed();
            archivewindow::ArchiveView view(&doc, hlminid::ReadForCollection(worker));
            view.resize(1280, 800);
            const qint64 made = timer.nsecsElapsed();
            const QPixmap drawn = view.grab(); // drawn once, table and chart
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            if (parts)
                std::printf("  open %.1f ms, sums %.1f ms, window %.1f ms, drawing %.1f ms\n", opened / 1e6,
                            (summed - opened) / 1e6, (made - summed) / 1e6, seconds * 1000 - made / 1e6);
            best = best < 0 ? seconds : std::min(best, seconds);
            const double used = cpuSeconds() - cpu;
            bestCpu = bestCpu < 0 ? used : std::min(bestCpu, used);
            rows = static_cast<int>(view.evaluation().cells.size());
            if (const QString shot = qEnvironmentVariable("HL_BENCH_SHOT"); !shot.isEmpty() && run == 0)
                drawn.save(shot);
        }
        std::printf("%9ld rows (built in %5.1f s): first drawing of 2020, %d persons per month: %7.1f ms "
                    "(CPU %6.1f ms; %d table rows), peak memory %ld KB\n",
                    size, built, kIdents, best * 1000, bestCpu * 1000, rows, peakKb());
        std::fflush(stdout);
    }
    return 0;
}
