#pragma once
// Germany's public holidays of a year: the nationwide ones and those of one Bundesland,
// named in German. The Easter-dependent ones come from Easter Sunday (Gauss's rule in
// Meeus's form, Gregorian calendar). A Land's holidays are those of the Land as a whole;
// Mariä Himmelfahrt counts for the whole of Bayern, as in most of its communities. Where a
// community holds others or fewer (Fronleichnam in parts of Sachsen and Thüringen, the
// Augsburger Friedensfest, Bayern's communities without a Catholic majority), the office
// names its region (HolidayRegions).
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace worktime {

struct Holiday {
    QDate date;
    QString name;
    bool operator==(const Holiday&) const = default;
};

class PublicHolidays {
public:
    // The holidays of `year` (1900..2199; none outside) in date order, the nationwide ones
    // and, for a Land code of Lands() ("BY", "NW" ...), its own; an empty or unknown code
    // gives the nationwide ones only. In `region` of the Land (a name of Regions(land)) those
    // held there; an empty region, or one not of the Land, gives the Land's own.
    static std::vector<Holiday> Of(int year, const QString& land, const QString& region = QString());
    // The holiday on `date`; empty name when it is none.
    static QString NameOn(QDate date, const QString& land, const QString& region = QString());

    // The regions of `land` whose holidays differ from the Land's, in their list's order.
    static QStringList Regions(const QString& land);
    // The region of `land` named `name` (letter case aside) as Regions() spells it; empty
    // when the Land has none such.
    static QString RegionNamed(const QString& land, const QString& name);

    static QDate EasterSunday(int year);
    // The codes of the sixteen Länder ("BW" ... "TH"), and a Land's name for a code.
    static const QStringList& Lands();
    static QString LandName(const QString& code);
};

} // namespace worktime
