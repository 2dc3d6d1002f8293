#pragma once
// The archive of collected readouts: one row per event or day total, in an SQL database
// through Qt SQL. The embedded default is an SQLite file in the archive folder; a PostgreSQL
// server gathers the terminals of several PCs in one place. Both have the same tables:
//
//   records   one row per event or day total (ArchiveRecord), unique by ident, kind, start,
//             code and seq, so that storing a readout twice adds nothing the second time
//   exported  which rows have been written to which export file (host name and path)
//
// Every change is one database transaction: it is there whole or not at all.
#include "archive/ArchiveRecord.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace archive {

// Which rows a query returns; every part is optional.
struct ArchiveFilter {
    QDate from, to; // days, inclusive
    std::optional<std::int32_t> ident;
};

class Archive {
public:
    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The SQLite file "archive.sqlite" in `folder` when `database` is empty, else a server:
    // "postgresql://[USER[:PASSWORD]@][HOST][:PORT]/NAME" (a HOST starting with "/", given as
    // "?host=/run/postgresql", is a socket folder). Creates the tables when missing.
    bool open(const QString& folder, const QString& database, QString* error);

    // How storing a readout went.
    struct Stored {
        int added = 0;     // rows new to the archive
        int completed = 0; // rows already there whose duration or total has grown since (an
                           // event that was still running, the day being recorded)
    };
    bool store(const std::vector<ArchiveRecord>& records, Stored* stored, QString* error);

    // Appends to the export file `path` the lines of every row that has not been written to
    // it yet, the header first only into an empty file, and notes them as written. A failed
    // write is cut back and notes nothing, so the next run writes them again.
    bool exportNew(const QString& path, int* written, QString* error);

    // The rows the filter lets through, by ident, start, then as stored.
    bool select(const ArchiveFilter& filter, std::vector<ArchiveRecord>* records, QString* error);

    static QString FileName() { return QStringLiteral("archive.sqlite"); }

private:
    bool exec(const QString& statement, QString* error);
    QString connection_;
    bool postgres_ = false;
};

} // namespace archive
