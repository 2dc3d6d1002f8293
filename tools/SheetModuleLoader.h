#pragma once
// hlctl's sheet module (SheetModule), loaded once per process when a command first needs it:
// the file SheetModule::kFileName in the folder HL_SHEET_MODULE_DIR names relative to the
// folder of the running executable, which is where both the build and the installation put
// it (tools/CMakeLists.txt), so that a build runs its own module and never an installed one.
#include "tools/SheetModule.h"

#include <QString>

namespace hlctl::SheetModuleLoader {

// The module's table; null with *error (German, for the user) when the module is missing,
// cannot be loaded or is not of this build.
const SheetModule* Load(QString* error);

} // namespace hlctl::SheetModuleLoader
