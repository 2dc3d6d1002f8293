#include "archive/Actor.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace archive {

namespace {

QString& override()
{
    static QString actor;
    return actor;
}

} // namespace

QString Actor::Current()
{
    if (!override().isEmpty())
        return override();
    // The account the process runs as, not a variable a caller may have set.
    const passwd* entry = ::getpwuid(::geteuid());
    const QString user = entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("?");
    const QString host = QSysInfo::machineHostName();
    return user + QLatin1Char('@') + (host.isEmpty() ? QStringLiteral("?") : host);
}

void Actor::SetOverride(const QString& actor) { override() = actor; }

} // namespace archive
