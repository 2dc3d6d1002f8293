#pragma once
// "Archiv > Arbeitszeitnachweis § 16…": the record of the time beyond 8 hours on workdays and
// of all Sunday and public-holiday hours (reports::OvertimeRecord) for the days from Von to
// Bis and one person or all, shown as a table; "Speichern unter…" writes it as CSV (.csv) or
// as tab-separated text (any other name), "Drucken…" prints it on the program's printer.
#include "archive/Archive.h"
#include "archive/ArchivePersons.h"
#include "docview/Dialog.h"
#include "reports/Table.h"

#include <QDate>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QPagedPaintDevice;
class QTableWidget;

namespace archivewindow {

class OvertimeRecordDialog : public docview::Dialog {
    Q_OBJECT
public:
    // Von and Bis at first the month before `today`'s; `chosen` preselected (none: all).
    OvertimeRecordDialog(archive::Archive& archive, const std::vector<archive::PersonEntry>& persons,
                         std::optional<std::int32_t> chosen, QDate today, QWidget* parent = nullptr);

    // Reads the record of the days and the person chosen and shows it; an error is said.
    void showRecord();
    const reports::Table& record() const { return record_; }

    // "Speichern unter…" and "Drucken…".
    void save();
    void print();
    // Writes the record to `path`: CSV for a name ending in .csv, else tab-separated text;
    // false with *error, the file as it was.
    bool saveFile(const QString& path, QString* error) const;
    // Prints the heading, the table in columns and the rounding note onto `device`, as many
    // pages as they need; false when the device could not be painted.
    bool printPages(QPagedPaintDevice& device) const;

private:
    archive::Archive& archive_;
    std::map<std::int32_t, QString> names_;
    QDate shownFrom_, shownTo_;
    reports::Table record_;

    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QComboBox* person_ = nullptr;
    QTableWidget* table_ = nullptr;
};

} // namespace archivewindow
