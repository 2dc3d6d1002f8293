/*
 * Measures the CPU that hlmini and hlminid use while idle. Each program is started headless on a
 * document written into a temporary folder, with its settings folder pointed there too, and left
 * two seconds to settle. Its threads' scheduler time is then summed from /proc before and after
 * the span. hlmini gets a setup document built from the simulator's default memory; hlminid gets a
 * data image of seven days recorded by the simulator. The process is killed afterwards, and one
 * that ended early prints no figure.
 */
#include "IdlePrograms.h"

#include "records/DataImage.h"
#include "sim/MemoryImage.h"
#include "sim/Recording.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

// CPU time of every thread of process `pid` so far, in seconds (scheduler's nanoseconds).
double processCpuSeconds(qint64 pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            total += QString::fromLatin1(f.readAll()).section(' ', 0, 0).toDouble() / 1e9;
    }
    return total;
}

// A program running headless with `document` open: its CPU over `span` once it has settled.
void idleProgram(const char* name, const char* program, const QByteArray& document, const QString& suffix,
                 std::chrono::seconds span)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("idle.") + suffix);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(document) != document.size()) {
            std::printf("idle %s: cannot write %s\n", name, qPrintable(path));
            return;
        }
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path()); // the user's settings stay untouched
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(program), {path});
    if (!process.waitForStarted(5000)) {
        std::printf("idle %s: cannot start %s\n", name, program);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up, first paint
    const double before = processCpuSeconds(process.processId());
    std::this_thread::sleep_for(span);
    const double used = processCpuSeconds(process.processId()) - before;
    // The state is read before kill(), since kill() ends the process either way; a program that
    // ended during the span would give the figure of only part of it.
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(5000);
    if (!running) {
        std::printf("idle %s: ended early\n", name);
        return;
    }
    // The share of one core, for example 5 ms over 10 s: 0.005 × 100 / 10 = 0.05 %.
    std::printf("idle %s with a document open: %.3f ms CPU over %lld s (%.4f %%)\n", name, used * 1000.0,
                static_cast<long long>(span.count()), used * 100.0 / static_cast<double>(span.count()));
}

} // namespace

void IdlePrograms(std::chrono::seconds span)
{
    const hlsim::Memory memory = hlsim::DefaultMemory();
    // The first 512 bytes of the default memory, padded with zeros to 562 bytes, the size of the
    // setup area that the link benchmark reads and writes.
    QByteArray setup(reinterpret_cast<const char*>(memory.data()), 512);
    setup.append(QByteArray(562 - 512, '\0'));
    idleProgram("hlmini", HL_HLMINI_PATH, setup, QStringLiteral("hlm"), span);

    hlsim::Memory recorded = hlsim::DefaultMemory();
    hlsim::RecordingOptions options;
    options.days = 7;
    options.now = std::time(nullptr);
    hlsim::RecordDays(recorded, options);
    records::DataImage image;
    std::copy(recorded.begin(), recorded.end(), image.data());
    image.DecodeEvents();
    idleProgram("hlminid", HL_HLMINID_PATH,
                QByteArray(reinterpret_cast<const char*>(image.data()), records::DataImage::kSize),
                QStringLiteral("hld"), span);
}
