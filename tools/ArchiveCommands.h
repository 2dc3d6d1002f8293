#pragma once
// hlctl archive: what the archive of collected readouts holds, as tab-separated text.
//   list      every row (events, day totals), in the export's line format under its header;
//             an event still running at its read shows "offen" as its duration
//   totals    per ident, day and key: the time on that key that day ("+ offen" after it
//             while an event of it still runs), with the ident's name
//   summary   the sums of hlctl summary over every readout, one table per person under a
//             heading line (name, ident, period); each row counts once
//   name      gives an ident the name it is shown with; names lists them
//   check-file the SQLite file's integrity, read whole (a collection reads it whole only when
//             it is not as the last collection left it, or every few weeks: FileCheckNote)
//   export    the closed rows of list as an ASCII export into a file ("-": standard output);
//             open rows are left out (said on the error stream), as an export is paid from;
//             it holds what the terminals recorded, never a correction
// list and totals show the rows corrected (CorrectedRows), with --raw as recorded; rows of a
// closed month that came after its close are left out and counted on the error stream.
#include "archive/Archive.h"
#include "tools/Command.h"
#include "tools/SummaryCommand.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace hlctl {

struct ArchiveQuery {
    QString folder;   // --archive
    QString database; // --database
    archive::ArchiveFilter filter;
    bool raw = false; // --raw: list and totals as the terminals recorded them, without corrections
};

// list, totals and export stream the rows from the archive to their output: the memory they
// take does not grow with the archive.
namespace ArchiveCommands {

// The group's row: archive, with the checks of its options and its words.
std::vector<Command> Rows();
// The same sums as an .xlsx file at `output` (bytes of a file name, replaced only when it
// is a regular file, and only whole): a worksheet per person with the heading line above
// the table; without any amounts one sheet that says so. 2 after saying why the archive
// could not be read or the file not written, which then is as it was.
int SummaryXlsx(const ArchiveQuery& query, records::SummaryPeriod period, const QString& output, std::FILE* err);
// What SummaryXlsx writes the workbook with: spreadsheet::SummaryWorkbook::Write. The
// workbook library is not linked by these commands (the man pages read their table, and
// every other command starts without it): the program hands it in (HlctlProgram, from its
// sheet module). Without one, SummaryXlsx says that it could not write the workbook
// (status 2).
using SummaryWorkbook =
    std::function<bool(archive::Archive& archive, const archive::ArchiveFilter& filter,
                       const std::map<std::int32_t, QString>& names, records::SummaryPeriod period,
                       const QString& path, QString* error)>;
void SetSummaryWorkbook(SummaryWorkbook write);

// Opens `archive` and reads the names of its idents; false after saying why not (an address
// refused is said as the --database option's).
bool OpenWithNames(archive::Archive& archive, const ArchiveQuery& query, std::map<std::int32_t, QString>* names,
                   std::FILE* err);

// Exit status 0 after saying that the file is sound, or 2 after saying what is damaged
// (nothing is written to it then) or why it cannot be read.
int CheckFile(const ArchiveQuery& query, std::FILE* out, std::FILE* err);
// Exit status 0, or 2 when the archive cannot be read or the target not written.
int List(const ArchiveQuery& query, std::FILE* out, std::FILE* err);
int Totals(const ArchiveQuery& query, std::FILE* out, std::FILE* err);
// As hlctl export: the header only into an empty file, a file with data appended to
// only with `append`.
int Export(const ArchiveQuery& query, const QString& target, bool append, std::FILE* out, std::FILE* err);

// Per ident with amounts in the filter's days, in ident order: a heading line (name,
// ident, period: the filter's days, else the first and last day with amounts), then the
// tables of SummaryCommand::Tables; an empty line between persons. Days outside --from
// and --to count nothing, also of an event that runs into them. Csv starts with a byte
// order mark.
int Summary(const ArchiveQuery& query, records::SummaryPeriod period, SummaryCommand::Format format, std::FILE* out,
            std::FILE* err);
// The heading line of a person's tables.
QString SummaryHeading(const QString& name, std::int32_t ident, QDate from, QDate to);

// `name` (empty: removed) for the ident in `ident`; exit status 2 for an ident that is no
// number or a name the archive refuses, with the reason.
int SetName(const ArchiveQuery& query, const QString& ident, const QString& name, std::FILE* err);
// "Ident-Nummer\tName" and a line per named ident.
int Names(const ArchiveQuery& query, std::FILE* out, std::FILE* err);

// "TT.MM.JJJJ" or "JJJJ-MM-TT"; invalid for anything else.
QDate ParseDate(const QString& text);
// The header of totals.
QByteArray TotalsHeader();
// The totals of `records`, given in the archive's order (ident, start): key events and
// day totals summed per ident, day and key, in that order (TotalsStream); states count nothing; a sum with an open event is marked "+ offen". Each
// line names its ident as archive::PersonLabel::Of does.
QByteArray TotalsLines(const std::vector<archive::ArchiveRecord>& records,
                       const std::map<std::int32_t, QString>& names = {});

} // namespace ArchiveCommands

} // namespace hlctl
