#pragma once
// One run of a working-time command of hlctl archive over the open archive with its names,
// and the commands that set what working time is measured against (WorktimeSettings.cpp).
#include "tools/WorktimeCommands.h"

#include "archive/Archive.h"
#include "reports/Table.h"

#include <QDate>
#include <QString>

#include <cstdio>
#include <map>

namespace hlctl::worktimerun {

inline constexpr int kFlagged = 1;
inline constexpr int kFailed = 2;

inline QString Dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

// Says why on the error stream; kFailed.
int Fail(std::FILE* err, const QString& why);
// The same, with the pointer to the command's help.
int Usage(std::FILE* err, const QString& why);
// A whole decimal ident; false for anything else.
bool IdentOf(const QString& text, std::int32_t* ident);

struct Context {
    const WorktimeCall& call;
    std::FILE* out;
    std::FILE* err;
    archive::Archive archive;
    std::map<std::int32_t, QString> names;

    // Opens the archive and reads its names; false after saying why not.
    bool open();
    QString label(std::int32_t ident) const;
    int done(bool ok, const QString& error) { return ok ? 0 : Fail(err, error); }
};

// The settings: plan, plans, holiday (land, region, eve, add, remove), holidays, absence, absences, balance, office. Each
// returns the exit status after saying what went wrong.
int Plan(Context& c);
int Plans(Context& c);
int Holiday(Context& c);
int Holidays(Context& c);
// holiday region: the region set and those of the Land (without a name), or sets it.
int Region(Context& c);
int Absence(Context& c);
int Absences(Context& c);
int Balance(Context& c);
int Office(Context& c);

// The first day of the month of --month MM.JJJJ; null after saying that `command` needs it.
QDate MonthOption(Context& c, const QString& command);

// Payroll (PayrollCommands.cpp): payout (add, --remove), payouts, person (personnel number and
// cost centre), wage-type, wage-types; the office's numbers for office; the hour buckets below
// summary --soll --buckets.
int Payout(Context& c);
int Payouts(Context& c);
int Person(Context& c);
int WageType(Context& c);
int WageTypes(Context& c);
// office --adviser N --client N: sets them (an empty one removes it); true when either was given.
bool OfficeNumbers(Context& c, int* status);
// The office's numbers as lines below its name, when set.
int PrintOfficeNumbers(Context& c);
// The table of `ident`'s hour buckets per month from `from` to `to`; false after saying why.
bool BucketTable(Context& c, std::int32_t ident, QDate from, QDate to, reports::Table* table);

// The book (BookCommands.cpp): correct (end, add, change, remove, acknowledge, withdraw),
// corrections, log, verify (1 when something no longer matches), close, reopen, closes.
int Correct(Context& c);
int CorrectionList(Context& c);
int Log(Context& c);
int Verify(Context& c);
int Close(Context& c);
int Reopen(Context& c);
int Closes(Context& c);
// The first day of --month MM.JJJJ; null after saying why not (*status the exit status),
// naming `command` ("timesheet", "payroll") when it is missing or not a month.
QDate MonthArgument(Context& c, const QString& command, int* status);
// The month to payroll (PayrollFileCommand.cpp): its check alone (--check) or its file; 1 when
// the check refuses, after listing what is missing.
int Payroll(Context& c);
const payroll::PayrollHandover::Source& PayrollSource();
// What the timesheet of a month is written with, as the program handed it in.
const WorktimeCommands::MonthTimesheet& TimesheetWriter();

} // namespace hlctl::worktimerun
