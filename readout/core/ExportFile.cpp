/*
 * Appends export rows to a text file, writing the header only into an empty file and asking before
 * adding to one that has data. A failed write tries to cut the file back to its old length, so the
 * file either gains every new line or, when the cut-back works, keeps its old contents.
 */
#include "readout/core/ExportFile.h"

#include "readout/core/DataImage.h"
#include "readout/core/ExportLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hlminid {

QString ExportFile::AppendQuestionText()
{
    return QStringLiteral("Die Datei enthält bereits Daten.\nSollen die neuen Daten angehängt werden?");
}

QString ExportFile::OpenFailedText() { return QStringLiteral("Datei kann nicht geöffnet werden"); }

ExportFile::Result ExportFile::Append(const QString& path, const DataImage& image, const AppendQuestion& ask,
                                      std::time_t now, QString* error)
{
    return AppendRows(path, ExportRows(image, now), ask, error);
}

ExportFile::Result ExportFile::AppendRows(const QString& path, const QByteArray& rows, const AppendQuestion& ask,
                                          QString* error, qint64* oldLengthOut)
{
    // Read and write, created when missing, never truncated; unbuffered, so that the new
    // lines reach the file in the one write below.
    QFile file(path);
    // A directory is refused before open; ReadWrite keeps the existing contents, and the seek to
    // the old end then places the new lines after them.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *error = OpenFailedText();
        return Result::OpenFailed;
    }
    const qint64 oldLength = file.size();
    if (oldLengthOut)
        *oldLengthOut = oldLength;
    QByteArray lines;
    // Only a file of length 0 gets the header; for a non-empty file an empty ask counts as
    // declined, and a decline returns before anything is written.
    if (oldLength == 0)
        lines = ExportHeader();
    else if (!ask || !ask())
        return Result::Declined;
    lines += rows;

    if (!file.seek(oldLength) || file.write(lines) != lines.size() || !file.flush()) {
        // The cut-back removes whatever part of the lines got in; the error text adds a sentence
        // when even the cut-back failed.
        const bool cutBack = file.resize(oldLength);
        *error = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.%2")
                     .arg(QDir::toNativeSeparators(path),
                          cutBack ? QString() : QStringLiteral(" Sie konnte nicht auf ihre alte Länge gekürzt werden."));
        return Result::WriteFailed;
    }
    return Result::Written;
}

} // namespace hlminid
