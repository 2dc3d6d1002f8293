#include "archivewindow/CollectChoices.h"

#include <QDir>
#include <QSettings>

namespace archivewindow {

CollectChoices CollectChoices::Load()
{
    const QSettings settings;
    CollectChoices choices;
    choices.exportFile = settings.value(QLatin1String(kExportFileKey)).toString();
    choices.deleteAfter = settings.value(QLatin1String(kDeleteAfterKey), false).toBool();
    return choices;
}

bool CollectChoices::store(QString* error) const
{
    QSettings settings;
    // Without an organisation name (a bare process, a test) the settings start in AccessError
    // for the organisation's common file; only what this write does is judged then.
    const bool soundBefore = settings.status() == QSettings::NoError;
    if (settings.isWritable()) {
        settings.setValue(QLatin1String(kExportFileKey), exportFile);
        settings.setValue(QLatin1String(kDeleteAfterKey), deleteAfter);
        settings.sync();
        if (!soundBefore || settings.status() == QSettings::NoError)
            return true;
    }
    if (error)
        *error = QStringLiteral("Die Einstellungen zum Einsammeln können nicht gespeichert werden (%1).")
                     .arg(QDir::toNativeSeparators(settings.fileName()));
    return false;
}

} // namespace archivewindow
