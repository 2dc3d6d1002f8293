#pragma once
// The statements that read the archive's rows, in one place so that their plans can be
// checked: each is served by an index (ArchiveSchema, version 4) for its filter and its
// order, so that a query of one month reads that month's rows and none is sorted apart.
// A listing in ident order runs one statement per ident: the idents are found one after the
// other through the index (FirstIdentAfter), then each one's rows in start order.
#include <QString>

namespace archive {

class ArchiveQueries {
public:
    // The columns every row query returns: id, then the columns of a StoredRow.
    static QString Columns();
    // The smallest ident (NULL when none).
    static QString FirstIdent();
    // The smallest ident above :after (NULL when none).
    static QString FirstIdentAfter();
    // The rows of :ident by start, then as stored; with :from and :to (start texts, the
    // second excluded) when asked for.
    static QString RowsOfIdent(bool from, bool to);
    // The id of a row of :ident whose start is no start this archive stores: not of the length
    // and with the dashes of "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss", or outside the archive's days (below :first, at
    // or above :after; SupportedDays), or no text at all; NULL when there is none. A query of
    // some days passes over such a row without seeing it (a number or "20261104" sorts
    // outside every span of days); this finds it by a few seeks (the index of ident and start,
    // the partial index records_odd_start), never by reading the ident's entries.
    static QString StartOutside(bool postgres);
    // The condition of a start that has not the form of a stored one: the condition of the
    // partial index records_odd_start (ArchiveSchema), which StartOutside repeats.
    static QString OddStart();
    // The closed rows not yet written to the export file :file, by id: those stored after
    // its last export looked (id above :mark), and those it passed over then because they
    // were still open (export_waiting of :file2), each without a note in export_rows
    // (:file3). Reads the new rows and the waiting ones, never the archive before :mark.
    static QString PendingExport();
};

} // namespace archive
