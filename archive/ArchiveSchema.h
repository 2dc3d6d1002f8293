#pragma once
// The archive's tables and their version. The version is a number in the table
// schema_version; an archive without it is of version 1, the first one, and an empty
// database of version 0. Opening brings an older archive to the current version in place,
// in one transaction, under a lock, so that two programs opening one new or old archive at
// once do it once.
//
// Version 9: version 8 and each person's Saldo at month ends kept for the readers
// (BalanceCheckpoints), with the generation that every change of the book raises.
// Version 8: version 7 and what payroll needs beyond the figures: personnel numbers and cost
// centres (PayrollSettings), overtime paid out (Payouts).
// Version 7: version 6 and the book's log, the corrections of rows and the closed months
// with their figures (ArchiveSchema.cpp lists them).
// Version 6: version 5 and the tables of working time against target time: weekly plans,
// settings, company holidays, absences, opening balances, and what each readout held
// (ArchiveSchema.cpp lists them).
// Version 5: version 4 and export_files.mark (the highest record id the file's last export
// looked at), export_waiting (file, record: rows it passed over as still open).
// Version 4: version 3 and the indexes of the queries (ArchiveQueries).
// Version 3: version 2 and
//   persons         (ident, name): the name an ident is shown with
// Version 2:
//   schema_version  (version)
//   records         one row per event or day total, unique by ident, kind, start, code, seq;
//                   open = 1 for a key event still running at its read (duration 0 until a
//                   later readout of the terminal ends it)
//   export_files    one row per export file: its path (the path alone names it) and its
//                   length after the last committed export (NULL: not known, from version 1)
//   export_rows     which rows went into which export file (file id, record id)
// Version 1 (the first): records without open; exported (file, record), file being
// "HOST:PATH". Its migration keeps every row and every export note, under the path alone.
#include <QSqlDatabase>
#include <QString>

namespace archive {

class ArchiveSchema {
public:
    static constexpr int kVersion = 9;

    // Creates the tables of an empty database, or brings an older archive to kVersion. False,
    // with *error the text for the user, on a database error and for an archive of a newer
    // version than this program knows (left as it is).
    static bool Prepare(QSqlDatabase db, bool postgres, QString* error);

    // The version of the archive in `db`: 0 empty, 1 the first; -1 with *error on failure.
    static int Version(QSqlDatabase db, QString* error);
};

} // namespace archive
