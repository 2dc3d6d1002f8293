#pragma once
// hlctl's readout commands: read the terminal's data into a ".hld" file as hlminid saves it
// after "Daten lesen", list a ".hld" file, export it as the ASCII export does.
#include "tools/Command.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace hlminid {
class CHLminiDDoc;
}

namespace hlctl::ReadoutCommands {

// The group's rows (read-data, list, export), in the order of the usage.
std::vector<Command> Rows();

// Each returns the process's exit status: 0, a failed read's final code (6, 8, 9), or 2
// for a file that cannot be read or written.

// Reads the whole memory and saves it to `file`; on any failure no file is written and
// an existing one is left as it was. In daily statistics with an implausible terminal
// date, says so on `err`; `correctDate` then dates the days back from today.
int ReadData(const JobRunner& run, const QString& file, bool correctDate, std::FILE* err);
// The read alone: on success (0) the document holds what hlminid holds after "Daten
// lesen" (read time, date correction, decoded events); else the read's final code and
// the document as it was.
int Read(const JobRunner& run, bool correctDate, std::FILE* err, hlminid::CHLminiDDoc* doc);

// The listing, one line per event or per day and key.
int List(const QString& file, std::FILE* out, std::FILE* err);

// The export into `target` ("-": header and lines to `out`). A file that already holds
// data is appended to only with `append`; otherwise it is left unchanged (status 2).
int Export(const QString& file, const QString& target, bool append, std::FILE* out, std::FILE* err);
// Export lines `rows` written as Export writes them.
int WriteExport(const QByteArray& rows, const QString& target, bool append, std::FILE* out, std::FILE* err);

} // namespace hlctl::ReadoutCommands
