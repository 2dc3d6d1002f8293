#include "tools/HlctlCommand.h"

#include "docview/RawArguments.h"
#include "link/DeviceAddress.h"
#include "tools/CommandTable.h"
#include "tools/EndAtOnceOnSignal.h"
#include "tools/Output.h"
#include "tools/TransactionRun.h"

#include <QCommandLineParser>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace hlctl::HlctlCommand {

namespace {

constexpr int kUsage = 2;

// The signal that ends the process once the running command has stopped.
volatile std::sig_atomic_t g_signal = 0;

void onSignal(int signal)
{
    g_signal = signal;
    TransactionRun::Interrupt();
    EndAtOnceOnSignal::OnSignal(signal);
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

// What a command line asks for: a command to run with its invocation, or an answer that the
// line alone gives (a usage, a refusal). The answer is written only when it is given, after
// the application object has been made, as everything hlctl writes.
struct Request {
    const Command* command = nullptr; // null: `answer` is all there is
    Invocation in;
    std::function<int()> answer; // writes the usage or the refusal; returns the exit status
};

Request parse(const QStringList& args, std::FILE* out, std::FILE* err)
{
    Request request{nullptr, {{}, {}, {}, {}, out, err, nullptr, std::nullopt, -1}, {}};
    auto answer = [&](std::function<int()> text) {
        request.answer = std::move(text);
        return std::move(request);
    };
    auto usageError = [&](const QString& why) {
        return answer([err, why] {
            PrintLine(err, QStringLiteral("hlctl: ") + why);
            PrintLine(err, QStringLiteral("Hilfe: hlctl --help"));
            return kUsage;
        });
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
        return answer([out] {
            WriteBytes(out, Usage().toLocal8Bit());
            return 0;
        });
    }
    Invocation& in = request.in;
    if (parser.isSet(deviceOption)) {
        // An empty name would fall back to the configured port: not what was asked.
        if (parser.value(deviceOption).isEmpty())
            return usageError(QStringLiteral("--device braucht einen Gerätenamen"));
        std::string why;
        if (!hl::DeviceAddress::Parse(QFile::encodeName(parser.value(deviceOption)).toStdString(), &why))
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
    const Command* command = CommandTable::Find(name);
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
        return answer([out, name] {
            WriteBytes(out, CommandUsage(name).toLocal8Bit());
            return 0;
        });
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
    request.command = command;
    return request;
}

int runCommand(const QStringList& args, std::FILE* out, std::FILE* err, const ApplicationStart& start)
{
    Request request = parse(args, out, err);
    if (start)
        start(request.command && request.command->needsGui(request.in.args) ? Application::Gui : Application::Core);
    return request.command ? request.command->run(request.in) : request.answer();
}

} // namespace

QString Usage()
{
    QString options;
    for (const CommandTable::ToolOption& option : CommandTable::ToolOptions())
        options += usageEntry(QStringLiteral("  ") + option.words, option.help, 18);
    QString commands;
    for (const Command& command : CommandTable::Commands())
        commands += commandLines(command);
    return QStringLiteral(
               "Aufruf: hlctl [--device PFAD | --port N] BEFEHL [ARGUMENTE]\n"
               "        hlctl BEFEHL --help\n"
               "\n"
               "Führt Übertragungen mit dem Horalux Dere ohne Fenster aus.\n"
               "\n"
               "Optionen:\n") +
           options +
           QStringLiteral("\n"
                          "Befehle:\n") +
           commands +
           QStringLiteral("\n"
                          "Ende-Status: 0 Erfolg, 6 Schnittstellenfehler, 8 Schnittstelle kann nicht\n"
                          "geöffnet werden, 9 Fehler Checksumme, 12 Terminal enthält noch Daten,\n"
                          "2 falscher Aufruf, Datei nicht lesbar/schreibbar, oder delete-data ohne\n"
                          "--force an einem Terminal mit Daten.\n");
}

QString CommandUsage(const QString& name)
{
    const Command* command = CommandTable::Find(name);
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

int Main(int argc, char** argv, std::FILE* out, std::FILE* err, const ApplicationStart& start)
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
        if (start)
            start(Application::Core);
        PrintLine(err, QStringLiteral("hlctl: ") + error);
        status = kUsage;
    } else {
        status = Run(args, out, err, start);
    }
    if (g_signal != 0) {
        std::fflush(nullptr);
        std::signal(g_signal, SIG_DFL);
        std::raise(g_signal);
    }
    return status;
}

int Run(const QStringList& args, std::FILE* out, std::FILE* err, const ApplicationStart& start)
{
    const int status = runCommand(args, out, err, start);
    // Every write to the output is checked here, once, at its end: a full disk or a closed
    // file is said, never a silent exit status.
    errno = 0;
    if (std::fflush(out) == 0 && !std::ferror(out))
        return status;
    const int why = errno;
    PrintLine(err, QStringLiteral("hlctl: Die Ausgabe konnte nicht (vollständig) geschrieben werden%1.")
                   .arg(why != 0 ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(why)) : QString()));
    std::clearerr(out);
    return status == 0 ? kUsage : status;
}

} // namespace hlctl::HlctlCommand
