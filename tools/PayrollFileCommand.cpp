// hlctl archive payroll: the check before payroll and the month's file for it.
#include "tools/WorktimeRun.h"

#include "payroll/PayrollFormat.h"
#include "payroll/PayrollHandover.h"
#include "tools/Output.h"

#include <QDir>

namespace hlctl::worktimerun {

// Either checks the month (--check) or writes its payroll file to --output. Missing data reported
// by the handover is printed on out and ends with kFlagged. Success prints the month, or else the
// path, format word and SHA-256 of the file.
int Payroll(Context& c)
{
    int status = 0;
    // On an invalid month the status is returned as MonthArgument set it.
    const QDate first = MonthArgument(c, QStringLiteral("payroll"), &status);
    if (!first.isValid())
        return status;
    // args[0] is the command word; anything after it is refused, since the file is given as
    // --output's value.
    if (c.call.args.size() != 1)
        return Usage(c.err, QStringLiteral("payroll erwartet keine weiteren Wörter; die Datei steht nach --output"));
    const bool checkOnly = c.call.flags.contains(QStringLiteral("check"));
    // The check alone asks for everything the strictest file needs, LODAS's, unless told.
    const QString word = c.call.values.value(QStringLiteral("format"), checkOnly ? QStringLiteral("lodas") : QString());
    const std::optional<payroll::PayrollFormat> format = payroll::PayrollFormatFromWord(word);
    if (!format)
        return Usage(c.err, QStringLiteral("payroll braucht --format lodas, lug oder csv"));
    const QString path = c.call.values.value(QStringLiteral("output"));
    if (!checkOnly && path.isEmpty())
        return Usage(c.err, QStringLiteral("payroll braucht --output DATEI (oder --check für den Prüflauf allein)"));
    // contains, not isEmpty: even an empty --output value is refused together with --check.
    if (checkOnly && c.call.values.contains(QStringLiteral("output")))
        return Usage(c.err, QStringLiteral("--check schreibt keine Datei; --output gilt nur ohne --check"));

    payroll::PayrollHandover handover(c.archive, PayrollSource(), c.names);
    QStringList findings;
    QString error, hash;
    const QString monthText = first.toString(QStringLiteral("MM.yyyy"));
    const bool ok = checkOnly ? handover.check(first, *format, &findings, &error)
                              : handover.write(first, *format, path, &findings, &hash, &error);
    // Findings are handled before ok is looked at, so a run that both found gaps and failed ends
    // with kFlagged, and its error text is not printed.
    if (!findings.isEmpty()) {
        PrintLine(c.out, QStringLiteral("Der Monat %1 kann nicht an die Lohnabrechnung übergeben werden; es fehlt:")
                             .arg(monthText));
        for (const QString& finding : findings)
            PrintLine(c.out, QStringLiteral("  ") + finding);
        return kFlagged;
    }
    if (!ok)
        return Fail(c.err, error);
    if (checkOnly)
        PrintLine(c.out, QStringLiteral("Der Monat %1 kann an die Lohnabrechnung übergeben werden.").arg(monthText));
    else
        PrintLine(c.out, QStringLiteral("%1 an die Lohnabrechnung übergeben: %2 (%3), SHA-256 %4")
                             .arg(monthText, QDir::toNativeSeparators(path), payroll::PayrollFormatWord(*format), hash));
    return 0;
}

} // namespace hlctl::worktimerun
