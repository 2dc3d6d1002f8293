#pragma once
// The archive of collected readouts: one row per event or day total, in an SQL database
// through Qt SQL. The embedded default is an SQLite file in the archive folder; a PostgreSQL
// server gathers the terminals of several PCs in one place. Both have the same tables, of a
// version that opening brings an older archive to (ArchiveSchema):
//
//   records       one row per event or day total (ArchiveRecord), unique by ident, kind, start,
//                 code and seq, so that storing a readout twice adds nothing the second time
//   export_files  the export files, each named by its path, with its committed length
//   export_rows   which rows have been written to which export file
//   persons       the name each ident is shown with
//
// Every change is one database transaction: it is there whole or not at all. Writers wait
// for each other (SQLite: the write lock at the transaction's start, with a busy time-out;
// PostgreSQL: row locks, an advisory lock per export file and for schema changes).
#include "archive/ArchiveRecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace archive {

// Which rows a query returns; every part is optional.
struct ArchiveFilter {
    QDate from, to; // days, inclusive
    std::optional<std::int32_t> ident;
    std::vector<std::int32_t> idents = {}; // when not empty: only these (and `ident`, when given)
};

// The rows of one day that a terminal's memory held after it had been emptied on that day
// (DayParts): the day rows of `ident` on `day` first stored from one of `readouts` are its
// part `part`, each with a seq of part * kDayPartStep plus its number among the readout's
// rows of that day and key.
struct DayPart {
    std::int32_t ident = 0;
    QString day; // "yyyy-MM-dd", as a day row's start
    int part = 0;
    std::vector<QString> readouts; // as ArchiveRecord::readout
    bool operator==(const DayPart&) const = default;
};
// A readout holds at most 126 records of one day, so the numbers of one part stay below it.
inline constexpr int kDayPartStep = 1000;

class Archive {
public:
    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The SQLite file "archive.sqlite" in `folder` when `database` is empty, else a server
    // (DatabaseAddress). Creates the tables when missing, migrates an older archive.
    bool open(const QString& folder, const QString& database, QString* error);

    // Whether `database` (empty: SQLite) is an address open() can take; checked before a
    // terminal is read. The error never shows a password.
    static bool CheckAddress(const QString& database, QString* error);

    // Whether the archive is sound enough to be written to (SQLite: PRAGMA quick_check over
    // the whole file). False, with *error saying what is damaged and what to do, when it is
    // not. A sound file is noted as checked whole (FileCheckNote), a damaged one's note removed.
    bool check(QString* error);
    // The check before a collection writes: check(), unless the SQLite file is as the last
    // collection into it left it (FileCheckNote) and was checked whole less than
    // FileCheckNote::kFullCheckDays before `now`; then it is taken as sound without reading
    // it. PostgreSQL: true.
    bool checkBeforeCollecting(QString* error, const QDateTime& now = QDateTime::currentDateTime());
    // After a collection's writes into a file that check() or checkBeforeCollecting() found
    // sound: notes the file as it is now (FileCheckNote), unless another connection has
    // written to it since that check (PRAGMA data_version). False with *error when the note
    // could not be written: the next collection then checks the whole file.
    bool noteCollected(QString* error);

    // How storing a readout went.
    struct Stored {
        int added = 0;     // rows new to the archive
        int completed = 0; // rows already there whose duration or total has grown since (an
                           // event that was still running, the day being recorded), or that
                           // this readout's first event has ended
        int open = 0;      // key events of these terminals still running, duration unknown
    };
    // Stores the rows of one readout. An open row of the same terminal that this readout does
    // not hold any more (the terminal was emptied since) ended when the readout's first event
    // at or after its start began: it is closed with that duration. Without such an event it
    // stays open. Before that, in the same transaction, the stored rows of each of `parts`
    // are given their part's seq, so that a part found only now (an older readout collected
    // after a newer one) is not taken for another: the rows' seq in `records` must already be
    // their parts'. A row whose new seq another row holds fails the store, nothing changed.
    bool store(const std::vector<ArchiveRecord>& records, Stored* stored, QString* error,
               const std::vector<DayPart>& parts = {});

    // Appends to the export file `path` the lines of every closed row that has not been
    // written to it yet, the header first only into an empty file, and notes them as
    // written, in one transaction with the file's new length, after the lines are synced
    // to the disk. The file is locked throughout (ExportTarget). A tail beyond the noted
    // length that is the start of exactly these lines was written by a run that did not
    // commit: it is cut back before appending; any other bytes there are kept. A failed
    // write is cut back and notes nothing, so the next run writes them again. Only a
    // regular file is written.
    bool exportNew(const QString& path, int* written, QString* error);

    // The rows the filter lets through, by ident, start, then as stored. A row that cannot
    // be decoded (StoredRow) fails the query with its id.
    bool select(const ArchiveFilter& filter, std::vector<ArchiveRecord>* records, QString* error);
    // The same rows one at a time, none held after `visit` returns: the memory it takes does
    // not grow with the archive. `visit` returns false to stop; each then returns false with
    // *error as it was. A database error or a row that cannot be decoded stops it too, with
    // *error saying so; the rows visited before it stay visited.
    using RowVisitor = std::function<bool(const ArchiveRecord&)>;
    bool each(const ArchiveFilter& filter, const RowVisitor& visit, QString* error);

    // Whether every row of `ident` has a start this archive stores, on one of its days
    // (SupportedDays). A query of some days passes over a row whose start is damaged (no
    // text, not of the form, outside the days): it would be left out of a sum without a
    // word. False, with *error naming the row as damaged as a listing does (RowCursor), when
    // there is one. Reads the ident's entries of the index once per connection (a store
    // checks its own rows).
    bool startsInside(std::int32_t ident, QString* error);

    // Gives `ident` the name it is shown with, replacing the one it had; an empty name (after
    // trimming) removes it, so that the ident shows its number again. A name with a control
    // character, an invisible format character (a right-to-left mark, a zero-width blank) or
    // longer than kNameLength characters is refused with *error, nothing changed.
    bool setName(std::int32_t ident, const QString& name, QString* error);
    static constexpr int kNameLength = 80;
    // Every ident that has a name, with it.
    bool names(std::map<std::int32_t, QString>* names, QString* error);

    static QString FileName() { return QStringLiteral("archive.sqlite"); }

    // The open database, for the archive's other tables (WorktimeBook): its Qt SQL
    // connection name and whether it is PostgreSQL.
    QString connectionName() const { return connection_; }
    bool postgres() const { return postgres_; }

    // For fault injection in tests: called in exportNew after the lines are synced and
    // before the commit.
    void setBeforeExportCommit(std::function<void()> hook) { beforeExportCommit_ = std::move(hook); }

private:
    // Their statements of their own, each served by the index of ident and start.
    friend class ArchivePersons;
    friend class PersonSummaries;
    bool noteFile(const QString& file, qint64 size, QString* error);
    // Moves the export mark of `file` from `from` to `to` (record ids), in the export's
    // transaction: the open rows in between are noted as waiting for it, the waiting rows it
    // has written are not any more.
    bool moveMark(qint64 file, qint64 from, qint64 to, QString* error);
    // The first day of each ident whose rows a store changed.
    using ChangedDays = std::map<std::int32_t, QDate>;
    bool closeEnded(const std::vector<ArchiveRecord>& records, int* closed, ChangedDays* changed, QString* error);
    bool renumberParts(const std::vector<DayPart>& parts, ChangedDays* changed, QString* error);
    // SQLite's PRAGMA data_version of this connection: another connection's commit changes it.
    qint64 dataVersion();
    QString connection_;
    bool postgres_ = false;
    std::set<std::int32_t> startsChecked_; // startsInside() found nothing damaged

    // Since the last check found the file sound: its data_version then (-1: not found sound)
    // and when the whole file was last found sound.
    qint64 soundVersion_ = -1;
    QDateTime checkedWhole_;
    std::function<void()> beforeExportCommit_;
};

} // namespace archive
