#pragma once
// A connection through Qt's SQLite driver, loaded by itself. Qt's driver lookup by name
// (QSqlDatabase::addDatabase("QSQLITE"), isDriverAvailable) first reads every driver plug-in
// in its folder, the PostgreSQL one too, for their names: work and files that an SQLite
// archive never needs, on every command. The plug-in is taken from Qt's plug-in folder
// (QLibraryInfo::PluginsPath) by its file name instead.
#include <QSqlDatabase>
#include <QString>

namespace archive {

class SqliteDriver {
public:
    // A new connection named `connection` on the SQLite driver; an invalid one when the
    // plug-in is not where Qt's own plug-ins are (the caller then asks Qt by name, which also
    // looks where QT_PLUGIN_PATH and the program's folder say).
    static QSqlDatabase AddDatabase(const QString& connection);
};

} // namespace archive
