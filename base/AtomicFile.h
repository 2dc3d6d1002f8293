#pragma once
// Writing a whole file so that nothing but the named regular file can ever change, and it
// only once all of the new content has been written.
#include <QByteArray>
#include <QString>

namespace base {

class AtomicFile {
public:
    // Writes `bytes` as the file `path`: into a new hidden file beside it, every write and
    // the final flush to the disk checked, then renamed over `path` in one step. Replaces
    // only a regular file (a symbolic link to one: the file it points to, the link stays)
    // or creates a new one with the usual permissions (0666 less the umask the program
    // started with; the umask is never touched later); a replaced file keeps its
    // permissions. A directory, a device, a pipe, a socket or a link to nothing is refused
    // and left alone. On failure the previous file is unchanged, no hidden file is left,
    // and *reason is the text for the user (e.g. "Zugriff verweigert.").
    // A file-size limit must not end the process: the program ignores SIGXFSZ, so that it
    // shows up here as a failed write.
    static bool Write(const QString& path, const QByteArray& bytes, QString* reason);
    // The same for a file that must not exist yet: nothing at `path` is ever replaced (a
    // name taken meanwhile fails with "Eine Datei dieses Namens gibt es bereits."), and the
    // file appears whole or not at all.
    static bool WriteNew(const QString& path, const QByteArray& bytes, QString* reason);
};

} // namespace base
