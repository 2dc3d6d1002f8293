/*
 * Builds the user's refusal sentence, naming the archive's first and last day as dd.MM.yyyy.
 */
#include "archive/SupportedDays.h"

namespace archive {

QString SupportedDays::RangeText()
{
    return QStringLiteral("Das Archiv kennt nur die Tage vom %1 bis zum %2.")
        .arg(First().toString(QStringLiteral("dd.MM.yyyy")), Last().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace archive
