#include "base/StaleFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace base {

void StaleFiles::Remove(const QString& folder, const QString& prefix, bool folders)
{
    const QDir dir(folder);
    const std::time_t now = QDateTime::currentSecsSinceEpoch();
    const QStringList names =
        dir.entryList((folders ? QDir::Dirs : QDir::Files) | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // Compared as text, not as a wildcard: a file's own name may hold "*" or "[".
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix) ||
            !std::all_of(name.end() - 6, name.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
            continue;
        const QString path = dir.filePath(name);
        struct stat st {};
        // lstat: a link is never followed, so nothing outside the folder is touched.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid() ||
            now - st.st_mtime < kAgeSeconds)
            continue;
        if (folders && S_ISDIR(st.st_mode))
            QDir(path).removeRecursively();
        else if (!folders && S_ISREG(st.st_mode))
            ::unlink(QFile::encodeName(path).constData());
    }
}

} // namespace base
