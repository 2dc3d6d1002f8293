#pragma once
// A person's working-time summary as hlctl archive summary --soll makes it: the ident, its
// name in the archive (empty: none), the heading line and the table
// (TargetColumns::PeriodTable). Text, CSV and the workbook are each rendered from it.
#include "reports/Table.h"

#include <QString>

#include <cstdint>

namespace reports {

struct TargetTable {
    std::int32_t ident = 0;
    QString name;
    QString heading;
    Table table;
};

} // namespace reports
