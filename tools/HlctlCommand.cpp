#include "tools/HlctlCommand.h"

#include "docview/RawArguments.h"
#include "link/DeleteData.h"
#include "link/PortChoice.h"
#include "link/RunOnPort.h"
#include "link/TerminalTime.h"
#include "link/TransferTexts.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupReport.h"
#include "setup/core/SetupTexts.h"
#include "setup/core/SetupTransactions.h"

#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <csignal>
#include <optional>

#include <unistd.h>

namespace hlctl {

using namespace hl;

namespace {

constexpr int kUsage = 2;

// Set by SIGINT or SIGTERM: the running transaction ends at its next exchange.
std::atomic<bool> g_interrupted{false};
volatile std::sig_atomic_t g_signal = 0;

void onSignal(int signal)
{
    g_signal = signal;
    g_interrupted = true;
}

QString failureText(int code)
{
    if (code == TR_NOT_EMPTY)
        return hlmini::NotEmptyText();
    const QString text = TransferFailureText(code);
    return text.isEmpty() ? QStringLiteral("Unbekannter Fehler") : text;
}

void print(std::FILE* f, const QString& text) { std::fprintf(f, "%s\n", text.toLocal8Bit().constData()); }

// Runs one transaction and turns its reports into output: a progress line on a terminal,
// the clock warning, the warning about a slow line, and the failure text. Returns the
// final code.
int runJob(Transaction transaction, const std::string& device, TransferAreaPtr area, std::FILE* err)
{
    const bool showProgress = ::isatty(::fileno(err)) != 0;
    int final = TR_LINE_ERROR;
    TransactionContext job(LinkProfile::Setup());
    job.device = device;
    job.data = std::move(area);
    job.abort = &g_interrupted;
    job.post = [&](int code, int value) {
        if (code == TR_PROGRESS) {
            if (showProgress) {
                const int width = 40 * value / 100;
                std::fprintf(err, "\r[%-40s] %3d %%", std::string(static_cast<std::size_t>(width), '#').c_str(), value);
                std::fflush(err);
            }
            return;
        }
        if (showProgress)
            std::fprintf(err, "\r%60s\r", "");
        if (code == TR_CLOCK_DEVIATES)
            print(err, hlmini::ClockDeviatesText());
        else
            final = code;
    };
    job.slowEcho = [&](std::chrono::steady_clock::duration echo) {
        if (showProgress)
            std::fprintf(err, "\r%60s\r", "");
        print(err, QStringLiteral("hlctl: ") + SlowEchoText(echo));
        print(err, QStringLiteral("hlctl: ") + SlowEchoHowTo());
    };
    transaction(job);
    if (g_interrupted)
        return TR_LINE_ERROR; // no message: the process ends by its signal
    if (final != TR_DONE && final != TR_CLOCK_SET)
        print(err, failureText(final));
    return final;
}

int exitStatus(int final) { return (final == TR_DONE || final == TR_CLOCK_SET) ? 0 : final; }

// The wake-up alone, for "info": the firmware version goes into the area's two bytes.
void Info(TransactionContext& job)
{
    RunOnPort(job, [&](TerminalLink& link) -> int {
        return WakeTerminal(link, &(*job.data)[0], &(*job.data)[1]);
    });
}

// False for text that is no time of the form; a well-formed day that the calendar does not
// have is refused with *noSuchDay set to the text for the user.
bool parseDateTime(const QString& text, std::time_t* t, QString* noSuchDay)
{
    static const QRegularExpression re(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})\s+(\d{1,2}):(\d{2}):(\d{2})\s*$)");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const int d = m.captured(1).toInt(), mo = m.captured(2).toInt(), y = m.captured(3).toInt();
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return false;
    if (!DateExists(y, mo, d)) {
        *noSuchDay = hlmini::NoSuchDateText(d, mo, y);
        return false;
    }
    *t = LocalTime(y, mo, d, h, mi, s);
    return true;
}

} // namespace

QString HlctlCommand::Usage()
{
    return QStringLiteral(
        "Aufruf: hlctl [--device PFAD | --port N] BEFEHL [ARGUMENTE]\n"
        "\n"
        "Führt Übertragungen mit dem Horalux Dere ohne Fenster aus.\n"
        "\n"
        "Optionen:\n"
        "  --device PFAD   serielles Gerät, z.B. /dev/ttyUSB0 oder die Pty von hlsim\n"
        "  --port N        Schnittstelle N (1..4) aus den Einstellungen von HLmini\n"
        "                  (ohne beide Optionen: die in HLmini eingestellte Schnittstelle)\n"
        "  --help          diese Hilfe\n"
        "\n"
        "Befehle:\n"
        "  info                  Terminal wecken und seine Firmware-Version ausgeben\n"
        "  read-setup DATEI      SetUp lesen und als .hlm-Datei speichern\n"
        "  write-setup DATEI     .hlm-Datei öffnen und als SetUp schreiben\n"
        "  read-clock            Uhr des Terminals lesen\n"
        "  set-clock [TT.MM.JJJJ hh:mm:ss]\n"
        "                        Uhr des Terminals stellen (ohne Angabe: jetzt)\n"
        "  delete-data           aufgezeichnete Daten im Terminal löschen\n"
        "  report DATEI          SetUp-Bericht einer .hlm-Datei ausgeben (ohne Terminal)\n"
        "\n"
        "Ende-Status: 0 Erfolg, 6 Schnittstellenfehler, 8 Schnittstelle kann nicht\n"
        "geöffnet werden, 9 Fehler Checksumme, 12 Terminal enthält noch Daten,\n"
        "2 falscher Aufruf oder Datei nicht lesbar/schreibbar.\n");
}

int HlctlCommand::Main(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);

    QStringList args;
    QString error;
    int status;
    if (!docview::RawArguments::Decode(argc, argv, &args, &error)) {
        print(err, QStringLiteral("hlctl: ") + error);
        status = kUsage;
    } else {
        status = Run(args, out, err);
    }
    if (g_signal != 0) {
        std::fflush(nullptr);
        std::signal(g_signal, SIG_DFL);
        std::raise(g_signal);
    }
    return status;
}

int HlctlCommand::Run(const QStringList& argsIn, std::FILE* out, std::FILE* err)
{
    QStringList args = argsIn;
    std::optional<QString> device;
    int port = -1;
    auto usageError = [&](const QString& why) {
        print(err, QStringLiteral("hlctl: ") + why);
        print(err, QStringLiteral("Hilfe: hlctl --help"));
        return kUsage;
    };
    while (!args.isEmpty() && args.first().startsWith("--")) {
        const QString option = args.takeFirst();
        if (option == "--help") {
            std::fprintf(out, "%s", Usage().toLocal8Bit().constData());
            return 0;
        }
        if (option == "--device" || option == "--port") {
            if (args.isEmpty())
                return usageError(option + QStringLiteral(" braucht einen Wert"));
            const QString value = args.takeFirst();
            if (option == "--device") {
                // An empty name would fall back to the configured port: not what was asked.
                if (value.isEmpty())
                    return usageError(QStringLiteral("--device braucht einen Gerätenamen"));
                device = value;
            } else {
                bool ok = false;
                port = value.toInt(&ok);
                if (!ok || port < 1 || port > 4)
                    return usageError(QStringLiteral("--port erwartet 1..4"));
            }
            continue;
        }
        return usageError(QStringLiteral("unbekannte Option ") + option);
    }
    if (device && port != -1)
        return usageError(QStringLiteral("--device und --port schließen sich aus"));
    if (args.isEmpty())
        return usageError(QStringLiteral("kein Befehl angegeben"));

    const QString command = args.takeFirst();
    auto resolveDevice = [&]() -> std::string {
        PortChoice choice(PortChoice::SetupGroup());
        if (port != -1)
            choice.selectPort(port - 1);
        if (device)
            choice.overrideDevice(QFile::encodeName(*device).toStdString());
        return choice.device();
    };
    auto expectArgs = [&](int min, int max) { return args.size() >= min && args.size() <= max; };

    if (command == "info") {
        if (!expectArgs(0, 0))
            return usageError(QStringLiteral("info erwartet keine Argumente"));
        auto version = std::make_shared<TransferArea>(2, 0);
        const int final = runJob(Info, resolveDevice(), version, err);
        if (final == TR_DONE)
            std::fprintf(out, "Version %d.%d\n", (*version)[0], (*version)[1]);
        return exitStatus(final);
    }
    if (command == "read-setup") {
        if (!expectArgs(1, 1))
            return usageError(QStringLiteral("read-setup erwartet eine Datei"));
        auto area = std::make_shared<TransferArea>(hlmini::SetupImage::kSize, 0);
        const int final = runJob(hlmini::ReadSetup, resolveDevice(), area, err);
        if (final != TR_DONE || g_interrupted)
            return exitStatus(final);
        hlmini::CHLminiDoc doc;
        hlmini::SetupImage read;
        std::copy(area->begin(), area->end(), read.data());
        doc.takeReadImage(read);
        QString error;
        if (!doc.saveFile(args.first(), &error)) {
            print(err, error);
            return kUsage;
        }
        return 0;
    }
    if (command == "write-setup") {
        if (!expectArgs(1, 1))
            return usageError(QStringLiteral("write-setup erwartet eine Datei"));
        hlmini::CHLminiDoc doc;
        QString error;
        if (!doc.loadFile(args.first(), &error)) {
            print(err, args.first() + QStringLiteral(": ") + error);
            return kUsage;
        }
        auto area = std::make_shared<TransferArea>(doc.image().data(), doc.image().data() + hlmini::SetupImage::kSize);
        return exitStatus(runJob(hlmini::WriteSetup, resolveDevice(), area, err));
    }
    if (command == "read-clock") {
        if (!expectArgs(0, 0))
            return usageError(QStringLiteral("read-clock erwartet keine Argumente"));
        auto area = std::make_shared<TransferArea>(4, 0);
        const int final = runJob(hlmini::ReadClock, resolveDevice(), area, err);
        if (final == TR_DONE) {
            print(out, hlmini::ClockReadText(TerminalTimeToTime(TerminalTimeFromBytes(area->data()))));
        }
        return exitStatus(final);
    }
    if (command == "set-clock") {
        if (!expectArgs(0, 2))
            return usageError(QStringLiteral("set-clock erwartet keine Zeit oder \"TT.MM.JJJJ hh:mm:ss\""));
        std::time_t t = std::time(nullptr);
        if (!args.isEmpty()) {
            QString noSuchDay;
            if (!parseDateTime(args.join(' '), &t, &noSuchDay)) {
                if (noSuchDay.isEmpty())
                    return usageError(QStringLiteral("ungültige Zeit \"%1\", erwartet TT.MM.JJJJ hh:mm:ss").arg(args.join(' ')));
                print(err, QStringLiteral("hlctl: ") + noSuchDay + QStringLiteral(" Nichts gesendet."));
                return kUsage;
            }
        }
        if (!TerminalTimeCanHold(t)) {
            print(err, QStringLiteral("hlctl: Die Uhr des Terminals kann nur Zeiten vom 02.01.1970 00:00:00 "
                                      "bis 19.09.2059 23:59:59 halten; nichts gesendet."));
            return kUsage;
        }
        const auto bytes = TerminalTimeBytes(TimeToTerminalTime(t));
        auto area = std::make_shared<TransferArea>(bytes.begin(), bytes.end());
        const int final = runJob(hlmini::SetClock, resolveDevice(), area, err);
        if (final == TR_CLOCK_SET)
            print(out, hlmini::ClockSetText());
        return exitStatus(final);
    }
    if (command == "delete-data") {
        if (!expectArgs(0, 0))
            return usageError(QStringLiteral("delete-data erwartet keine Argumente"));
        return exitStatus(runJob(DeleteData, resolveDevice(), nullptr, err));
    }
    if (command == "report") {
        if (!expectArgs(1, 1))
            return usageError(QStringLiteral("report erwartet eine Datei"));
        hlmini::CHLminiDoc doc;
        QString error;
        if (!doc.loadFile(args.first(), &error)) {
            print(err, args.first() + QStringLiteral(": ") + error);
            return kUsage;
        }
        for (const QString& line : hlmini::SetupReportLines(doc.image()))
            print(out, line);
        return 0;
    }
    return usageError(QStringLiteral("unbekannter Befehl ") + command);
}

} // namespace hlctl
