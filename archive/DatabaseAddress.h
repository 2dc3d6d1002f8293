#pragma once
// The address of a PostgreSQL archive as the user gives it:
//   postgresql://[USER[:PASSWORD]@][HOST][:PORT]/NAME[?host=SOCKETFOLDER][&connect_timeout=SECONDS]
//                [&passfile=FILE]
// ("postgres://" too). Checked before anything else is done, so that a mistake is known at
// once and not after reading a terminal; a password is never shown back. A password in the
// address is on the command line, which every user of the machine sees (ps): without one,
// the server's client library takes it from PGPASSWORD, from the password file ~/.pgpass
// (PGPASSFILE), or from the file given as passfile.
#include <QString>

namespace archive {

struct DatabaseAddress {
    QString host; // a name, an address, or a socket folder (starting with "/")
    int port = -1;
    QString user, password, name;
    QString passfile; // the password file, when the address names one
    int connectTimeout = 10; // seconds for the whole connection, before the server has answered

    // False, with *error the text for the user (the URL shown without its password), for
    // anything that is no such address.
    static bool Parse(const QString& url, DatabaseAddress* address, QString* error);
    // `url` with the password, if any, replaced by "***"; for any text, also a malformed one.
    static QString Shown(const QString& url);
    // The warning for an address that holds a password; empty for one without.
    static QString PasswordWarning(const QString& url);
    // The driver's connection options: the connect time-out; a statement time-out, so that a
    // server that stops answering a statement, or a lock that is never given, ends the run;
    // and no NOTICE lines on the user's terminal; the password file when one is named.
    QString connectOptions() const;

    static constexpr int kStatementTimeoutMs = 120'000;
};

} // namespace archive
