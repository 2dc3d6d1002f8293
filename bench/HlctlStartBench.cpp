// hlctl's start-up: whole processes of hlctl's commands that print text against the floor of a
// program that makes a QCoreApplication and ends (and the same program with Qt Gui loaded, as
// hlctl has it); beside them what a GUI application costs (a bare QGuiApplication, and
// archive timesheet, which draws its PDF in one). Each runs
// --repeats times (default 15) through bench_child_run; printed are the medians of its wall
// time, its processor time (user + system) and its peak memory (maximum resident set), each
// with its ratio to the floor's.
//
//   bench_hlctl_start [--repeats N] [--hlctl PATH]
//
// --hlctl measures another build of hlctl (an older one, for a before and after). The archive
// is a small SQLite archive made here (5 terminals, 2000 rows in January 2020, each terminal
// named). Run it on an otherwise idle machine: it prints the load average before and after.
#include "SyntheticArchive.h"

#include "archive/Archive.h"
#include "base/LocalTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Figures {
    double wallMs = -1;
    double cpuMs = -1;
    long peakKb = -1;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `argv` run `repeats` times, each in a process of bench_child_run's; the medians, or -1
// figures when a run failed (it is said).
Figures measure(const std::vector<std::string>& argv, int repeats)
{
    QStringList args;
    for (const std::string& a : argv)
        args << QString::fromStdString(a);
    std::vector<double> wall, cpu, peak;
    for (int i = 0; i < repeats; ++i) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // hlctl chooses the platform of its GUI application itself: the offscreen one.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(HL_CHILD_RUN_PATH), args);
        double w = 0, c = 0;
        long kb = 0;
        int status = -1;
        if (!run.waitForFinished(60000) ||
            std::sscanf(run.readAllStandardOutput().constData(), "%lf %lf %ld %d", &w, &c, &kb, &status) != 4 ||
            status != 0) {
            std::fprintf(stderr, "%s: failed (exit status %d)\n", argv.front().c_str(), status);
            return {};
        }
        wall.push_back(w * 1000.0);
        cpu.push_back(c * 1000.0);
        peak.push_back(static_cast<double>(kb));
    }
    return {median(wall), median(cpu), static_cast<long>(median(peak))};
}

void header()
{
    std::printf("%-44s %8s %6s  %8s %6s  %8s %6s\n", "", "wall ms", "ratio", "cpu ms", "ratio", "peak KB", "ratio");
}

void row(const char* what, const Figures& f, const Figures& floor)
{
    const auto ratio = [](double a, double b) { return a >= 0 && b > 0 ? a / b : 0.0; };
    std::printf("%-44s %8.1f %6.2f  %8.1f %6.2f  %8ld %6.2f\n", what, f.wallMs, ratio(f.wallMs, floor.wallMs), f.cpuMs,
                ratio(f.cpuMs, floor.cpuMs), f.peakKb,
                ratio(static_cast<double>(f.peakKb), static_cast<double>(floor.peakKb)));
    std::fflush(stdout);
}

void loadAverage(const char* when)
{
    double load[3];
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

} // namespace

int main(int argc, char** argv)
{
    base::ReadLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    int repeats = 15;
    std::string hlctl = HL_HLCTL_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--repeats")
            repeats = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--hlctl")
            hlctl = argv[i + 1];
    }

    QTemporaryDir dir;
    {
        archive::Archive archive; // closed before hlctl opens it
        QString error;
        bool built = archive.open(dir.path(), {}, &error) && BuildSyntheticArchive(archive, 2000, 5, &error);
        for (int ident = 10000001; built && ident <= 10000005; ++ident)
            built = archive.setName(ident, QStringLiteral("Person %1").arg(ident - 10000000), &error);
        if (!built) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const std::string folder = dir.path().toStdString();
    const std::string pdf = QDir(dir.path()).filePath(QStringLiteral("januar.pdf")).toStdString();

    std::printf("hlctl: %s, %d runs each, medians\n", hlctl.c_str(), repeats);
    loadAverage("before");
    header();
    const Figures floor = measure({HL_CORE_FLOOR_PATH}, repeats);
    row("QCoreApplication (floor)", floor, floor);
    // hlctl links Qt Gui for its timesheet: the loader maps it, and what it needs, for every
    // command.
    row("QCoreApplication, Qt Gui loaded", measure({HL_CORE_FLOOR_GUI_LOADED_PATH}, repeats), floor);
    row("hlctl --help", measure({hlctl, "--help"}, repeats), floor);
    row("hlctl archive names", measure({hlctl, "archive", "--archive", folder, "names"}, repeats), floor);
    // A name that is the word: a GUI application before its command was parsed.
    row("hlctl archive name 10000001 timesheet",
        measure({hlctl, "archive", "--archive", folder, "name", "10000001", "timesheet"}, repeats), floor);
    row("QGuiApplication, offscreen", measure({HL_GUI_FLOOR_PATH}, repeats), floor);
    row("hlctl archive timesheet (5 persons' PDF)",
        measure({hlctl, "archive", "--archive", folder, "timesheet", "--month", "01.2020", pdf}, repeats), floor);
    loadAverage("after");
    return 0;
}
