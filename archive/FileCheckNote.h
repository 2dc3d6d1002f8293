#pragma once
// What an SQLite archive's file was like when a collection last left it sound, kept beside it
// as "<file>.checked" (one line of text): the file's change counter (bytes 24 to 27 of its
// header, which SQLite raises with every transaction it commits to the file), its inode, size
// and modification time, and when the file was last checked whole.
//
// A file that still matches its note has been written to by nobody since that collection,
// which found it sound and wrote only through SQLite: it need not be read whole again until
// the last whole check is kFullCheckDays old. Any other program's write (another connection,
// the sqlite3 shell, a restored backup, a copy over it) changes at least one of these, and
// the next collection checks the whole file. A damaged, missing or unreadable note is no
// note: the whole file is checked.
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace archive {

class FileCheckNote {
public:
    // How long a whole check counts for a file nobody else has written to since.
    static constexpr int kFullCheckDays = 30;

    // The note's path for the archive file `file`.
    static QString PathFor(const QString& file);

    // When the whole of `file` was last found sound, if `file` is still as its note says;
    // an invalid time when it is not, or when there is no usable note.
    static QDateTime CheckedWhole(const QString& file);

    // Notes `file` as it is now, found sound whole at `checkedWhole`. False with *error
    // (the reason) when the note could not be written; the previous note is then unchanged
    // or gone, and the next collection checks the whole file.
    static bool Write(const QString& file, const QDateTime& checkedWhole, QString* error);

    // Removes the note of `file`, so that the next collection checks the whole file. False
    // when a note is there and stays.
    static bool Remove(const QString& file);

private:
    struct FileState {
        std::uint32_t counter = 0;
        std::uint64_t inode = 0;
        std::int64_t size = -1;
        std::int64_t modifiedNs = -1;
        bool operator==(const FileState&) const = default;
    };
    // The state of `file` now; false when it cannot be read.
    static bool StateOf(const QString& file, FileState* state);
};

} // namespace archive
