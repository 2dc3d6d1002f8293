/*
 * Builds the holiday settings page: it reads the stored Land, region and eve setting once in the
 * constructor, offers the regions of a Land in a combo box, and writes back changed values when
 * store is called. The region list is built from the stored Land at construction. It is rebuilt
 * from the window's "land" combo box each time the page is shown, keeping the current choice where
 * the new Land offers it. store reads the Land again from the book and passes the chosen region
 * through worktime::PublicHolidays::RegionNamed before comparing. It writes only the settings that
 * differ from those read.
 */
#include "archivewindow/HolidaySettingsPage.h"

#include "docview/DialogUnits.h"
#include "worktime/PublicHolidays.h"
#include "worktime/TargetCalendar.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace archivewindow {

HolidaySettingsPage::HolidaySettingsPage(archive::Archive& archive, QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("holidayPage"));
    archive::WorktimeBook book(archive);
    // The three reads share readError_ and stop at the first failure; all three values are then
    // cleared, and the kept error later makes store refuse.
    if (!book.setting(QStringLiteral("land"), &land_, &readError_) ||
        !book.setting(worktime::TargetCalendar::RegionSetting(), &region_, &readError_) ||
        !book.setting(worktime::TargetCalendar::EveSetting(), &eve_, &readError_)) {
        land_.clear();
        region_.clear();
        eve_.clear();
    }

    auto* regionLabel = new QLabel(QStringLiteral("Feiertags&gebiet:"), this);
    regionChoice_ = new QComboBox(this);
    regionChoice_->setObjectName(QStringLiteral("region"));
    regionLabel->setBuddy(regionChoice_);
    regionNote_ = new QLabel(this);
    regionNote_->setObjectName(QStringLiteral("regionNote"));
    regionNote_->setWordWrap(true);
    auto* eveLabel = new QLabel(QStringLiteral("&24. und 31.12.:"), this);
    eveChoice_ = new QComboBox(this);
    eveChoice_->setObjectName(QStringLiteral("eve"));
    eveChoice_->addItem(QStringLiteral("volle Sollzeit"), QString());
    eveChoice_->addItem(QStringLiteral("halbe Sollzeit"), worktime::TargetCalendar::EveWord(worktime::EveRule::Half));
    eveChoice_->addItem(QStringLiteral("keine Sollzeit (frei)"), worktime::TargetCalendar::EveWord(worktime::EveRule::Off));
    // A stored value matching no item gives -1 from findData, which max turns into item 0, full
    // Soll.
    eveChoice_->setCurrentIndex(std::max(0, eveChoice_->findData(eve_)));
    eveLabel->setBuddy(eveChoice_);
    auto* eveNote = new QLabel(QStringLiteral("Gilt, wenn der Tag nach dem Wochenplan ein Arbeitstag ist; wie mit dem "
                                              "Betrieb vereinbart."),
                               this);
    eveNote->setWordWrap(true);

    const docview::DialogUnits du(font());
    du.place(regionLabel, 7, 10);
    du.place(regionChoice_, 75, 8, 225, 14);
    du.place(regionNote_, 75, 26, 225, 32);
    du.place(eveLabel, 7, 67);
    du.place(eveChoice_, 75, 65, 110, 14);
    du.place(eveNote, 75, 83, 225, 24);
    // land_ is the stored Land; showEvent later replaces this offer with the Land chosen on the
    // Archiv page.
    offerRegions(land_);
}

void HolidaySettingsPage::offerRegions(const QString& land)
{
    // On the first call the box is still empty, so the stored region is the one to keep; later
    // calls keep the user's pick, read before clear() empties the box.
    const QString chosen = regionChoice_->count() ? regionChoice_->currentData().toString() : region_;
    regionChoice_->clear();
    regionChoice_->addItem(QStringLiteral("das ganze Land"), QString());
    for (const QString& name : worktime::PublicHolidays::Regions(land))
        regionChoice_->addItem(name, name);
    // A region the new Land lacks gives -1 from findData, so the choice falls back to item 0, the
    // whole Land.
    regionChoice_->setCurrentIndex(std::max(0, regionChoice_->findData(chosen)));
    // With only the whole-Land item there is nothing to choose, so the box is disabled.
    regionChoice_->setEnabled(regionChoice_->count() > 1);
    regionNote_->setText(regionChoice_->count() > 1
                             ? QStringLiteral("Gemeinden mit eigenen Feiertagen (Fronleichnam, Augsburger Friedensfest) "
                                              "oder ohne Mariä Himmelfahrt; sonst gelten die Feiertage des Landes.")
                             : QStringLiteral("In diesem Bundesland gelten die Feiertage im ganzen Land."));
}

void HolidaySettingsPage::showEvent(QShowEvent* event)
{
    // The Land as chosen on the "Archiv" page, stored or not.
    if (const auto* land = window()->findChild<QComboBox*>(QStringLiteral("land")))
        offerRegions(land->currentData().toString());
    SettingsPage::showEvent(event);
}

bool HolidaySettingsPage::store(archive::WorktimeBook& book, QString* error)
{
    // After a failed read the members were cleared rather than left as stored; refusing here keeps
    // those blanks from overwriting the real settings.
    if (!readError_.isEmpty()) {
        *error = readError_;
        return false;
    }
    QString land;
    // The region is matched against the Land in `book` when storing, which may differ from the
    // Land whose regions were offered.
    if (!book.setting(QStringLiteral("land"), &land, error))
        return false;
    const QString region = worktime::PublicHolidays::RegionNamed(land, regionChoice_->currentData().toString());
    const QString eve = eveChoice_->currentData().toString();
    // Only changed values are written, and each member is updated just after its write succeeds,
    // so a later failure leaves the members equal to what is stored.
    if (region != region_) {
        if (!book.setSetting(worktime::TargetCalendar::RegionSetting(), region, error))
            return false;
        region_ = region;
    }
    if (eve != eve_) {
        if (!book.setSetting(worktime::TargetCalendar::EveSetting(), eve, error))
            return false;
        eve_ = eve;
    }
    return true;
}

} // namespace archivewindow
