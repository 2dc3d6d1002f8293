/*
 * Turns the arguments after the program name into one CommandLineInfo, and writes the German usage
 * text. Parse walks the arguments once. The print and help options claim the single action.
 * --device and the program's own switches may come with anything. Any other word starting with a
 * dash is refused. Plain words are collected and judged only at the end. UsageEntries gives the
 * options in usage order, and Usage sets them in two columns under a fixed synopsis.
 */
#include "docview/CommandLineInfo.h"

#include <algorithm>

namespace docview {

bool CommandLineInfo::Parse(const QStringList& arguments, CommandLineInfo* info, QString* error,
                            const std::vector<CommandLineSwitch>& programSwitches)
{
    // Exact, case-sensitive comparison with the names of the program's own switches.
    auto isProgramSwitch = [&](const QString& arg) {
        return std::any_of(programSwitches.begin(), programSwitches.end(),
                           [&](const CommandLineSwitch& s) { return s.name == arg; });
    };
    // Built locally and copied to *info only when the whole list is accepted, so a failed parse
    // leaves the caller's info as it was.
    CommandLineInfo result;
    QStringList files;
    bool actionSet = false;
    // True when `count` more arguments follow index i. For {"/pt", "a.txt"} with i = 0 and count =
    // 2, 0 + 2 < 2 fails, and the error says /pt expects 2 values.
    auto needs = [&](int i, int count, const QString& option) {
        if (i + count < arguments.size())
            return true;
        *error = QStringLiteral("Die Option %1 erwartet %2 Angabe(n).").arg(option).arg(count);
        return false;
    };
    // Only one action-bearing option is allowed. A second one, even a repeat of the same option,
    // is refused.
    auto setAction = [&](Action action, const QString& option) {
        if (actionSet) {
            *error = QStringLiteral("Die Option %1 kann nicht mit einer anderen Druckoption verbunden werden.").arg(option);
            return false;
        }
        actionSet = true;
        result.action = action;
        return true;
    };

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // The /p and /pt forms compare without regard to case, so "/P" is accepted; the long
        // options below compare exactly.
        const QString lower = arg.toLower();
        if (lower == QLatin1String("/p") || lower == QLatin1String("-p")) {
            if (!needs(i, 1, arg) || !setAction(Action::Print, arg))
                return false;
            // The pre-increment consumes the value, so the loop does not look at it again as an
            // option.
            result.file = arguments.at(++i);
        } else if (lower == QLatin1String("/pt") || lower == QLatin1String("-pt")) {
            if (!needs(i, 2, arg) || !setAction(Action::PrintTo, arg))
                return false;
            result.file = arguments.at(++i);
            result.printer = arguments.at(++i);
        } else if (arg == QLatin1String("--print-pdf")) {
            if (!needs(i, 2, arg) || !setAction(Action::PrintPdf, arg))
                return false;
            // The output name comes first and the file to print second.
            result.pdfOut = arguments.at(++i);
            result.file = arguments.at(++i);
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            if (!setAction(Action::Help, arg))
                return false;
        } else if (arg == QLatin1String("--device")) {
            if (!needs(i, 1, arg))
                return false;
            result.device = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--device="))) {
            // "--device=" is 9 characters long, so this takes the text after the equals sign. A
            // bare "--device=" leaves the device empty, and the check after the loop catches that.
            result.device = arg.mid(9);
        } else if (isProgramSwitch(arg)) {
            // A switch given twice is stored only once.
            if (!result.switches.contains(arg))
                result.switches.append(arg);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            *error = QStringLiteral("Unbekannte Option %1.").arg(arg);
            return false;
        } else {
            // A lone "-" also ends up here and counts as a file name.
            files.append(arg);
        }
    }
    // Catches a device option whose value is empty, such as "--device=" or "--device" followed by
    // an empty argument.
    if (result.device.isEmpty() && (arguments.contains(QStringLiteral("--device")) ||
                                    arguments.contains(QStringLiteral("--device=")))) {
        *error = QStringLiteral("Die Option --device erwartet einen Gerätenamen.");
        return false;
    }
    // Without a print or help action, at most one file is allowed: one file means Open, and none
    // leaves the default New.
    if (!actionSet) {
        if (files.size() > 1) {
            *error = QStringLiteral("Es kann nur eine Datei angegeben werden.");
            return false;
        }
        if (files.size() == 1) {
            result.action = Action::Open;
            result.file = files.first();
        }
    } else if (!files.isEmpty()) {
        *error = QStringLiteral("Unerwartete Angabe %1.").arg(files.first());
        // With an action chosen, any leftover plain word is refused, and the first one is named in
        // the error.
        return false;
    }
    *info = result;
    return true;
}

std::vector<CommandLineSwitch> CommandLineInfo::UsageEntries(const std::vector<CommandLineSwitch>& programSwitches)
{
    std::vector<CommandLineSwitch> entries{
        {QStringLiteral("DATEI"), QStringLiteral("öffnet die Datei; ohne DATEI beginnt ein neues Dokument")},
        {QStringLiteral("/p DATEI"), QStringLiteral("druckt die Datei auf dem Standarddrucker und endet")},
        {QStringLiteral("/pt DATEI DRUCKER"), QStringLiteral("druckt die Datei auf dem Drucker DRUCKER und endet")},
        {QStringLiteral("--print-pdf AUSGABE.pdf DATEI"),
         QStringLiteral("schreibt die Datei als PDF nach AUSGABE.pdf und endet")},
        {QStringLiteral("--device GERÄT"),
         QStringLiteral("nimmt GERÄT als Gerät der gewählten Schnittstelle,\n"
                        "nur für diesen Aufruf (wird nicht gespeichert): ein\n"
                        "serielles Gerät (/dev/ttyUSB0) oder ein Seriell-Server\n"
                        "im Netz, tcp://RECHNER:PORT oder rfc2217://RECHNER:PORT")},
    };
    // The program's own switches come after the common options and before the help entry added
    // next.
    entries.insert(entries.end(), programSwitches.begin(), programSwitches.end());
    entries.push_back({QStringLiteral("-h, --help"), QStringLiteral("zeigt diese Hilfe und endet")});
    return entries;
}

QString CommandLineInfo::Usage(const QString& program, const std::vector<CommandLineSwitch>& programSwitches)
{
    // Each entry's help from column 21; a name too long for that stands on a line of its own.
    constexpr int kColumn = 21;
    const QString indent(kColumn, QLatin1Char(' '));
    QString entries;
    for (const CommandLineSwitch& entry : UsageEntries(programSwitches)) {
        const QString head = QStringLiteral("  ") + entry.name;
        // "  DATEI" has 7 characters (< 20), so it is padded to 21 and its help starts in column
        // 21. "  --print-pdf AUSGABE.pdf DATEI" has 31, so its help moves to the next line after
        // 21 spaces. Continuation lines of the help get the same indent.
        entries += (head.size() < kColumn - 1 ? head.leftJustified(kColumn) : head + QLatin1Char('\n') + indent) +
                   QString(entry.help).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent) + QLatin1Char('\n');
    }
    // The multi-argument arg() fills %1 and %2 in one pass, so a percent sign inside the program
    // name or the entries is not read as a placeholder.
    return QStringLiteral(
               "Aufruf: %1 [--device GERÄT] [DATEI]\n"
               "        %1 /p DATEI\n"
               "        %1 /pt DATEI DRUCKER\n"
               "        %1 --print-pdf AUSGABE.pdf DATEI\n"
               "\n"
               "%2"
               "\n"
               "Rückgabewert: 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschem Aufruf.\n")
        .arg(program, entries);
}

} // namespace docview
