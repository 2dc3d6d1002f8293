#pragma once
// "Archiv > Sollzeit…": for a person its weekly plan (target hours Mo..So, "H:MM", valid from
// a day) and its opening balance with the day it holds at; for the archive the Bundesland,
// the office's name and the company holidays. OK stores what was entered through
// WorktimeBook; a refused value says why and the dialog stays open, the archive unchanged by
// that value.
#include "archive/Archive.h"
#include "archive/ArchivePersons.h"
#include "docview/Dialog.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;

namespace archivewindow {

class TargetTimeDialog : public docview::Dialog {
    Q_OBJECT
public:
    // `chosen` is preselected (none: the first person); `today` gives the first day offered
    // for a new plan (the first of its month).
    TargetTimeDialog(archive::Archive& archive, const std::vector<archive::PersonEntry>& persons,
                     std::optional<std::int32_t> chosen, QDate today, QWidget* parent = nullptr);

    // Stores the entered values; false with *error (nothing of the refused value stored).
    bool store(QString* error);

    void accept() override;

private:
    void showPerson();
    void addHoliday();
    void removeHoliday();

    archive::Archive& archive_;
    QDate today_;
    QComboBox* person_ = nullptr;
    QDateEdit* planFrom_ = nullptr;
    std::array<QLineEdit*, 7> days_{};
    QLineEdit* balance_ = nullptr;
    QDateEdit* balanceDay_ = nullptr;
    QComboBox* land_ = nullptr;
    QLineEdit* office_ = nullptr;
    QListWidget* holidays_ = nullptr;
    QDateEdit* holidayDay_ = nullptr;
    QLineEdit* holidayName_ = nullptr;
    std::map<QDate, QString> storedHolidays_;
};

} // namespace archivewindow
