#include "archive/SqliteHandle.h"

#include <QSqlDriver>
#include <QVariant>

#include <cstring>
#include <string>

#include <dlfcn.h>
#include <link.h>
#include <sqlite3.h>

namespace archive {

namespace {

// The path of the loaded Qt SQLite plugin; empty when none is loaded.
std::string pluginPath()
{
    std::string path;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/libqsqlite"))
                *static_cast<std::string*>(found) = info->dlpi_name;
            return 0;
        },
        &path);
    return path;
}

// Whether the plugin's sqlite3_step (its own or its libraries') is the one this program calls.
bool sameLibrary()
{
    const std::string path = pluginPath();
    void* plugin = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin)
        return false;
    void* theirs = dlsym(plugin, "sqlite3_step");
    Dl_info their{}, our{};
    const bool same = theirs && dladdr(theirs, &their) && dladdr(reinterpret_cast<void*>(&sqlite3_step), &our) &&
                      their.dli_fbase == our.dli_fbase;
    dlclose(plugin);
    return same;
}

} // namespace

sqlite3* SqliteHandle::Of(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    static const bool usable = sameLibrary(); // the plugin is loaded: a connection is open
    return usable ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}

} // namespace archive
