/*
 * Maps a failed write's system error number to a German sentence for the user; any number not
 * listed, zero included, gets the general write error.
 */
#include "base/WriteError.h"

#include <cerrno>

namespace base {

QString WriteError::Text(int systemError)
{
    switch (systemError) {
    case ENOSPC:
        return QStringLiteral("Der Datenträger ist voll.");
    case EDQUOT:
        // Told apart from ENOSPC only by naming the user's quota as the cause.
        return QStringLiteral("Der Datenträger ist voll: der für diesen Benutzer erlaubte Platz ist verbraucht.");
    case EFBIG:
        return QStringLiteral("Die Datei wäre größer, als das System für eine Datei erlaubt.");
    case EIO:
        return QStringLiteral("Der Datenträger hat einen Fehler gemeldet.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    default:
        return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten.");
    }
}

} // namespace base
