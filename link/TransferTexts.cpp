#include "link/TransferTexts.h"

#include "link/TransferJob.h"

namespace hl {

QString TransferFailureText(int code)
{
    switch (code) {
    case TR_LINE_ERROR: return QStringLiteral("Schnittstellenfehler");
    case TR_PORT_ERROR: return QStringLiteral("Schnittstelle kann nicht geöffnet werden");
    case TR_CHECK_ERROR: return QStringLiteral("Fehler Checksumme");
    default: return {};
    }
}

} // namespace hl
