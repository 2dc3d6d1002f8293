// The sheet module's entry point (SheetModule): the table of the writers linked into it.
#include "tools/SheetWriters.h"

extern "C" __attribute__((visibility("default"))) const hlctl::SheetModule* hlctl_sheet_module()
{
    return &hlctl::SheetWriters::Table();
}
