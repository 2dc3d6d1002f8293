#pragma once
// The document of hlminid's archive window: an archive of collected readouts (a folder with
// its SQLite file, or a PostgreSQL server), its persons, and the evaluation the window
// shows: the sums of one person or of all over a span of days, per day, week or month. It
// holds no widgets; the window (ArchiveView) draws what it computes.
//
// It is never modified in the document/view sense: a name is stored in the archive at
// once, and "Speichern unter…" writes the evaluation's table as a CSV file.
#include "archive/Archive.h"
#include "archive/ArchivePersons.h"
#include "docview/Document.h"
#include "reports/ArchiveTable.h"

#include <QDate>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace archivewindow {

// Where an archive is: a folder (SQLite), or a server address with its password, which is
// asked for each time and never kept in the settings.
struct ArchiveLocation {
    QString folder;   // empty for a server
    QString address;  // "postgresql://user@host/name", without the password
    QString password; // only in memory

    // What the recent list keeps: the folder, or the address without a password.
    QString recentEntry() const;
    // The entry of the recent list as a location (the password still to be asked for).
    static ArchiveLocation FromRecentEntry(const QString& entry);
    // Whether an entry of the recent list names an archive (a folder or a server address)
    // and not a readout file.
    static bool IsArchiveEntry(const QString& entry);
    bool isServer() const { return !address.isEmpty(); }
    // The address with the password, as Archive::open takes it.
    QString database() const;
};

// The quick choices of the period chooser.
enum class QuickPeriod { ThisWeek, LastWeek, ThisMonth, LastMonth, ThisYear };

// What the window shows: the report (reports::ArchiveTable: the typed table, the chart of
// the sums, of all persons together when all are shown), and the table as it reads: its
// cells (the header row first), the rounding note, and per row of `cells` the reasons (one
// a line) why a day in its period is flagged, empty when none is. Ist, Soll, Differenz and
// Saldo are the last four columns.
struct ArchiveEvaluation : reports::ArchiveReport {
    std::vector<QStringList> cells;
    QString roundingNote;
    QStringList flags;
};

class ArchiveDocument : public docview::Document {
    Q_OBJECT
public:
    explicit ArchiveDocument(QObject* parent = nullptr);
    ~ArchiveDocument() override;

    // Whether `folder` holds an archive (its SQLite file); a folder without one becomes a new,
    // empty archive when opened.
    static bool HoldsArchive(const QString& folder);

    // Opens the archive at `location` and reads its persons. On failure returns false with
    // *error, and the document stays as it was.
    bool open(const ArchiveLocation& location, QString* error);
    const ArchiveLocation& location() const { return location_; }
    archive::Archive& archive() { return *archive_; }

    // Reads the persons again (after a collection). False with *error, the list as it was.
    bool refresh(QString* error);
    const std::vector<archive::PersonEntry>& persons() const { return persons_; }
    // `name` for `ident` in the archive (empty: removed); the list follows.
    bool setName(std::int32_t ident, const QString& name, QString* error);

    // The evaluation's choice: one person (none: all), the periods, the days.
    struct Selection {
        std::optional<std::int32_t> ident;
        records::SummaryPeriod period = records::SummaryPeriod::Week;
        QDate from, to;
        bool operator==(const Selection&) const = default;
    };
    const Selection& selection() const { return selection_; }
    void setSelection(const Selection& selection);

    // The evaluation of the selection (reports::ArchiveTable). False with *error when the
    // archive cannot be read.
    bool evaluate(ArchiveEvaluation* evaluation, QString* error);

    // The CSV of the selection as hlctl archive summary --format csv writes it for the same
    // idents, days and periods (reports::ArchiveCsv).
    bool csv(QByteArray* bytes, QString* error);

    // The day the target time counts up to (TargetCalendar); the real date unless a test
    // sets another.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    // The days of a quick choice, counted from `today`: weeks Monday to Sunday.
    static std::pair<QDate, QDate> QuickDays(QuickPeriod choice, QDate today);

    // Not used: an archive is opened with open().
    bool onNewDocument() override;
    bool loadFile(const QString& path, QString* error) override;
    // The tables of the selection as an .xlsx workbook at `path` as hlctl archive summary
    // --format xlsx writes it (spreadsheet::SummaryWorkbook); false with *error, any previous
    // file intact.
    bool xlsx(const QString& path, QString* error);
    // The timesheet of `month` for `ident` (none: all) as timesheet::MonthTimesheet::Write
    // writes it, hlctl's too: PDF or workbook by the name's ending.
    bool timesheet(QDate month, std::optional<std::int32_t> ident, const QString& path, QString* error);

    // Writes xlsx() to a path ending in ".xlsx", else csv(), to `path`, a regular file only;
    // a failure leaves any previous file intact.
    bool saveFile(const QString& path, QString* error) override;

private:
    archive::ArchiveFilter filter() const;

    ArchiveLocation location_;
    std::unique_ptr<archive::Archive> archive_;
    std::vector<archive::PersonEntry> persons_;
    std::map<std::int32_t, QString> names_;
    Selection selection_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
};

} // namespace archivewindow
