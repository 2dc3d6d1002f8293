#pragma once
// What a failed write means for the user, from the system's error number: a full disk or
// quota, a file grown beyond its limit, a disk that reported a fault or is read-only, each
// said as such; anything else as a write error.
#include <QString>

namespace base {

class WriteError {
public:
    // One German sentence: "Der Datenträger ist voll." for ENOSPC and EDQUOT, ...; the
    // caller names the file.
    static QString Text(int systemError);
};

} // namespace base
