#pragma once
// "Archiv > Stundenzettel…": the month (MM.JJJJ, the last month to begin with) and the person
// (or "Alle Personen") whose timesheet is written. The file is asked for after OK.
#include "archive/ArchivePersons.h"
#include "docview/Dialog.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;

namespace archivewindow {

class TimesheetDialog : public docview::Dialog {
    Q_OBJECT
public:
    // `chosen` is preselected (none: all); `today` gives the last month.
    TimesheetDialog(const std::vector<archive::PersonEntry>& persons, std::optional<std::int32_t> chosen, QDate today,
                    QWidget* parent = nullptr);

    QDate month() const;
    std::optional<std::int32_t> ident() const;

private:
    QDateEdit* month_ = nullptr;
    QComboBox* person_ = nullptr;
};

} // namespace archivewindow
