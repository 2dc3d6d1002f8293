#pragma once
// "Archiv > Sollzeit…": for a person its name, its weekly plans (target hours Mo..So, "H:MM",
// each valid from a day; one chosen in the list is shown to be changed, or removed), its
// opening balance with the day it holds at, and payroll's personnel number and cost centre
// (archive::PayrollSettings); for the archive the Bundesland, the office's name
// and the company holidays; then the pages of further settings added by the program, each a
// tab. What is entered for a person is kept while another person is shown; OK stores every
// person's changes and every page through WorktimeBook, Abbrechen none. A refused value says
// why, the dialog stays open and shows the page and the person it belongs to.
#include "archive/Archive.h"
#include "archive/ArchivePersons.h"
#include "archive/PayrollSettings.h"
#include "archive/WorktimeBook.h"
#include "archivewindow/SettingsPage.h"
#include "docview/Dialog.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace archivewindow {

class TargetTimeDialog : public docview::Dialog {
    Q_OBJECT
public:
    // `chosen` is preselected (none: the first person); `today` gives the first day offered
    // for a new plan (the first of its month).
    TargetTimeDialog(archive::Archive& archive, const std::vector<archive::PersonEntry>& persons,
                     std::optional<std::int32_t> chosen, QDate today, QWidget* parent = nullptr);

    // Adds a page of further settings as a tab after the archive's; the dialog owns it.
    void addPage(SettingsPage* page, const QString& title);

    // Stores the entered values; false with *error (nothing of the refused value stored).
    bool store(QString* error);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One person as the dialog shows it: as read from the archive, then as edited.
    struct PersonFields {
        QString name;
        std::vector<archive::WeekPlan> plans; // the stored plans not removed
        std::set<QDate> removed;              // stored plans to be removed
        QDate planFrom;
        std::array<QString, 7> days;
        QString balance;
        QDate balanceDay;
        QString personnelNumber;
        QString costCentre;
        bool operator==(const PersonFields&) const = default;
    };

    PersonFields read(std::int32_t ident) const;
    void keepShown();
    void showPerson();
    void showPlans(const PersonFields& fields);
    void showPlan(const archive::WeekPlan* plan);
    void removePlan();
    bool storePerson(archive::WorktimeBook& book, std::int32_t ident, const PersonFields& fields, QString* error);
    void addHoliday();
    void removeHoliday();

    archive::Archive& archive_;
    QDate today_;
    std::map<std::int32_t, QString> names_;
    std::map<std::int32_t, std::vector<archive::WeekPlan>> storedPlans_;
    std::map<std::int32_t, archive::OpeningBalance> storedBalances_;
    std::map<std::int32_t, archive::PayrollPerson> storedPayroll_;
    std::map<std::int32_t, PersonFields> stored_; // as read, per person shown so far
    std::map<std::int32_t, PersonFields> edited_; // as entered, per person shown so far
    std::optional<std::int32_t> shown_;
    bool showing_ = false;

    QTabWidget* pages_ = nullptr;
    std::vector<SettingsPage*> settingsPages_;
    QComboBox* person_ = nullptr;
    QLineEdit* name_ = nullptr;
    QListWidget* plans_ = nullptr;
    QDateEdit* planFrom_ = nullptr;
    std::array<QLineEdit*, 7> days_{};
    QLineEdit* balance_ = nullptr;
    QDateEdit* balanceDay_ = nullptr;
    QLineEdit* personnelNumber_ = nullptr;
    QLineEdit* costCentre_ = nullptr;
    QComboBox* land_ = nullptr;
    QLineEdit* office_ = nullptr;
    QListWidget* holidays_ = nullptr;
    QDateEdit* holidayDay_ = nullptr;
    QLineEdit* holidayName_ = nullptr;
    std::map<QDate, QString> storedHolidays_;
};

} // namespace archivewindow
