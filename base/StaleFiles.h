#pragma once
// What a killed write leaves behind, cleared at the next write: the hidden file beside a
// target that AtomicFile writes into (".NAME.XXXXXX"), a workbook's temporary folder. Only
// our own (owned by this user), and only one untouched for kAge: a file being written is
// touched by every write, so another program's write in progress is never taken.
#include <QString>

namespace base {

class StaleFiles {
public:
    static constexpr int kAgeSeconds = 15 * 60;

    // Removes the entries of `folder` named `prefix` and six letters or digits (what mkstemp
    // and QTemporaryDir make of "XXXXXX"; e.g. prefix ".out.pdf."), owned by this user and
    // not modified for kAgeSeconds: regular files, or with `folders` folders with everything
    // in them. Failures are passed over: clearing is a courtesy, never a reason for the write
    // itself to fail.
    static void Remove(const QString& folder, const QString& prefix, bool folders);
};

} // namespace base
