#pragma once
// Germany's public holidays of a year: the nationwide ones and those of one Bundesland,
// named in German. The Easter-dependent ones come from Easter Sunday (Gauss's rule in
// Meeus's form, Gregorian calendar). Holidays of only a part of a Land (Fronleichnam in
// parts of Sachsen and Thüringen, the Augsburger Friedensfest) are left out; Mariä
// Himmelfahrt counts for the whole of Bayern, although there it is a holiday only in the
// mostly Catholic communities.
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
    // gives the nationwide ones only.
    static std::vector<Holiday> Of(int year, const QString& land);
    // The holiday on `date`; empty name when it is none.
    static QString NameOn(QDate date, const QString& land);

    static QDate EasterSunday(int year);
    // The codes of the sixteen Länder ("BW" ... "TH"), and a Land's name for a code.
    static const QStringList& Lands();
    static QString LandName(const QString& code);
};

} // namespace worktime
