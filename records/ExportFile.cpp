#include "records/ExportFile.h"

#include "records/DataImage.h"
#include "records/ExportLines.h"
#include "records/ExportTarget.h"


namespace records {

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
                                          QString* error)
{
    ExportTarget target;
    if (!target.open(path, error))
        return Result::OpenFailed;
    // The header is decided under the lock, from the length the lines will follow. The lock
    // is not held while the user is asked; the length is looked at again after.
    bool agreed = false;
    qint64 length = target.size();
    while (length != 0 && !agreed) {
        target.unlock();
        if (!ask || !ask())
            return Result::Declined;
        agreed = true;
        if (!target.lock()) {
            *error = OpenFailedText();
            return Result::OpenFailed;
        }
        length = target.size();
    }
    if (length < 0) {
        *error = OpenFailedText();
        return Result::OpenFailed;
    }
    const QByteArray lines = (length == 0 ? ExportHeader() : QByteArray()) + rows;
    if (target.append(lines, error))
        return Result::Written;
    target.removeIfMadeEmpty();
    return Result::WriteFailed;
}

} // namespace records
