#pragma once
// The manual pages of the programs, assembled at build time: a hand-written frame (name,
// description, exit status, files, examples) around the sections made from each program's
// own option table, so that --help and the manual page never drift apart. A frame names
// where a generated section goes with a comment line of its own, `.\" @NAME@`.
#include <QString>

#include <map>

namespace manpage::ManPage {

// The generated sections of `program` (hlctl, hlsim, hlmini, hlminid) by their marker
// names: OPTIONS for every program, COMMANDS for hlctl. Empty for any other name.
std::map<QString, QString> Sections(const QString& program);

// `frame` with each marker line replaced by its section. False, with the reason in `error`,
// when the frame has a marker no section fills or leaves a section out.
bool Assemble(const QString& frame, const std::map<QString, QString>& sections, QString* page, QString* error);

} // namespace manpage::ManPage
