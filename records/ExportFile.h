#pragma once
// Writing the export into a file: the header only into an empty file, an existing file
// appended to only when the user agrees, and never shortened. Only a regular file is
// written (ExportTarget): the new lines go to its end under its lock, synced to the disk; a
// write that fails is cut back to the old length, so a half export never remains.
#include <QString>

#include <ctime>
#include <functional>

namespace records {

class DataImage;

class ExportFile {
public:
    enum class Result {
        Written,
        Declined,   // the file held data and the question was answered no; it is unchanged
        OpenFailed, // "Datei kann nicht geöffnet werden"; nothing written
        WriteFailed // the file is back at its old length
    };

    // Asked when the file already holds data:
    // "Die Datei enthält bereits Daten.\nSollen die neuen Daten angehängt werden?"
    using AppendQuestion = std::function<bool()>;

    // `now` dates a date-corrected readout without a read time of its own. On a failure
    // *error holds the text for the user.
    static Result Append(const QString& path, const DataImage& image, const AppendQuestion& ask, std::time_t now,
                         QString* error);

    // The same for lines made elsewhere: the header first into an empty file, then `rows`.
    // The question is asked without holding the file's lock.
    static Result AppendRows(const QString& path, const QByteArray& rows, const AppendQuestion& ask, QString* error);

    static QString AppendQuestionText();
    static QString OpenFailedText();
};

} // namespace records
