/*
 * Fixed German texts that the setup program shows for transfer results, plus two that format a
 * clock reading or a refused date into their message.
 */
#include "setup/core/SetupTexts.h"

namespace hlmini {

QString ClockDeviatesText()
{
    return QStringLiteral("Zeit im Horalux mini weicht von Zeit im PC ab.\n"
                          "Um fehlerhafte Erfassung zu vermeiden sollte die Zeit neu gestellt werden");
}

QString NotEmptyText()
{
    return QStringLiteral("Es sind noch Daten im Horalux-Dere.\n"
                          "Sie müssen vor der Übertragung eines neuen Setup gelöscht werden.\n"
                          "Wenn die Daten benötigt werden, können sie mit dem Datenausleseprogramm "
                          "gesichert werde.\n"
                          "Ist das Sichern nicht notwendig können die Daten unter dem Menüpunkt "
                          "\"Datentransfer->Daten löschen\" gelöscht werden.");
}

QString ClockSetText() { return QStringLiteral("Zeit im Horalux mini gestellt"); }

QString ClockReadText(std::time_t clock)
{
    std::tm local{};
    char text[64] = "";
    // If localtime_r fails, the buffer stays empty and only the prefix is returned.
    if (localtime_r(&clock, &local))
        std::strftime(text, sizeof text, "%d.%m.%Y %H:%M,%S", &local);
    // fromLatin1 is enough here, because this format yields only digits, dots, a colon, a comma
    // and a blank.
    return QStringLiteral("aktuelle Uhrzeit Horalux mini: ") + QString::fromLatin1(text);
}

QString NoSuchDateText(int day, int month, int year)
{
    // Day and month are zero-padded to two digits and the year to four.
    return QStringLiteral("Den %1.%2.%3 gibt es im Kalender nicht.")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}

} // namespace hlmini
