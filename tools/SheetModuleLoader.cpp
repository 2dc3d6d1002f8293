/*
 * Finds the sheet module beside the running executable, opens it with dlopen and checks its
 * table's version. The outcome, a table or a German error text, is worked out on the first Load
 * and kept for the rest of the process.
 */
#include "tools/SheetModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace hlctl {

namespace {

struct Loaded {
    const SheetModule* table = nullptr;
    QString error;
};

Loaded load()
{
    // /proc/self/exe links to the running executable, so the module's path follows the binary, not
    // the current directory.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString path = QDir::cleanPath(QFileInfo(executable).dir().filePath(
        QStringLiteral(HL_SHEET_MODULE_DIR "/") + QLatin1String(SheetModule::kFileName)));
    const auto failed = [&](const QString& why) {
        return Loaded{nullptr, QStringLiteral("Das Modul %1 für PDF und Arbeitsmappen kann nicht geladen werden: %2")
                                   .arg(QDir::toNativeSeparators(path), why)};
    };
    // Never unloaded: the application it makes and the text it hands back outlive any call.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves every symbol when the module is opened, so a missing library fails here
    // with dlerror's text rather than partway through a command.
    if (!module)
        return failed(QString::fromLocal8Bit(dlerror()));
    // A missing entry point and a table of another version both give the same refusal.
    const auto entry = reinterpret_cast<SheetModule::Entry>(dlsym(module, SheetModule::kEntry));
    const SheetModule* table = entry ? entry() : nullptr;
    if (!table || table->version != SheetModule::kVersion)
        return failed(QStringLiteral("Es gehört nicht zu diesem hlctl."));
    return {table, {}};
}

} // namespace

const SheetModule* SheetModuleLoader::Load(QString* error)
{
    // A function-local static: load runs only once, and a failure is kept too, so every later call
    // returns the same error.
    static const Loaded loaded = load();
    if (!loaded.table)
        *error = loaded.error;
    return loaded.table;
}

} // namespace hlctl
