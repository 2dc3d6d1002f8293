#pragma once
// hlctl archive: working time against target time.
//   plan IDENT --from DATUM "Mo-Do=8:00 Fr=6:00"   a weekly plan from a day on (--remove: away)
//   plans                                           every plan
//   holiday land CODE | add DATUM NAME | remove DATUM, holidays   the Bundesland, company days
//   absence IDENT DATUM[..DATUM] Urlaub|Krank (--remove), absences
//   balance IDENT --from DATUM H:MM                 the opening overtime balance
//   office [NAME]                                   the office's name on the timesheet
//   summary --soll                                  Ist, Soll, Differenz, Saldo per period
//   check                                           the days to look at; exit 1 when any
//   timesheet --month MM.JJJJ [--ident N]... DATEI.pdf|DATEI.xlsx
//   payroll --month MM.JJJJ --format lodas|lug|csv --output DATEI [--check]
//                                                   the month to payroll; exit 1 when refused
#include "payroll/PayrollHandover.h"
#include "reports/TargetTable.h"
#include "tools/ArchiveCommands.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace hlctl {

// An option the working-time commands add to `archive`'s.
struct WorktimeOption {
    QString name;
    QString help;
    QString valueName = QString(); // empty for a switch
};

// What the command line gave a working-time command: `args` from the subcommand's name on.
struct WorktimeCall {
    ArchiveQuery query; // --from/--to/--ident already read into its filter
    QStringList args;
    QMap<QString, QString> values;
    QStringList flags;
};

namespace WorktimeCommands {

const std::vector<WorktimeOption>& Options();
// Whether `subcommand` (with `flags`) is one of these.
bool Handles(const QString& subcommand, const QStringList& flags);
// Whether the one in `args` (from the subcommand's name on) draws with Qt Gui, and so runs in
// a GUI application: timesheet into a PDF, that is into any file but a workbook (.xlsx),
// which is written without drawing.
bool Draws(const QStringList& args);
// Exit status: 0; 1 from check when a day is flagged; 2 for wrong usage, a refused value
// or an archive that cannot be read or written, after saying why.
int Run(const WorktimeCall& call, std::FILE* out, std::FILE* err);

// What timesheet writes the month with: timesheet::MonthTimesheet::Write, without its last
// argument (the sheets' writer). It draws its PDF with Qt Gui, which these commands do not
// link (the man pages read their table): the program hands it in (HlctlProgram). Without
// one, timesheet says that it could not write the timesheet (status 2).
using MonthTimesheet =
    std::function<bool(archive::Archive& archive, const std::map<std::int32_t, QString>& names, QDate month,
                       std::vector<std::int32_t> idents, const QString& path, QDate today, QString* error)>;
void SetMonthTimesheet(MonthTimesheet write);

// Writes the working-time summary (summary --soll --format xlsx) to the file: the sheet
// module's spreadsheet::SummaryWorkbook::WriteTargets. Unset: such a summary fails.
using TargetWorkbook =
    std::function<bool(const std::vector<reports::TargetTable>& persons, const QString& path, QString* error)>;
void SetTargetWorkbook(TargetWorkbook write);

// Where payroll takes the month's buckets and the payroll settings from: by default
// payroll::BookPayrollSource::Read; the tests hand in their own month.
void SetPayrollSource(payroll::PayrollHandover::Source source);

} // namespace WorktimeCommands

} // namespace hlctl
