#pragma once
// hlctl: every terminal transaction, headless. A table of commands (CommandTable), each
// naming the program it stands for (its link profile and the settings group of its port)
// and its texts. Each command runs its transaction on the calling thread with that profile
// and returns the process's exit status: 0 success, the final result code of a failed
// transaction (6 line error, 8 port error, 9 checksum error, 12 terminal not empty), 2 for
// wrong usage or a file that cannot be read or written.
#include <QStringList>

#include <cstdio>
#include <functional>

namespace hlctl::HlctlCommand {

// The application object a run needs: a core application, or a GUI application for a run
// that draws with Qt Gui (Command::draws: archive timesheet into a PDF).
enum class Application { Core, Gui };
// Makes the application object of that kind. Called once per run, when the command line
// has been parsed and before anything is written or a command runs; empty: the caller has
// made one already.
using ApplicationStart = std::function<void(Application)>;

// `args` without the program name. Output goes to `out`, messages and progress to `err`.
// Output that could not be written is said on `err`, and the status is then 2 (or the
// command's own failure).
int Run(const QStringList& args, std::FILE* out = stdout, std::FILE* err = stderr,
        const ApplicationStart& start = {});
// The program: argv as bytes (an argument that is no valid text is refused, exit 2,
// nothing touched). SIGINT and SIGTERM end a running transaction at its next exchange,
// with the port closed and its settings restored and no file written; the process
// then ends by that signal. In collect's archive and export steps, which may wait on a
// database server, it ends at once (EndAtOnceOnSignal), and nothing is deleted. A
// file-size limit is a failed write, not SIGXFSZ.
int Main(int argc, char** argv, std::FILE* out = stdout, std::FILE* err = stderr, const ApplicationStart& start = {});
// The whole tool's usage (--help) and one command's (COMMAND --help; empty for a name
// that is no command).
QString Usage();
QString CommandUsage(const QString& command);

} // namespace hlctl::HlctlCommand
