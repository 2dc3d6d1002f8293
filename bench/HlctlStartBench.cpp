// hlctl's start-up: whole processes of hlctl's commands that draw nothing (archive timesheet
// into a workbook among them) against the floor of a program that makes a QCoreApplication and
// ends, linked with Qt Core and Qt SQL (every hlctl command needs both); beside it the same
// program with Qt Core alone and with Qt Gui loaded, as hlctl had it; beside them what a GUI
// application costs (a bare QGuiApplication, and archive timesheet into a PDF, drawn in one).
// Each runs --repeats times (default 15), in rounds of one run of each, through
// bench_child_run; printed are the medians of its wall time, its processor time (user +
// system) and its peak memory (maximum resident set), each with its ratio to the floor's.
//
//   bench_hlctl_start [--repeats N] [--hlctl PATH] [--before PATH]
//
// --hlctl measures another build of hlctl; --before adds a row for each of hlctl's rows run
// by that build (an older one), in the same rounds, for a before and after. The archive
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

// One row of the table: what it runs, and the figures of each of its runs.
struct Subject {
    const char* label;
    std::vector<std::string> argv;
    std::vector<double> wall = {}, cpu = {}, peak = {};
    bool failed = false;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One run of `subject` in a process of bench_child_run's; a failed run is said and marks it.
void runOnce(Subject& subject)
{
    QStringList args;
    for (const std::string& a : subject.argv)
        args << QString::fromStdString(a);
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
        std::fprintf(stderr, "%s: failed (exit status %d)\n", subject.label, status);
        subject.failed = true;
        return;
    }
    subject.wall.push_back(w * 1000.0);
    subject.cpu.push_back(c * 1000.0);
    subject.peak.push_back(static_cast<double>(kb));
}

// The medians; -1 figures for a subject that failed.
Figures figures(const Subject& subject)
{
    if (subject.failed || subject.wall.empty())
        return {};
    return {median(subject.wall), median(subject.cpu), static_cast<long>(median(subject.peak))};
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
    std::string before;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--repeats")
            repeats = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--hlctl")
            hlctl = argv[i + 1];
        else if (option == "--before")
            before = argv[i + 1];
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
    const std::string xlsx = QDir(dir.path()).filePath(QStringLiteral("januar.xlsx")).toStdString();
    const std::string summaryXlsx = QDir(dir.path()).filePath(QStringLiteral("summe.xlsx")).toStdString();

    std::vector<Subject> subjects{
        {"QCoreApplication, Qt SQL loaded (floor)", {HL_CORE_SQL_FLOOR_PATH}},
        {"QCoreApplication, Qt Core alone", {HL_CORE_FLOOR_PATH}},
        // What the loader alone costs when a program links Qt Gui, unused.
        {"QCoreApplication, Qt Gui loaded", {HL_CORE_FLOOR_GUI_LOADED_PATH}},
        {"hlctl --help", {hlctl, "--help"}},
        {"hlctl archive names", {hlctl, "archive", "--archive", folder, "names"}},
        {"hlctl archive list", {hlctl, "archive", "--archive", folder, "list"}},
        // Written without drawing, as a workbook.
        {"hlctl archive summary (workbook)",
         {hlctl, "archive", "--archive", folder, "summary", "--format", "xlsx", "--output", summaryXlsx}},
        // A name that is the word: a GUI application when the arguments were scanned for it.
        {"hlctl archive name 10000001 timesheet", {hlctl, "archive", "--archive", folder, "name", "10000001", "timesheet"}},
        // Written, not drawn: a core application too (it was a GUI one, as every timesheet).
        {"hlctl archive timesheet (workbook)",
         {hlctl, "archive", "--archive", folder, "timesheet", "--month", "01.2020", xlsx}},
        {"QGuiApplication, offscreen", {HL_GUI_FLOOR_PATH}},
        {"hlctl archive timesheet (5 persons' PDF)",
         {hlctl, "archive", "--archive", folder, "timesheet", "--month", "01.2020", pdf}},
    };
    if (!before.empty()) {
        // Each of hlctl's rows run by the other build too, under it.
        static std::vector<std::string> labels; // the rows keep pointers to them
        labels.reserve(subjects.size());
        for (std::size_t i = subjects.size(); i-- > 0;) {
            if (subjects[i].argv.front() != hlctl)
                continue;
            Subject twin = subjects[i];
            twin.argv.front() = before;
            labels.push_back(std::string("  before: ") + (subjects[i].label + 6)); // without "hlctl "
            twin.label = labels.back().c_str();
            subjects.insert(subjects.begin() + static_cast<std::ptrdiff_t>(i) + 1, twin);
        }
        std::printf("before: %s\n", before.c_str());
    }
    std::printf("hlctl: %s, %d runs each, medians\n", hlctl.c_str(), repeats);
    loadAverage("before");
    // Round after round of every subject, so that the machine's changing load falls on all
    // of them alike.
    for (int round = 0; round < repeats; ++round)
        for (Subject& subject : subjects)
            runOnce(subject);
    header();
    const Figures floor = figures(subjects.front());
    for (const Subject& subject : subjects)
        row(subject.label, figures(subject), floor);
    loadAverage("after");
    return 0;
}
