#pragma once
// The "Feiertage" page of the "Sollzeit" dialog: the part of the Bundesland whose holidays
// count for the office ("Feiertagsgebiet": the whole Land, or a community with holidays of
// its own, worktime::PublicHolidays::Regions), and the Soll on 24 and 31 December (full,
// half or none, as the office agreed). The regions offered are those of the Land chosen on
// the dialog's "Archiv" page when the page is shown; on OK a region that is not of the Land
// stored then is stored as none.
#include "archivewindow/SettingsPage.h"

#include "archive/Archive.h"

class QComboBox;
class QLabel;

namespace archivewindow {

class HolidaySettingsPage : public SettingsPage {
public:
    HolidaySettingsPage(archive::Archive& archive, QWidget* parent = nullptr);

    bool store(archive::WorktimeBook& book, QString* error) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Offers the regions of `land`, keeping the one chosen where the Land has it.
    void offerRegions(const QString& land);

    QString land_, region_, eve_; // as stored when the page was made
    QString readError_;           // why they could not be read; OK is then refused
    QComboBox* regionChoice_ = nullptr;
    QComboBox* eveChoice_ = nullptr;
    QLabel* regionNote_ = nullptr;
};

} // namespace archivewindow
