/*
 * Parses a PostgreSQL connection URL into host, port, user, password, database name, timeout and
 * password file. It also masks the password for display and builds the driver's option string.
 * Parse puts the Shown form into its error text, so a refused address is never echoed with its
 * password. PasswordWarning uses Shown to detect whether a password is present at all.
 */
#include "archive/DatabaseAddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace archive {

QString DatabaseAddress::Shown(const QString& url)
{
    // The user information ends at the last "@" of the text; the password follows its first ":".
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    const qsizetype from = scheme == -1 ? 0 : scheme + 3;
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'));
    if (at < from)
        return url;
    const qsizetype colon = url.indexOf(QLatin1Char(':'), from);
    if (colon == -1 || colon > at)
        return url;
    return url.left(colon + 1) + QStringLiteral("***") + url.mid(at);
}

QString DatabaseAddress::PasswordWarning(const QString& url)
{
    // Shown changes the text only when a password is present, so an unchanged text needs no
    // warning.
    if (Shown(url) == url)
        return {};
    return QStringLiteral("Warnung: Das Passwort in der Datenbankadresse ist für jeden Benutzer dieses Rechners "
                          "sichtbar (ps). Sicherer steht es in der Passwortdatei ~/.pgpass (nur für den Besitzer "
                          "lesbar), in PGPASSWORD oder in einer mit ?passfile=DATEI genannten Datei.");
}

bool DatabaseAddress::Parse(const QString& url, DatabaseAddress* address, QString* error)
{
    auto refuse = [&](const QString& why) {
        *error = QStringLiteral("Archiv: Datenbankadresse postgresql://[BENUTZER[:PASSWORT]@][HOST][:PORT]/NAME "
                                "erwartet, nicht \"%1\"%2")
                     .arg(Shown(url), why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
        return false;
    };
    // Requires a strictly valid URL with scheme postgresql or postgres and at least one character
    // after "/" as the database name.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() ||
        (parsed.scheme() != QLatin1String("postgresql") && parsed.scheme() != QLatin1String("postgres")) ||
        parsed.path().size() < 2)
        return refuse({});
    DatabaseAddress a;
    const QUrlQuery query(parsed);
    // A host query item, a socket folder, takes precedence over the URL's host.
    const QString socketFolder = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    a.host = socketFolder.isEmpty() ? parsed.host() : socketFolder;
    // QUrl gives -1 when no port is written.
    a.port = parsed.port();
    a.user = parsed.userName(QUrl::FullyDecoded);
    a.password = parsed.password(QUrl::FullyDecoded);
    a.name = parsed.path(QUrl::FullyDecoded).mid(1);
    if (query.hasQueryItem(QStringLiteral("connect_timeout"))) {
        bool ok = false;
        a.connectTimeout = query.queryItemValue(QStringLiteral("connect_timeout")).toInt(&ok);
        // libpq takes less than 2 s as 2 s, and 0 as waiting for ever: neither is offered.
        if (!ok || a.connectTimeout < 2 || a.connectTimeout > 3600)
            return refuse(QStringLiteral("connect_timeout: Sekunden 2..3600"));
    }
    a.passfile = query.queryItemValue(QStringLiteral("passfile"), QUrl::FullyDecoded);
    // The driver's options are separated by ";" (connectOptions).
    if (a.passfile.contains(QLatin1Char(';')))
        return refuse(QStringLiteral("passfile: ein Dateiname ohne \";\""));
    *address = a;
    return true;
}

QString DatabaseAddress::connectOptions() const
{
    QString options = QStringLiteral("connect_timeout=%1;options='-c statement_timeout=%2 -c client_min_messages=warning'")
                          .arg(connectTimeout)
                          .arg(kStatementTimeoutMs);
    if (!passfile.isEmpty()) {
        // A value of libpq's connection string: quoted, its quotes and backslashes escaped.
        QString quoted = passfile;
        // Backslashes are doubled first so that the ones added before quotes are not doubled
        // again: a'b\c becomes a\'b\\c.
        quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("\\'"));
        options += QStringLiteral(";passfile='%1'").arg(quoted);
    }
    return options;
}

} // namespace archive
