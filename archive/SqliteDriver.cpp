/*
 * Loads Qt's SQLite driver plug-in from its file in Qt's plug-in folder and opens a named
 * connection on a driver created from it.
 */
#include "archive/SqliteDriver.h"

#include <QDir>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSqlDriver>
#include <QSqlDriverPlugin>

namespace archive {

namespace {

// The plug-in, loaded once and kept for the process.
QSqlDriverPlugin* plugin()
{
    static QSqlDriverPlugin* const loaded = [] {
        QPluginLoader loader(QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath))
                                 .filePath(QStringLiteral("sqldrivers/libqsqlite.so")));
        // A missing or unloadable file gives null, which AddDatabase turns into an invalid
        // connection; the static keeps that first answer, null included.
        return qobject_cast<QSqlDriverPlugin*>(loader.instance());
    }();
    return loaded;
}

} // namespace

QSqlDatabase SqliteDriver::AddDatabase(const QString& connection)
{
    QSqlDriverPlugin* sqlite = plugin();
    QSqlDriver* driver = sqlite ? sqlite->create(QStringLiteral("QSQLITE")) : nullptr;
    return driver ? QSqlDatabase::addDatabase(driver, connection) : QSqlDatabase();
}

} // namespace archive
