#pragma once
// The sqlite3 connection under a Qt SQL SQLite connection, so that rows can be read through
// SQLite's own interface, without a QVariant per value. Only when the driver's SQLite is the
// very library this program calls (Debian's Qt plugin links the system libsqlite3, as this
// program does): a handle of a copy built into the plugin must never reach another copy's
// functions. Without one, the caller reads through Qt SQL.
#include <QSqlDatabase>

struct sqlite3;

namespace archive {

class SqliteHandle {
public:
    // The connection of `db` (open, driver QSQLITE); null when there is none this program may use.
    static sqlite3* Of(const QSqlDatabase& db);
};

} // namespace archive
