/*
 * Defines the hlctl archive command: its table row (usage, help summary, manual, accepted options)
 * and runArchive, which that row names as its run. runArchive first checks what every subcommand
 * shares: a folder or a database, the --from and --to dates, the --ident numbers, and whether the
 * archive file exists. It then sets up the signal behaviour for streamed output, hands words that
 * WorktimeCommands handles to that class, and sends the rest to ArchiveCommands by word and
 * argument count. Every rejection goes through refuse, which writes two lines to the error stream
 * and returns the usage status.
 */
#include "tools/ArchiveCommands.h"

#include "archive/DatabaseAddress.h"
#include "archive/SupportedDays.h"
#include "tools/EndAtOnceOnSignal.h"
#include "tools/Output.h"
#include "tools/WorktimeCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <optional>

namespace hlctl {

namespace {

// The exit status for any rejected command line, returned through refuse.
constexpr int kUsage = 2;

// The archive command: its options checked, then the word after them.
int runArchive(Invocation& in)
{
    // Each rejection prints the reason after "hlctl: " and then a pointer to the command's help,
    // both on the error stream. Returning kUsage lets each check end runArchive with a single
    // return.
    auto refuse = [&](const QString& why) {
        PrintLine(in.err, QStringLiteral("hlctl: ") + why);
        PrintLine(in.err, QStringLiteral("Hilfe: hlctl archive --help"));
        return kUsage;
    };
    // The query starts with the folder and database as given, an empty filter and the raw flag.
    // The checks below fill the filter's dates and idents.
    ArchiveQuery query{in.value("archive"), in.value("database"), {}, in.flag("raw")};
    // One of the two sources must be named. With both given, later steps use the database and skip
    // the folder check.
    if (query.folder.isEmpty() && query.database.isEmpty())
        return refuse(QStringLiteral("archive braucht --archive ORDNER oder --database URL"));
    // A password warning only goes to the error stream; the command still runs.
    if (const QString warning = archive::DatabaseAddress::PasswordWarning(query.database); !warning.isEmpty())
        PrintLine(in.err, QStringLiteral("hlctl: ") + warning);
    // Each pair holds an option name and a pointer into the filter, so one loop body checks both
    // dates and stores the parsed value in place. An option that is not given leaves its date
    // invalid, which the order check below depends on.
    for (const auto& [name, date] : {std::pair{QStringLiteral("from"), &query.filter.from},
                                     std::pair{QStringLiteral("to"), &query.filter.to}}) {
        // An absent option is skipped rather than parsed, so it adds no bound to the filter.
        if (!in.values.contains(name))
            continue;
        *date = ArchiveCommands::ParseDate(in.value(name));
        // Text that does not parse as a date is refused, quoting the text as given.
        if (!date->isValid())
            return refuse(QStringLiteral("--%1 erwartet TT.MM.JJJJ, nicht \"%2\"").arg(name, in.value(name)));
        // A valid date outside the supported days is refused, with their range in the message.
        if (!archive::SupportedDays::Contains(*date))
            return refuse(QStringLiteral("--%1 %2: %3").arg(name, in.value(name), archive::SupportedDays::RangeText()));
    }
    // Days from a later one to an earlier hold nothing: said, never answered with nothing.
    if (query.filter.from.isValid() && query.filter.to.isValid() && query.filter.from > query.filter.to)
        return refuse(QStringLiteral("--from %1 liegt nach --to %2").arg(in.value("from"), in.value("to")));
    // Each --ident value becomes one entry in the filter. Without the option the list is empty.
    for (const QString& ident : in.lists.value("ident")) {
        bool ok = false;
        // The number is pushed before it is checked. A value such as "12a" then ends the whole
        // command, so the partly filled list is never used.
        query.filter.idents.push_back(ident.toInt(&ok));
        if (!ok)
            return refuse(QStringLiteral("--ident erwartet eine Ident-Nummer"));
    }
    // An archive folder that does not exist is not made here: a query creates nothing.
    if (query.database.isEmpty() && !QFileInfo::exists(QDir(query.folder).filePath(archive::Archive::FileName())))
        return refuse(QStringLiteral("In %1 gibt es kein Archiv (%2)")
                          .arg(QDir::toNativeSeparators(query.folder), archive::Archive::FileName()));
    // The subcommand word: "list", "export", "summary" and so on. Rows declares minArgs 1 for this
    // command.
    const QString what = in.args.first();
    // A query may wait long on a database server, or stream millions of rows: a signal ends
    // it at once; it writes nothing but its output. An export into a file ends when done, as
    // a cut one would leave part of its lines there.
    std::optional<EndAtOnceOnSignal> endAtOnce;
    // Nor does a spreadsheet: its file is written whole at the end.
    if ((what != QLatin1String("export") || in.args.value(1) == QLatin1String("-")) && !in.values.contains("output"))
        endAtOnce.emplace();
    // Words that WorktimeCommands handles go there with the validated query and every argument,
    // value and flag. Because this happens before the checks below, those commands deal with
    // --output and empty names themselves. The signal setup above already applies to them.
    if (WorktimeCommands::Handles(what, in.flags))
        return WorktimeCommands::Run({query, in.args, in.values, in.flags}, in.out, in.err);
    // Exactly "export" plus an empty target is refused here, before the Export call below would
    // receive an empty file name.
    if (what == QLatin1String("export") && in.args.size() == 2 && in.args[1].isEmpty())
        return refuse(QStringLiteral("export: Der Dateiname ist leer; erwartet wird eine Datei oder - für die "
                                     "Standardausgabe"));
    // Given but empty, --output is refused for every subcommand that reaches this point.
    if (in.values.contains("output") && in.value("output").isEmpty())
        return refuse(QStringLiteral("--output: Der Dateiname ist leer"));
    // Export takes the target as written; the usage text describes "-" as standard output.
    // --append is passed along for a target that already holds data.
    if (what == QLatin1String("export") && in.args.size() == 2)
        return ArchiveCommands::Export(query, in.args[1], in.flag("append"), in.out, in.err);
    // Each word below is matched together with its exact argument count. Any other count falls
    // through to the final refusal, so "list extra" is refused rather than run.
    if (in.args.size() == 1 && what == QLatin1String("list"))
        return ArchiveCommands::List(query, in.out, in.err);
    if (in.args.size() == 1 && what == QLatin1String("totals"))
        return ArchiveCommands::Totals(query, in.out, in.err);
    // name needs both the ident and the name: three words in all, such as name 7 Lager.
    if (in.args.size() == 3 && what == QLatin1String("name"))
        return ArchiveCommands::SetName(query, in.args[1], in.args[2], in.err);
    if (in.args.size() == 1 && what == QLatin1String("names"))
        return ArchiveCommands::Names(query, in.out, in.err);
    // check-file reads the whole archive file and writes its findings to out and err.
    if (in.args.size() == 1 && what == QLatin1String("check-file"))
        return ArchiveCommands::CheckFile(query, in.out, in.err);
    // summary checks its own options after the shared ones, and each bad value is refused before
    // anything is read.
    if (in.args.size() == 1 && what == QLatin1String("summary")) {
        // --by defaults to "day". A word that PeriodFromWord does not know yields no period and is
        // refused.
        const auto period = records::PeriodFromWord(in.value("by", "day"));
        if (!period)
            return refuse(QStringLiteral("--by erwartet day, week oder month"));
        // Only the text formats are listed here. xlsx goes its own way, because it writes a file
        // and never to out.
        const QMap<QString, SummaryCommand::Format> formats{{"text", SummaryCommand::Format::Text},
                                                            {"tsv", SummaryCommand::Format::Tsv},
                                                            {"csv", SummaryCommand::Format::Csv}};
        // Without --format the summary is plain text.
        const QString format = in.value("format", "text");
        // A spreadsheet is binary: it goes into a file, never to the output stream.
        if (format == QLatin1String("xlsx") && in.values.contains("output"))
            return ArchiveCommands::SummaryXlsx(query, *period, in.value("output"), in.err);
        // The order of these checks matters: xlsx together with --output has already returned
        // above, so xlsx reaching this line lacks a file, and --output reaching the next check
        // comes with a text format.
        if (format == QLatin1String("xlsx"))
            return refuse(QStringLiteral("--format xlsx braucht --output DATEI"));
        if (in.values.contains("output"))
            return refuse(QStringLiteral("--output gilt nur mit --format xlsx"));
        // Any format outside the map and not xlsx is refused, with the accepted names in the
        // message.
        if (!formats.contains(format))
            return refuse(QStringLiteral("--format erwartet text, tsv, csv oder xlsx"));
        // The map lookup cannot miss here, because the check above has already ruled out unknown
        // formats.
        return ArchiveCommands::Summary(query, *period, formats.value(format), in.out, in.err);
    }
    // Reached by any word or argument count that none of the branches above matched.
    return refuse(QStringLiteral("archive erwartet list, totals, summary, export ZIEL, name IDENT NAME oder names"));
}


} // namespace

// The archive command's single table row. Its name "archive" is the word that selects it, and its
// run is runArchive. Its flags list every option that runArchive and WorktimeCommands read through
// in.values, in.lists and in.flags.
std::vector<Command> ArchiveCommands::Rows()
{
    // arguments is the usage text, each further line starting with eight spaces. summary is the
    // short help and manual the long one, both in German. minArgs 1 guarantees the word that
    // runArchive reads first. maxArgs 5 allows the longest form, such as correct end IDENT DATUM
    // ZEIT. The help for --soll, --month and --remove comes from WorktimeCommands::Options() at
    // positions 0, 1 and 2, so reordering that list changes which help appears here. draws comes
    // from WorktimeCommands.
    return {
        {.name = "archive",
         .arguments = "--archive ORDNER [--database URL] list|totals|summary|export ZIEL\n        "
                      "[--from DATUM] [--to DATUM] [--ident N]... [--append]\n        "
                      "[--by day|week|month] [--format text|tsv|csv|xlsx] [--output DATEI]\n        "
                      "| name IDENT NAME | names | check-file\n        "
                      "| plan IDENT --from DATUM \"Mo-Do=8:00 Fr=6:00\" [--remove] | plans\n        "
                      "| holiday land KÜRZEL | holiday add DATUM NAME | holiday remove DATUM\n        "
                      "| holiday region [NAME] | holiday eve half|off|none\n        "
                      "| holidays | absence IDENT DATUM[..DATUM] Urlaub|Krank [--remove]\n        "
                      "| absences | balance IDENT [--from DATUM [--] [-]H:MM] | office [NAME]\n        "
                      "| office --setting NAME WERT\n        "
                      "| summary --soll | check | timesheet --month MM.JJJJ DATEI.pdf|DATEI.xlsx\n        "
                      "| overtime-record --from DATUM --to DATUM [--format text|tsv|csv]\n        "
                      "| correct end IDENT DATUM ZEIT --at HH:MM --reason TEXT\n        "
                      "| correct add IDENT DATUM --start HH:MM --end HH:MM --key N --reason TEXT\n        "
                      "| correct change IDENT DATUM ZEIT [--start HH:MM] [--end HH:MM] [--key N]\n        "
                      "  --reason TEXT | correct remove IDENT DATUM ZEIT --reason TEXT\n        "
                      "| correct acknowledge IDENT DATUM --reason TEXT\n        "
                      "| correct withdraw NR --reason TEXT | corrections [--all] | log | verify\n        "
                      "| close --month MM.JJJJ | reopen --month MM.JJJJ --reason TEXT | closes\n        "
                      "| summary --soll --buckets\n        "
                      "| payout IDENT --month MM.JJJJ H:MM --reason TEXT | payout NR --remove\n        "
                      "| payouts | person [IDENT] [--personnel-number N] [--cost-centre K]\n        "
                      "| office --adviser N --client N | wage-type BEREICH NR [--remove]\n        "
                      "| wage-types\n        "
                      "| payroll --month MM.JJJJ --format lodas|lug|csv --output DATEI\n        "
                      "| payroll --month MM.JJJJ [--format lodas|lug|csv] --check\n        "
                      "| list|totals --raw",
         .summary = "das Archiv abfragen, tabulatorgetrennt: list alle Zeilen wie der\nASCII-Export, totals Zeit je Tag "
                    "und Taste, summary Arbeitszeit\nje Person wie bei summary, export die Zeilen von list nach "
                    "ZIEL\n(- : Standardausgabe); name gibt einer\nIdent-Nummer einen Namen (\"\": keinen), names "
                    "listet sie;\ncheck-file prüft die ganze Archivdatei;\nSollzeit: plan setzt den Wochenplan einer Person ab --from, holiday\ndas Bundesland "
                    "und Betriebsfeiertage, absence Urlaub und Krank,\nbalance den Anfangssaldo, office den Namen des "
                    "Büros (ein negativer Saldo nach --:\nbalance 7 --from 01.01.2026 -- -4:15), dazu die Schwellen "
                    "der\nPrüfungen nach dem Arbeitszeitgesetz (office --setting setzt eine); summary\n--soll zeigt "
                    "Ist, Soll, Gutschrift, Differenz und Saldo, check die\nTage, die geprüft werden müssen (Ende-Status "
                    "1, wenn es welche gibt),\ntimesheet schreibt die Stundenzettel eines Monats als PDF\n(.pdf) oder Excel-Arbeitsmappe (.xlsx), wie der Dateiname endet;\ncorrect korrigiert einen Zeitraum mit Begründung (end: Ende\nsetzen, add, change, remove; acknowledge: Tag geprüft, bleibt so;\nwithdraw: zurücknehmen), corrections listet sie, log zeigt das\nProtokoll aller Änderungen, verify prüft es und die\nabgeschlossenen Monate (Ende-Status 1 bei Abweichungen), close\nschließt einen Monat ab, reopen öffnet ihn mit Begründung wieder,\ncloses listet die Abschlüsse;\nLohnabrechnung: summary --soll --buckets zeigt je Person und Monat\ndie Stunden je Lohnart (Arbeitszeit, Urlaub, Krank, Zuschläge),\npayout zahlt Überstunden aus (der Saldo des Monats sinkt), payouts\nlistet die Auszahlungen, person setzt Personalnummer und\nKostenstelle, office --adviser --client Berater- und\nMandantennummer, wage-type die Lohnart eines Bereichs,\nwage-types listet sie;\nholiday region das Feiertagsgebiet im Bundesland, holiday eve die\nSollzeit am 24. und 31.12.; overtime-record den Arbeitszeitnachweis\nnach § 16 Abs. 2 ArbZG;\npayroll übergibt einen abgeschlossenen Monat an die\nLohnabrechnung (DATEV LODAS, Lohn und Gehalt, CSV), mit --check\nnur der Prüflauf (Ende-Status 1, wenn etwas fehlt)",
         .manual = "das Archiv abfragen, tabulatorgetrennt: list alle Zeilen im Format des ASCII-Exports, totals die "
                   "Zeit je Terminal, Tag und Taste, export die Zeilen von list nach ZIEL. DATUM als TT.MM.JJJJ oder "
                   "JJJJ-MM-TT, beide Grenzen einschließlich; ein --from nach --to wird abgelehnt. Ein bei der Auslesung noch laufendes Ereignis steht als "
                   "\"offen\" im Archiv, bis die nächste Sammlung des Terminals es beendet; erst dann wird es "
                   "exportiert. summary: die Arbeitszeit aller Auslesungen wie summary, eine Tabelle je Person mit "
                   "Name, Ident-Nummer und Zeitraum; jede Zeile zählt einmal, aus welcher Auslesung sie auch kam. "
                   "name IDENT NAME setzt den Namen einer Ident-Nummer (der Person oder des Orts; leer: entfernen), "
                   "names gibt alle Namen aus. check-file liest die ganze Archivdatei und prüft sie (SQLite: PRAGMA "
                   "quick_check); eine Sammlung tut das nur, wenn die Datei nicht mehr so ist, wie die letzte Sammlung "
                   "sie hinterlassen hat, und sonst alle 30 Tage. Sollzeit: plan setzt den Wochenplan einer Person ab --from (spätere Pläne "
                   "ändern frühere Monate nicht), holiday das Bundesland und Betriebsfeiertage, absence Urlaub und "
                   "Krank (gutgeschrieben wird, was an der Sollzeit des Tages nicht gearbeitet wurde), balance den "
                   "Anfangssaldo, office den Namen des Büros auf dem Stundenzettel und listet darunter die Schwellen, "
                   "mit denen check nach dem Arbeitszeitgesetz prüft (Pausen, Höchstarbeitszeit, Durchschnitt, Ruhezeit, "
                   "Ersatzruhetage, freie Sonntage, erlaubte Sonntagsarbeit), office --setting NAME WERT setzt eine "
                   "(\"\": wieder die Vorgabe des Gesetzes); summary --soll zeigt Ist (die "
                   "gearbeitete Zeit), Soll, Gutschrift (Urlaub, Krank), Differenz und Saldo (mit --format xlsx "
                   "--output DATEI als Arbeitsmappe, je Person ein Blatt), check die Tage, die "
                   "geprüft werden müssen (Ende-Status 1, wenn es welche gibt), timesheet schreibt die "
                   "Stundenzettel eines Monats als PDF oder als Excel-Arbeitsmappe, wie der Dateiname endet (.pdf oder "
                   ".xlsx; jede andere Endung wird abgelehnt), mit --ident nur für Personen, die das Archiv kennt. Korrekturen: Die Zeilen bleiben, wie das Terminal sie "
                   "aufgezeichnet hat; eine Korrektur ist ein eigener Eintrag mit Begründung (--reason, Pflicht), "
                   "Benutzer, Rechner und Zeit, den jede Auswertung anwendet (list und totals mit --raw zeigen die "
                   "Zeilen ohne Korrekturen; export schreibt immer die aufgezeichneten Zeilen). Ein Zeitraum wird mit "
                   "IDENT DATUM ZEIT seines Beginns benannt (Sekunden oder --key, wenn mehrere in der Minute beginnen): "
                   "correct end setzt das fehlende \"Aus\" (--at), correct add fügt einen Zeitraum hinzu (--start, "
                   "--end, --key), correct change ändert Beginn, Ende oder Taste, correct remove nimmt einen Zeitraum "
                   "heraus, correct acknowledge bestätigt einen geprüften Tag ohne Änderung, correct withdraw NR nimmt "
                   "eine Korrektur mit Begründung zurück; corrections listet sie (--all auch die zurückgenommenen). "
                   "log zeigt das Protokoll jeder Änderung (Namen, Pläne, Feiertage, Abwesenheiten, Salden, Büro, "
                   "Korrekturen, Abschlüsse), jede Zeile mit der Prüfsumme der vorigen; verify rechnet die Kette, die "
                   "Zeilen und Zahlen der abgeschlossenen Monate und die abgelegten Stundenzettel nach und nennt, was "
                   "nicht mehr stimmt (Ende-Status 1). close --month schließt einen Monat ab (abgelehnt, solange "
                   "markierte Tage weder korrigiert noch bestätigt sind): Die Zahlen jedes Tages und der Saldo werden "
                   "gespeichert, der Stundenzettel als PDF im Archivordner (abschluesse/) abgelegt; danach wird alles "
                   "abgelehnt, was den Monat ändern würde, und später gesammelte Zeilen des Monats zählen erst nach "
                   "reopen --month --reason. closes listet die Abschlüsse mit ihren Versionen. Lohnabrechnung: summary --soll --buckets "
                   "zeigt nach den Tabellen je Person eine Tabelle der Stunden je Bereich und Monat: Arbeitszeit (Ist "
                   "wie auf dem Stundenzettel), Urlaub und Krank (Gutschrift und Tage), Feiertagsgutschrift, "
                   "Ausgezahlt, Nachtarbeit (20 bis 6 Uhr), Nachtarbeit 0-4 Uhr (bei Beginn vor 0 Uhr, nicht in "
                   "Nachtarbeit enthalten), Sonntagsarbeit, Feiertagsarbeit, 24./31.12. ab 14 Uhr, 25./26.12. und "
                   "1.5. (nach der Uhr, je Monat einmal auf Minuten gerundet). payout IDENT --month MM.JJJJ H:MM "
                   "--reason TEXT zahlt Überstunden aus: Der Saldo dieses und jedes späteren Monats sinkt darum, der "
                   "Stundenzettel zeigt sie als \"Ausgezahlt\"; abgelehnt, wenn der Monat oder ein späterer "
                   "abgeschlossen ist; payout NR --remove nimmt sie heraus, payouts listet sie. person IDENT "
                   "--personnel-number N (1 bis 5 Ziffern) [--cost-centre K] (bis 8 Buchstaben oder Ziffern) setzt "
                   "die Nummern der Person in der Lohnabrechnung (leer: entfernen), person listet sie; office "
                   "--adviser N (4 bis 7 Ziffern) --client N (1 bis 5 Ziffern) setzt Berater- und Mandantennummer; "
                   "wage-type BEREICH NR setzt die Lohnart (1 bis 4 Ziffern) eines Bereichs (worked, urlaub, ...), "
                   "wage-types listet die Bereiche mit ihren Lohnarten. "
                   "holiday region NAME setzt das "
                   "Feiertagsgebiet im Bundesland (eine Gemeinde mit eigenen Feiertagen: Fronleichnam in Teilen Sachsens "
                   "und Thüringens, das Augsburger Friedensfest, Bayern ohne Mariä Himmelfahrt; \"\": das ganze Land), "
                   "holiday region ohne Namen nennt es und die Gebiete des Landes; holiday eve half|off|none: am 24. und "
                   "31.12. die halbe, keine oder die volle Sollzeit. overtime-record --from --to schreibt den "
                   "Arbeitszeitnachweis nach § 16 Abs. 2 ArbZG (die Zeit über 8 Stunden an Werktagen, alle Stunden an "
                   "Sonn- und Feiertagen, je Person mit Summen) als Text, tsv oder csv. payroll --month --format "
                   "--output schreibt die Datei für die Lohnabrechnung: lodas für den ASCII-Import von DATEV LODAS, lug "
                   "für den von DATEV Lohn und Gehalt (beide Windows-1252), csv für jedes andere Programm (UTF-8 mit "
                   "BOM), je Person und Lohnart eine Zeile mit den Stunden (oder Tagen) des Monats. Vorher prüft es "
                   "(mit --check nur das): Der Monat muss für jede Person mit Stunden abgeschlossen sein, jede Person "
                   "eine Personalnummer und jeder Bereich mit Stunden eine Lohnart haben, jeder markierte Tag korrigiert "
                   "oder bestätigt sein, für LODAS Berater- und Mandantennummer gesetzt. Fehlt etwas, nennt es jeden "
                   "Punkt mit Person und Tag, schreibt nichts und endet mit Ende-Status 1; die geschriebene Datei "
                   "steht mit ihrer SHA-256-Prüfsumme im Protokoll.",
         .minArgs = 1,
         .maxArgs = 5,
         .argumentsError = "archive erwartet list, totals, summary, export ZIEL, name IDENT NAME, names oder einen "
                           "Befehl der Sollzeit (hlctl archive --help)",
         .flags = {{.name = "archive", .help = "Archivordner", .valueName = "ORDNER"},
                   {.name = "database", .help = "PostgreSQL statt SQLite (wie bei collect)", .valueName = "URL"},
                   {.name = "from",
                    .help = "ab diesem Tag (TT.MM.JJJJ oder JJJJ-MM-TT); plan,\nbalance: der Tag, ab dem es gilt",
                    .valueName = "DATUM"},
                   {.name = "to", .help = "bis zu diesem Tag einschließlich", .valueName = "DATUM"},
                   {.name = "ident", .help = "nur dieses Terminal (mehrmals: diese Terminals)", .valueName = "N"},
                   {.name = "append", .help = "export: an eine Datei, die schon Daten enthält, anhängen"},
                   {.name = "by", .help = "summary: day (Tag, Vorgabe), week, month", .valueName = "ZEITRAUM"},
                   {.name = "format",
                    .help = "summary, overtime-record: text (Vorgabe), tsv, csv (UTF-8 mit BOM,\nSemikolons, Stunden mit Dezimalkomma), "
                            "xlsx (mit --output);\npayroll: lodas, lug oder csv",
                    .valueName = "FORMAT"},
                   {.name = "output",
                    .help = "summary (auch --soll) --format xlsx: die Tabellenkalkulation\nin diese Datei (je Person ein Blatt); "
                            "payroll: die Datei\nfür die Lohnabrechnung",
                    .valueName = "DATEI"},
                   {.name = "soll", .help = WorktimeCommands::Options()[0].help},
                   {.name = "month",
                    .help = WorktimeCommands::Options()[1].help,
                    .valueName = WorktimeCommands::Options()[1].valueName},
                   {.name = "remove", .help = WorktimeCommands::Options()[2].help},
                   {.name = "reason",
                    .help = "correct, reopen, payout: die Begründung (Pflicht)",
                    .valueName = "TEXT"},
                   {.name = "at", .help = "correct end: das Ende, HH:MM oder \"TT.MM.JJJJ HH:MM\"", .valueName = "ZEIT"},
                   {.name = "start", .help = "correct add, change: der Beginn", .valueName = "ZEIT"},
                   {.name = "end", .help = "correct add, change: das Ende", .valueName = "ZEIT"},
                   {.name = "key",
                    .help = "correct add, change: die Taste (1..20); end, remove:\nder Zeitraum dieser Taste",
                    .valueName = "N"},
                   {.name = "raw", .help = "list, totals: wie aufgezeichnet, ohne Korrekturen"},
                   {.name = "all", .help = "corrections: auch die zurückgenommenen"},
                   {.name = "buckets", .help = "summary --soll: dazu die Stunden je Lohnart und Monat"},
                   {.name = "personnel-number", .help = "person: die Personalnummer (1 bis 5 Ziffern)", .valueName = "N"},
                   {.name = "cost-centre", .help = "person: die Kostenstelle (bis 8 Buchstaben oder\nZiffern)", .valueName = "K"},
                   {.name = "adviser", .help = "office: die Beraternummer (4 bis 7 Ziffern)", .valueName = "N"},
                   {.name = "client", .help = "office: die Mandantennummer (1 bis 5 Ziffern)", .valueName = "N"},
                   {.name = "setting",
                    .help = "office: diese Schwelle der Prüfungen setzen (archive office\nlistet sie)",
                    .valueName = "NAME"},
                   {.name = "check", .help = "payroll: nur der Prüflauf, schreibt nichts"}},
         .draws = WorktimeCommands::Draws,
         .run = runArchive},
    };
}

} // namespace hlctl
