#pragma once
// One run of an hlctl command: its arguments, its flags, its output, and its transactions on
// the port of the program it stands for.
#include "link/LinkProfile.h"
#include "link/TransferJob.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace hlctl {

// Runs one transaction over the chosen port with the command's profile, shows its progress
// and its failure text, and returns its final code.
using JobRunner = std::function<int(hl::Transaction, hl::TransferAreaPtr)>;

// The program a command stands for: its link profile and the settings group of its port.
struct Program {
    hl::LinkProfile profile;
    QString group;
};
const Program& SetupProgram();
const Program& ReadoutProgram();

struct Invocation {
    QStringList args;
    QStringList flags;                // the command's own flags that were given, without dashes
    QMap<QString, QString> values;    // the values of the command's options that take one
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
    int run(hl::Transaction transaction, hl::TransferAreaPtr area) const;
    // The same, as the readout commands take it.
    JobRunner runner() const;
};

} // namespace hlctl
