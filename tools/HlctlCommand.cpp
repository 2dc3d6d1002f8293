#include "tools/HlctlCommand.h"

#include "docview/RawArguments.h"
#include "link/ClockText.h"
#include "link/DeleteData.h"
#include "link/DeviceAddress.h"
#include "link/PortChoice.h"
#include "link/RunOnPort.h"
#include "link/SerialPorts.h"
#include "link/TerminalTime.h"
#include "link/TransferTexts.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupReport.h"
#include "setup/core/SetupTexts.h"
#include "setup/core/SetupTransactions.h"
#include "readout/core/DeleteUnchangedData.h"
#include "readout/core/RecordState.h"
#include "tools/ArchiveCommands.h"
#include "tools/CollectCommand.h"
#include "tools/EndAtOnceOnSignal.h"
#include "tools/Output.h"
#include "tools/ReadoutCommands.h"
#include "tools/SummaryCommand.h"
#include "tools/WorktimeCommands.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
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
    EndAtOnceOnSignal::OnSignal(signal);
}

QString failureText(Transaction transaction, int code)
{
    if (code == TR_NOT_EMPTY && transaction == hlminid::DeleteUnchangedData)
        return QStringLiteral("Das Terminal hat seit dem Lesen aufgezeichnet; seine Daten werden nicht gelöscht. "
                              "Die nächste Sammlung holt sie.");
    if (code == TR_NOT_EMPTY)
        return hlmini::NotEmptyText();
    const QString text = TransferFailureText(code);
    return text.isEmpty() ? QStringLiteral("Unbekannter Fehler") : text;
}

void print(std::FILE* f, const QString& text) { std::fprintf(f, "%s\n", text.toLocal8Bit().constData()); }

// Runs one transaction with the link profile of the program it stands for and turns its
// reports into output: a progress line on a terminal, the clock warning, the warning about a
// slow line, and the failure text. Returns the final code.
int runJob(Transaction transaction, const LinkProfile& profile, const std::string& device, TransferAreaPtr area,
           std::FILE* err)
{
    const bool showProgress = ::isatty(::fileno(err)) != 0;
    int final = TR_LINE_ERROR;
    TransactionContext job(profile);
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
        const std::optional<DeviceAddress> address = DeviceAddress::Parse(device);
        const bool network = address && address->network();
        print(err, QStringLiteral("hlctl: ") + SlowEchoText(echo, network));
        print(err, QStringLiteral("hlctl: ") + SlowEchoHowTo(network));
    };
    job.slowAnswer = [&](std::chrono::steady_clock::duration delay) {
        if (showProgress)
            std::fprintf(err, "\r%60s\r", "");
        print(err, QStringLiteral("hlctl: ") + SlowAnswerText(delay));
        print(err, QStringLiteral("hlctl: ") + SlowAnswerHowTo());
    };
    transaction(job);
    if (g_interrupted)
        return TR_LINE_ERROR; // no message: the process ends by its signal
    if (final != TR_DONE && final != TR_CLOCK_SET)
        print(err, failureText(transaction, final));
    if (final != TR_DONE && final != TR_CLOCK_SET && job.setupIncomplete)
        print(err, IncompleteSetupText());
    const QString deviceName = QFile::decodeName(QByteArray::fromStdString(device));
    if (final == TR_PORT_ERROR && job.openError != OpenError::None)
        print(err, QStringLiteral("hlctl: %1: %2").arg(deviceName, OpenErrorText(job.openError, device, job.openDetail)));
    if (final == TR_LINE_ERROR && job.lineError != 0)
        print(err, QStringLiteral("hlctl: %1: %2").arg(deviceName, SystemErrorText(job.lineError)));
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

// The program a command stands for: its link profile and the settings group of its port.
struct Program {
    LinkProfile profile;
    QString group;
};
const Program kSetup{LinkProfile::Setup(), PortChoice::SetupGroup()};
const Program kReadout{LinkProfile::Readout(), PortChoice::ReadoutGroup()};

// One command's run: its arguments, its flags, its output, and its transactions on the port
// of the program it stands for.
struct Invocation {
    QStringList args;
    QStringList flags; // the command's own flags that were given, without dashes
    QMap<QString, QString> values; // the values of the command's options that take one
    QMap<QString, QStringList> lists; // all values of an option given more than once
    std::FILE* out;
    std::FILE* err;
    const Program* program;
    std::optional<QString> device; // --device
    int port;                      // --port, 1..4; -1 when not given

    bool flag(const QString& name) const { return flags.contains(name); }
    QString value(const QString& name, const QString& otherwise = QString()) const { return values.value(name, otherwise); }
    // Runs `transaction` with the program's profile on the device named by --device, or
    // else on the port chosen in the program's settings (--port: number N of its devices).
    // Returns its final code.
    int run(Transaction transaction, TransferAreaPtr area) const
    {
        if (device)
            return runJob(transaction, program->profile, QFile::encodeName(*device).toStdString(), std::move(area), err);
        PortChoice choice(program->group);
        if (port != -1)
            choice.selectPort(port - 1);
        return runJob(transaction, program->profile, choice.device(), std::move(area), err);
    }
};

// A flag of one command; one that names a program makes the command stand for it. One with
// a value name takes a value ("--archive ORDNER").
struct Flag {
    QString name;
    QString help;
    const Program* program = nullptr;
    QString valueName = QString(); // the value it takes, as the usage shows it; empty for a switch
};

// One command of hlctl.
struct Command {
    QString name;
    QString arguments;       // as the usage shows them, after the name
    QString summary;         // the usage's lines for it (continued lines start with blanks)
    const Program* program;  // null: no terminal needed
    int minArgs, maxArgs;    // how many arguments it takes besides its flags
    QString argumentsError;  // why other counts are refused
    std::vector<Flag> flags;
    std::function<int(Invocation&)> run;
};

int readSetup(Invocation& in)
{
    auto area = std::make_shared<TransferArea>(hlmini::SetupImage::kSize, 0);
    const int final = in.run(hlmini::ReadSetup, area);
    if (final != TR_DONE || g_interrupted)
        return exitStatus(final);
    hlmini::CHLminiDoc doc;
    hlmini::SetupImage read;
    std::copy(area->begin(), area->end(), read.data());
    doc.takeReadImage(read);
    QString error;
    if (!doc.saveFile(in.args.first(), &error)) {
        print(in.err, error);
        return kUsage;
    }
    return 0;
}

// Loads a ".hlm" file for a command; false after saying why.
bool loadSetup(hlmini::CHLminiDoc& doc, const Invocation& in)
{
    QString error;
    if (doc.loadFile(in.args.first(), &error))
        return true;
    print(in.err, in.args.first() + QStringLiteral(": ") + error);
    return false;
}

int setClock(Invocation& in)
{
    std::time_t t = std::time(nullptr);
    if (!in.args.isEmpty()) {
        const ClockReading read = ReadClockText(in.args.join(' ').toStdString());
        if (read.outcome == ClockReading::Malformed) {
            print(in.err, QStringLiteral("hlctl: ungültige Zeit \"%1\", erwartet TT.MM.JJJJ hh:mm:ss").arg(in.args.join(' ')));
            print(in.err, QStringLiteral("Hilfe: hlctl --help"));
            return kUsage;
        }
        if (read.outcome == ClockReading::NoSuchDay) {
            print(in.err, QStringLiteral("hlctl: ") + hlmini::NoSuchDateText(read.day, read.month, read.year) +
                              QStringLiteral(" Nichts gesendet."));
            return kUsage;
        }
        t = read.time;
    }
    if (!TerminalTimeCanHold(t)) {
        print(in.err, QStringLiteral("hlctl: Die Uhr des Terminals kann nur Zeiten vom %1 bis %2 halten; nichts gesendet.")
                          .arg(QString::fromLatin1(kClockFirstText.data(), kClockFirstText.size()),
                               QString::fromLatin1(kClockLastText.data(), kClockLastText.size())));
        return kUsage;
    }
    const auto bytes = TerminalTimeBytes(TimeToTerminalTime(t));
    auto area = std::make_shared<TransferArea>(bytes.begin(), bytes.end());
    const int final = in.run(hlmini::SetClock, area);
    if (final == TR_CLOCK_SET)
        print(in.out, hlmini::ClockSetText());
    return exitStatus(final);
}

// "delete-data": records that only the terminal holds are never deleted by mistake. Without
// --force the terminal's state is read first, and a terminal that holds records is left as
// it is (exit 2), pointing to the collection that stores them before it deletes.
int deleteData(Invocation& in)
{
    if (!in.flag(QStringLiteral("force"))) {
        auto state = std::make_shared<TransferArea>(hlminid::DataImage::kMemorySize, 0);
        const int final = in.run(hlminid::ReadRecordState, state);
        if (final != TR_DONE || g_interrupted)
            return exitStatus(final);
        if (hlminid::TerminalHoldsRecords(state->data())) {
            print(in.err, QStringLiteral("hlctl: Das Terminal enthält aufgezeichnete Daten; nichts gelöscht."));
            print(in.err, QStringLiteral("Erst sichern, dann löschen: hlctl collect --delete"));
            print(in.err, QStringLiteral("Trotzdem löschen: hlctl delete-data --force"));
            return kUsage;
        }
    }
    return exitStatus(in.run(DeleteData, nullptr));
}

int runArchive(Invocation& in)
{
    auto refuse = [&](const QString& why) {
        print(in.err, QStringLiteral("hlctl: ") + why);
        print(in.err, QStringLiteral("Hilfe: hlctl archive --help"));
        return kUsage;
    };
    ArchiveQuery query{in.value("archive"), in.value("database"), {}};
    if (query.folder.isEmpty() && query.database.isEmpty())
        return refuse(QStringLiteral("archive braucht --archive ORDNER oder --database URL"));
    for (const auto& [name, date] : {std::pair{QStringLiteral("from"), &query.filter.from},
                                     std::pair{QStringLiteral("to"), &query.filter.to}}) {
        if (!in.values.contains(name))
            continue;
        *date = ArchiveCommands::ParseDate(in.value(name));
        if (!date->isValid())
            return refuse(QStringLiteral("--%1 erwartet TT.MM.JJJJ, nicht \"%2\"").arg(name, in.value(name)));
    }
    for (const QString& ident : in.lists.value("ident")) {
        bool ok = false;
        query.filter.idents.push_back(ident.toInt(&ok));
        if (!ok)
            return refuse(QStringLiteral("--ident erwartet eine Ident-Nummer"));
    }
    // An archive folder that does not exist is not made here: a query creates nothing.
    if (query.database.isEmpty() && !QFileInfo::exists(QDir(query.folder).filePath(archive::Archive::FileName())))
        return refuse(QStringLiteral("In %1 gibt es kein Archiv (%2)")
                          .arg(QDir::toNativeSeparators(query.folder), archive::Archive::FileName()));
    const QString what = in.args.first();
    // A query may wait long on a database server, or stream millions of rows: a signal ends
    // it at once; it writes nothing but its output. An export into a file ends when done, as
    // a cut one would leave part of its lines there.
    std::optional<EndAtOnceOnSignal> endAtOnce;
    if (what != QLatin1String("export") || in.args.value(1) == QLatin1String("-"))
        endAtOnce.emplace();
    if (WorktimeCommands::Handles(what, in.flags))
        return WorktimeCommands::Run({query, in.args, in.values, in.flags}, in.out, in.err);
    if (what == QLatin1String("export") && in.args.size() == 2)
        return ArchiveCommands::Export(query, in.args[1], in.flag("append"), in.out, in.err);
    if (in.args.size() == 1 && what == QLatin1String("list"))
        return ArchiveCommands::List(query, in.out, in.err);
    if (in.args.size() == 1 && what == QLatin1String("totals"))
        return ArchiveCommands::Totals(query, in.out, in.err);
    if (in.args.size() == 3 && what == QLatin1String("name"))
        return ArchiveCommands::SetName(query, in.args[1], in.args[2], in.err);
    if (in.args.size() == 1 && what == QLatin1String("names"))
        return ArchiveCommands::Names(query, in.out, in.err);
    if (in.args.size() == 1 && what == QLatin1String("summary")) {
        const auto period = hlminid::PeriodFromWord(in.value("by", "day"));
        if (!period)
            return refuse(QStringLiteral("--by erwartet day, week oder month"));
        const QMap<QString, SummaryCommand::Format> formats{{"text", SummaryCommand::Format::Text},
                                                            {"tsv", SummaryCommand::Format::Tsv},
                                                            {"csv", SummaryCommand::Format::Csv}};
        const QString format = in.value("format", "text");
        if (!formats.contains(format))
            return refuse(QStringLiteral("--format erwartet text, tsv oder csv"));
        return ArchiveCommands::Summary(query, *period, formats.value(format), in.out, in.err);
    }
    return refuse(QStringLiteral("archive erwartet list, totals, summary, export ZIEL, name IDENT NAME oder names"));
}

int runSummary(Invocation& in)
{
    const auto period = hlminid::PeriodFromWord(in.value("by", "day"));
    if (!period) {
        print(in.err, QStringLiteral("hlctl: --by erwartet day, week oder month"));
        return kUsage;
    }
    const QString format = in.value("format", "text");
    if (format != QLatin1String("text") && format != QLatin1String("tsv")) {
        print(in.err, QStringLiteral("hlctl: --format erwartet text oder tsv"));
        return kUsage;
    }
    return SummaryCommand::Run(in.args.first(), *period,
                               format == QLatin1String("tsv") ? SummaryCommand::Format::Tsv
                                                              : SummaryCommand::Format::Text,
                               in.out, in.err);
}

// Every command, in the order of the usage.
const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands{
        {"ports", "", "die seriellen Schnittstellen dieses PCs auflisten (Gerät,\nTabulator, Adapter; "
                      "stabile Namen unter /dev/serial/by-id\nzuerst)",
         nullptr, 0, 0, "ports erwartet keine Argumente", {},
         [](Invocation& in) {
             const std::vector<SerialPortInfo> ports = ListSerialPorts();
             if (ports.empty())
                 print(in.err, QStringLiteral("hlctl: keine seriellen Schnittstellen gefunden"));
             for (const SerialPortInfo& port : ports)
                 print(in.out, QString::fromStdString(port.path) + QLatin1Char('\t') + SerialPortLabel(port));
             return 0;
         }},
        {"info", "", "Terminal wecken und seine Firmware-Version ausgeben", &kSetup, 0, 0,
         "info erwartet keine Argumente", {},
         [](Invocation& in) {
             auto version = std::make_shared<TransferArea>(2, 0);
             const int final = in.run(Info, version);
             if (final == TR_DONE)
                 std::fprintf(in.out, "Version %d.%d\n", (*version)[0], (*version)[1]);
             return exitStatus(final);
         }},
        {"read-setup", "DATEI", "SetUp lesen und als .hlm-Datei speichern", &kSetup, 1, 1,
         "read-setup erwartet eine Datei", {}, readSetup},
        {"write-setup", "DATEI", ".hlm-Datei öffnen und als SetUp schreiben", &kSetup, 1, 1,
         "write-setup erwartet eine Datei", {},
         [](Invocation& in) {
             hlmini::CHLminiDoc doc;
             if (!loadSetup(doc, in))
                 return kUsage;
             auto area = std::make_shared<TransferArea>(doc.image().data(),
                                                        doc.image().data() + hlmini::SetupImage::kSize);
             return exitStatus(in.run(hlmini::WriteSetup, area));
         }},
        {"read-clock", "", "Uhr des Terminals lesen", &kSetup, 0, 0, "read-clock erwartet keine Argumente", {},
         [](Invocation& in) {
             auto area = std::make_shared<TransferArea>(4, 0);
             const int final = in.run(hlmini::ReadClock, area);
             if (final == TR_DONE)
                 print(in.out, hlmini::ClockReadText(TerminalTimeToTime(TerminalTimeFromBytes(area->data()))));
             return exitStatus(final);
         }},
        {"set-clock", "[TT.MM.JJJJ hh:mm:ss]", "Uhr des Terminals stellen (ohne Angabe: jetzt)", &kSetup, 0, 2,
         "set-clock erwartet keine Zeit oder \"TT.MM.JJJJ hh:mm:ss\"", {}, setClock},
        {"delete-data", "[--readout] [--force]",
         "aufgezeichnete Daten im Terminal löschen; nur ein leeres Terminal,\nsonst mit --force", &kSetup, 0, 0,
         "delete-data erwartet keine Argumente außer --readout und --force",
         {{"readout", "wie HLminiD: mit dessen Schnittstelle und Leitungsprofil", &kReadout},
          {"force", "auch aufgezeichnete Daten löschen, die nirgends gesichert sind"}},
         deleteData},
        {"report", "DATEI", "SetUp-Bericht einer .hlm-Datei ausgeben (ohne Terminal)", nullptr, 1, 1,
         "report erwartet eine Datei", {},
         [](Invocation& in) {
             hlmini::CHLminiDoc doc;
             if (!loadSetup(doc, in))
                 return kUsage;
             for (const QString& line : hlmini::SetupReportLines(doc.image()))
                 print(in.out, Escaped(line));
             return 0;
         }},
        {"read-data", "DATEI [--correct-date]",
         "alle Daten lesen und als .hld-Datei speichern, wie HLminiD\nnach \"Daten lesen\"", &kReadout, 1, 1,
         "read-data erwartet eine Datei",
         {{"correct-date", "bei gestörtem Datum im Horalux die Tage vom heutigen\nTag an rückwärts datieren"}},
         [](Invocation& in) {
             const JobRunner run = [&](Transaction transaction, TransferAreaPtr area) {
                 return in.run(transaction, std::move(area));
             };
             return ReadoutCommands::ReadData(run, in.args.first(), in.flag("correct-date"), in.err);
         }},
        {"list", "DATEI", "Ereignisliste oder Zeitkonten einer .hld-Datei ausgeben", nullptr, 1, 1,
         "list erwartet eine .hld-Datei", {},
         [](Invocation& in) { return ReadoutCommands::List(in.args.first(), in.out, in.err); }},
        {"export", "DATEI ZIEL [--append]",
         "ASCII-Export einer .hld-Datei in ZIEL (- : Standardausgabe);\nan eine Datei mit Daten wird nur mit --append angehängt",
         nullptr, 2, 2, "export erwartet eine .hld-Datei und eine Zieldatei (- für die Standardausgabe)",
         {{"append", "an eine Datei, die schon Daten enthält, anhängen"}},
         [](Invocation& in) {
             return ReadoutCommands::Export(in.args[0], in.args[1], in.flag("append"), in.out, in.err);
         }},
        {"collect", "--archive ORDNER [--database URL] [--export DATEI] [--delete]",
         "alle Daten lesen, als ORDNER/IDENT/DATUM_ZEIT.hld sichern, ins\nArchiv übernehmen (jede Zeile einmal), "
         "neue Zeilen exportieren,\nmit --delete danach im Terminal löschen",
         &kReadout, 0, 0, "collect erwartet keine Argumente außer seinen Optionen",
         {{"archive", "Archivordner (.hld-Dateien, archive.sqlite)", nullptr, "ORDNER"},
          {"database", "PostgreSQL statt SQLite:\npostgresql://BENUTZER:PASSWORT@HOST:PORT/NAME\n"
                       "(?connect_timeout=SEKUNDEN: Wartezeit auf den Server,\nVorgabe 10)", nullptr, "URL"},
          {"export", "neue Zeilen an diesen ASCII-Export anhängen\n(Kopfzeile nur in eine neue Datei)", nullptr, "DATEI"},
          {"delete", "danach im Terminal löschen, wenn alles gesichert ist und\ndas Terminal seit dem Lesen nichts "
                     "aufgezeichnet hat"},
          {"correct-date", "wie bei read-data"}},
         [](Invocation& in) {
             if (in.value("archive").isEmpty()) {
                 print(in.err, QStringLiteral("hlctl: collect braucht --archive ORDNER"));
                 print(in.err, QStringLiteral("Hilfe: hlctl collect --help"));
                 return kUsage;
             }
             const JobRunner run = [&](Transaction transaction, TransferAreaPtr area) {
                 return in.run(transaction, std::move(area));
             };
             return CollectCommand::Run(run,
                                        {in.value("archive"), in.value("database"), in.value("export"),
                                         in.flag("delete"), in.flag("correct-date")},
                                        in.out, in.err);
         }},
        {"archive", "--archive ORDNER [--database URL] list|totals|summary|export ZIEL\n        "
                    "[--from DATUM] [--to DATUM] [--ident N]... [--append]\n        "
                    "[--by day|week|month] [--format text|tsv|csv]\n        "
                    "| name IDENT NAME | names\n        "
                    "| plan IDENT --from DATUM \"Mo-Do=8:00 Fr=6:00\" [--remove] | plans\n        "
                    "| holiday land KÜRZEL | holiday add DATUM NAME | holiday remove DATUM\n        "
                    "| holidays | absence IDENT DATUM[..DATUM] Urlaub|Krank [--remove]\n        "
                    "| absences | balance IDENT [--from DATUM [--] [-]H:MM] | office [NAME]\n        "
                    "| summary --soll | check | timesheet --month MM.JJJJ DATEI.pdf",
         "das Archiv abfragen, tabulatorgetrennt: list alle Zeilen wie der\nASCII-Export, totals Zeit je Tag und "
         "Taste, summary Arbeitszeit\nje Person wie bei summary, export die Zeilen von list nach ZIEL\n(- : Standardausgabe); name gibt einer\nIdent-Nummer "
         "einen Namen (\"\": keinen), names listet sie;\nSollzeit: plan setzt den Wochenplan einer Person ab --from, "
         "holiday\ndas Bundesland und Betriebsfeiertage, absence Urlaub und Krank,\nbalance den Anfangssaldo, office "
         "den Namen des Büros (ein negativer Saldo nach --:\nbalance 7 --from 01.01.2026 -- -4:15); summary\n--soll zeigt Ist, Soll, Differenz und Saldo, check die Tage, die\n"
         "geprüft werden müssen (Ende-Status 1, wenn es welche gibt),\ntimesheet schreibt die Stundenzettel eines "
         "Monats als PDF",
         nullptr, 1, 4, "archive erwartet list, totals, summary, export ZIEL, name IDENT NAME, names oder einen Befehl der "
                        "Sollzeit (hlctl archive --help)",
         {{"archive", "Archivordner", nullptr, "ORDNER"},
          {"database", "PostgreSQL statt SQLite (wie bei collect)", nullptr, "URL"},
          {"from", "ab diesem Tag (TT.MM.JJJJ oder JJJJ-MM-TT); plan,\nbalance: der Tag, ab dem es gilt", nullptr, "DATUM"},
          {"to", "bis zu diesem Tag einschließlich", nullptr, "DATUM"},
          {"ident", "nur dieses Terminal (mehrmals: diese Terminals)", nullptr, "N"},
          {"append", "export: an eine Datei, die schon Daten enthält, anhängen"},
          {"by", "summary: day (Tag, Vorgabe), week, month", nullptr, "ZEITRAUM"},
          {"format", "summary: text (Vorgabe), tsv, csv (UTF-8 mit BOM,\nSemikolons, Stunden mit Dezimalkomma)", nullptr,
           "FORMAT"},
          {"soll", WorktimeCommands::Options()[0].help},
          {"month", WorktimeCommands::Options()[1].help, nullptr, WorktimeCommands::Options()[1].valueName},
          {"remove", WorktimeCommands::Options()[2].help}},
         runArchive},
        {"summary", "DATEI [--by day|week|month] [--format text|tsv]",
         "Arbeitszeit einer .hld-Datei je F-Taste und Tag, Woche oder Monat", nullptr, 1, 1,
         "summary erwartet eine .hld-Datei",
         {{"by", "Zeitraum: day (Tag, Vorgabe), week (Kalenderwoche),\nmonth (Monat)", nullptr, "ZEITRAUM"},
          {"format", "text (Tabelle, Vorgabe) oder tsv (Tabulatoren, für\neine Tabellenkalkulation)", nullptr,
           "FORMAT"}},
         runSummary},
    };
    return commands;
}

const Command* findCommand(const QString& name)
{
    for (const Command& command : Commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// An entry of a usage: `head`, then `text` from `column` on, each of its lines indented.
QString usageEntry(const QString& head, const QString& text, int column)
{
    const QString indent(column, QLatin1Char(' '));
    const QString body = QString(text).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent) + QLatin1Char('\n');
    if (head.size() < column - 1)
        return head.leftJustified(column) + body;
    return head + QLatin1Char('\n') + indent + body;
}

// A command's entry in the usage: its name and arguments, its summary from column 25.
QString commandLines(const Command& command)
{
    return usageEntry(QStringLiteral("  ") + command.name +
                          (command.arguments.isEmpty() ? QString() : QLatin1Char(' ') + command.arguments),
                      command.summary, 24);
}

// Why an option could not be taken, in hlctl's words.
QString optionError(const QCommandLineParser& parser, const QStringList& args)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("unbekannte Option ") + (unknown.first().size() == 1 ? "-" : "--") + unknown.first();
    // The only other refusals: the tool's option without its value at the end, or a flag
    // given a value.
    if (args.last() == QLatin1String("--device") || args.last() == QLatin1String("--port"))
        return args.last() + QStringLiteral(" braucht einen Wert");
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('=')))
            return QStringLiteral("unbekannte Option ") + arg;
    }
    return QStringLiteral("falscher Aufruf");
}

} // namespace

QString HlctlCommand::Usage()
{
    QString commands;
    for (const Command& command : Commands())
        commands += commandLines(command);
    return QStringLiteral(
               "Aufruf: hlctl [--device PFAD | --port N] BEFEHL [ARGUMENTE]\n"
               "        hlctl BEFEHL --help\n"
               "\n"
               "Führt Übertragungen mit dem Horalux Dere ohne Fenster aus.\n"
               "\n"
               "Optionen:\n"
               "  --device PFAD   serielles Gerät, z.B. /dev/ttyUSB0 oder die Pty von hlsim,\n"
               "                  oder ein Terminal hinter einem Seriell-Server im Netz:\n"
               "                  tcp://RECHNER:PORT (roher TCP-Server, Leitung schon auf\n"
               "                  9600 8N1 eingestellt, z.B. ser2net \"raw\") oder\n"
               "                  rfc2217://RECHNER:PORT (Telnet mit COM-Port-Steuerung: die\n"
               "                  Programme stellen 9600 8N1, DTR und RTS selbst ein);\n"
               "                  IPv6-Adressen in Klammern: tcp://[::1]:7000\n"
               "  --port N        Schnittstelle N (1..4) aus den Einstellungen des Programms,\n"
               "                  für das der Befehl steht (HLmini; HLminiD für read-data,\n"
               "                  collect und delete-data --readout); ohne beide Optionen:\n"
               "                  die dort eingestellte Schnittstelle\n"
               "  --help          diese Hilfe\n"
               "\n"
               "Befehle:\n") +
           commands +
           QStringLiteral("\n"
                          "Ende-Status: 0 Erfolg, 6 Schnittstellenfehler, 8 Schnittstelle kann nicht\n"
                          "geöffnet werden, 9 Fehler Checksumme, 12 Terminal enthält noch Daten,\n"
                          "2 falscher Aufruf, Datei nicht lesbar/schreibbar, oder delete-data ohne\n"
                          "--force an einem Terminal mit Daten.\n");
}

QString HlctlCommand::CommandUsage(const QString& name)
{
    const Command* command = findCommand(name);
    if (!command)
        return {};
    QString text = QStringLiteral("Aufruf: hlctl ") +
                   (command->program ? QStringLiteral("[--device PFAD | --port N] ") : QString()) + command->name +
                   (command->arguments.isEmpty() ? QString() : QLatin1Char(' ') + command->arguments) +
                   QStringLiteral("\n\n") + command->summary + QStringLiteral("\n");
    if (command->program) {
        text += QStringLiteral("Leitungsprofil und Schnittstelle: %1\n").arg(command->program->group);
    }
    text += QStringLiteral("\nOptionen:\n");
    for (const Flag& flag : command->flags)
        text += usageEntry(QStringLiteral("  --") + flag.name +
                               (flag.valueName.isEmpty() ? QString() : QLatin1Char(' ') + flag.valueName),
                           flag.help, 18);
    text += QStringLiteral("  --help          diese Hilfe\n");
    return text;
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

int HlctlCommand::Run(const QStringList& args, std::FILE* out, std::FILE* err)
{
    const int status = runCommand(args, out, err);
    // Every write to the output is checked here, once, at its end: a full disk or a closed
    // file is said, never a silent exit status.
    errno = 0;
    if (std::fflush(out) == 0 && !std::ferror(out))
        return status;
    const int why = errno;
    print(err, QStringLiteral("hlctl: Die Ausgabe konnte nicht (vollständig) geschrieben werden%1.")
                   .arg(why != 0 ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(why)) : QString()));
    std::clearerr(out);
    return status == 0 ? kUsage : status;
}

int HlctlCommand::runCommand(const QStringList& args, std::FILE* out, std::FILE* err)
{
    auto usageError = [&](const QString& why) {
        print(err, QStringLiteral("hlctl: ") + why);
        print(err, QStringLiteral("Hilfe: hlctl --help"));
        return kUsage;
    };

    // The tool's own options come before the command; what follows it is the command's.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption deviceOption(QStringLiteral("device"), QString(), QStringLiteral("PFAD"));
    const QCommandLineOption portOption(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption helpOption(QStringLiteral("help"));
    parser.addOptions({deviceOption, portOption, helpOption});
    if (!parser.parse(QStringList{QStringLiteral("hlctl")} + args))
        return usageError(optionError(parser, args));
    if (parser.isSet(helpOption)) {
        std::fprintf(out, "%s", Usage().toLocal8Bit().constData());
        return 0;
    }
    Invocation in{{}, {}, {}, {}, out, err, nullptr, std::nullopt, -1};
    if (parser.isSet(deviceOption)) {
        // An empty name would fall back to the configured port: not what was asked.
        if (parser.value(deviceOption).isEmpty())
            return usageError(QStringLiteral("--device braucht einen Gerätenamen"));
        std::string why;
        if (!DeviceAddress::Parse(QFile::encodeName(parser.value(deviceOption)).toStdString(), &why))
            return usageError(QStringLiteral("--device: ") + QString::fromStdString(why));
        in.device = parser.value(deviceOption);
    }
    if (parser.isSet(portOption)) {
        bool ok = false;
        in.port = parser.value(portOption).toInt(&ok);
        if (!ok || in.port < 1 || in.port > 4)
            return usageError(QStringLiteral("--port erwartet 1..4"));
    }
    if (in.device && in.port != -1)
        return usageError(QStringLiteral("--device und --port schließen sich aus"));
    QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return usageError(QStringLiteral("kein Befehl angegeben"));

    const QString name = rest.takeFirst();
    const Command* command = findCommand(name);
    if (!command)
        return usageError(QStringLiteral("unbekannter Befehl ") + name);

    QCommandLineParser commandParser;
    std::vector<QCommandLineOption> flags;
    for (const Flag& flag : command->flags)
        flags.emplace_back(flag.name, QString(), flag.valueName);
    for (const QCommandLineOption& flag : flags)
        commandParser.addOption(flag);
    commandParser.addOption(helpOption);
    if (!commandParser.parse(QStringList{name} + rest))
        return usageError(optionError(commandParser, rest));
    if (commandParser.isSet(helpOption)) {
        std::fprintf(out, "%s", CommandUsage(name).toLocal8Bit().constData());
        return 0;
    }
    in.args = commandParser.positionalArguments();
    in.program = command->program;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (!commandParser.isSet(flags[i]))
            continue;
        in.flags << command->flags[i].name;
        if (!command->flags[i].valueName.isEmpty()) {
            in.values[command->flags[i].name] = commandParser.value(flags[i]);
            in.lists[command->flags[i].name] = commandParser.values(flags[i]);
        }
        if (command->flags[i].program)
            in.program = command->flags[i].program;
    }
    if (in.args.size() < command->minArgs || in.args.size() > command->maxArgs)
        return usageError(command->argumentsError);
    return command->run(in);
}

} // namespace hlctl
