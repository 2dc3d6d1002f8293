#pragma once
// The archive's summary as a workbook, as hlctl archive summary --format xlsx --output and
// hlminid's archive window ("Speichern unter…" a name ending in .xlsx) write it: a worksheet
// per person with amounts in the filter's days (SummaryXlsx), named as the month sheets are
// (archive::PersonLabel::SheetName); the working-time summary the same way.
//
// A selection in which no person has amounts still gives a workbook: one sheet "Auswertung"
// that says so. A scheduled job then finds this run's file, never the previous run's under
// the same name taken for it; a user at the window gets the answer to the question asked.
#include "archive/Archive.h"
#include "records/SummaryPeriod.h"
#include "reports/Table.h"
#include "reports/TargetTable.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace spreadsheet {

class SummaryWorkbook {
public:
    // Writes the workbook to `path` through the atomic save; false with *error when the
    // archive cannot be read or the file not written (any previous file then intact).
    static bool Write(archive::Archive& archive, const archive::ArchiveFilter& filter,
                      const std::map<std::int32_t, QString>& names, records::SummaryPeriod period, const QString& path,
                      QString* error);

    using TargetTable = reports::TargetTable;
    // The working-time summary as hlctl archive summary --soll --format xlsx --output writes
    // it: a worksheet per person (TargetSummaryXlsx), named as above; without any, the one
    // sheet that says so. Saved as Write saves.
    static bool WriteTargets(const std::vector<TargetTable>& persons, const QString& path, QString* error);

    // What the one sheet of a workbook without persons says.
    static QString NothingText();
};

} // namespace spreadsheet
