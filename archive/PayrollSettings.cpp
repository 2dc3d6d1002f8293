/*
 * Checks and stores the numbers a payroll program needs. One shared digit check serves the
 * personnel, adviser, client and wage-type numbers; the cost centre has its own letter-or-digit
 * check. A person's numbers live in payroll_persons and are replaced by a delete plus an optional
 * insert in one BookWrite::Run. That run also writes a log line, whose old value a callback reads
 * from the current row. The office's numbers and the wage types are WorktimeBook settings. Every
 * setter trims first and checks before it writes, so a refused value writes nothing.
 */
#include "archive/PayrollSettings.h"

#include "archive/BookWrite.h"
#include "archive/WorktimeBook.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace archive {

namespace {

// Setting names. kWageType is a prefix that setWageType joins with a bucket key, and that
// wageTypes strips again.
const QString kAdviser = QStringLiteral("payroll_adviser");
const QString kClient = QStringLiteral("payroll_client");
const QString kWageType = QStringLiteral("wage_type:");

// A number of payroll's: `digits` to `most` digits, not 0.
bool checkNumber(const QString& number, int digits, int most, const QString& field, QString* error)
{
    // Empty passes: it is the value that removes a number.
    if (number.isEmpty())
        return true;
    // Only the ASCII digits 0 to 9 count; other Unicode digits fail.
    const bool allDigits = std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Leading zeros are kept and counted, but an all-zero value is refused because toLongLong
    // gives 0. For the adviser (4 to 7 digits), "123" fails, "0000" fails and "0123" passes.
    if (allDigits && number.size() >= digits && number.size() <= most && number.toLongLong() != 0)
        return true;
    *error = digits == most ? QStringLiteral("Archiv: %1 hat %2 Ziffern, nicht \"%3\".").arg(field).arg(most).arg(number)
             : digits == 1
                 ? QStringLiteral("Archiv: %1 hat 1 bis %2 Ziffern und ist nicht 0, nicht \"%3\".").arg(field).arg(most).arg(number)
                 : QStringLiteral("Archiv: %1 hat %2 bis %3 Ziffern, nicht \"%4\".").arg(field).arg(digits).arg(most).arg(number);
    return false;
}

// The person's log text: empty without a personnel number, "12345" without a cost centre,
// otherwise "12345, Kostenstelle A7".
QString personText(const PayrollPerson& p)
{
    if (p.personnelNumber.isEmpty())
        return QString();
    return p.costCentre.isEmpty() ? p.personnelNumber
                                  : QStringLiteral("%1, Kostenstelle %2").arg(p.personnelNumber, p.costCentre);
}

} // namespace

bool PayrollSettings::CheckPersonnelNumber(const QString& number, QString* error)
{
    return checkNumber(number, 1, 5, QStringLiteral("Die Personalnummer"), error);
}

bool PayrollSettings::CheckCostCentre(const QString& centre, QString* error)
{
    // Only ASCII letters and digits, so umlauts and spaces fail. An empty centre passes, because
    // all_of over nothing is true.
    const bool plain = std::all_of(centre.begin(), centre.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
    if (plain && centre.size() <= 8)
        return true;
    *error = QStringLiteral("Archiv: Die Kostenstelle hat höchstens 8 Buchstaben (A-Z ohne Umlaute) oder Ziffern, "
                            "nicht \"%1\".")
                 .arg(centre);
    return false;
}

bool PayrollSettings::CheckAdviser(const QString& number, QString* error)
{
    return checkNumber(number, 4, 7, QStringLiteral("Die Beraternummer"), error);
}

bool PayrollSettings::CheckClient(const QString& number, QString* error)
{
    return checkNumber(number, 1, 5, QStringLiteral("Die Mandantennummer"), error);
}

bool PayrollSettings::CheckWageType(const QString& number, QString* error)
{
    return checkNumber(number, 1, 4, QStringLiteral("Die Lohnart"), error);
}

bool PayrollSettings::setPerson(std::int32_t ident, const PayrollPerson& person, QString* error)
{
    PayrollPerson p{person.personnelNumber.trimmed(), person.costCentre.trimmed()};
    // No cost centre is an empty text, never a null one: the column takes no NULL.
    if (p.costCentre.isNull())
        p.costCentre = QStringLiteral("");
    // Each check is done on the trimmed values, so surrounding spaces never cause a refusal.
    if (!CheckPersonnelNumber(p.personnelNumber, error) || !CheckCostCentre(p.costCentre, error))
        return false;
    // Refused before anything is written. The insert below exists only with a personnel number, so
    // a centre alone could not be stored.
    if (p.personnelNumber.isEmpty() && !p.costCentre.isEmpty()) {
        *error = QStringLiteral("Archiv: Eine Kostenstelle braucht die Personalnummer der Person.");
        return false;
    }
    // The delete always runs and the insert only with a personnel number. Both empty therefore
    // leaves the person with no row.
    std::vector<BookWrite::Statement> statements{
        {QStringLiteral("DELETE FROM payroll_persons WHERE ident = :ident"), {{":ident", ident}}}};
    if (!p.personnelNumber.isEmpty())
        statements.push_back({QStringLiteral("INSERT INTO payroll_persons (ident, personnel_number, cost_centre) "
                                             "VALUES (:ident, :number, :centre)"),
                              {{":ident", ident}, {":number", p.personnelNumber}, {":centre", p.costCentre}}});
    LogLine log;
    log.action = QStringLiteral("Personalnummer");
    log.ident = ident;
    log.newValue = personText(p);
    // The callback reads the row as it stands into the log's old value; with no row the old value
    // stays empty.
    return BookWrite::Run(archive_, statements, log, error, [=](QSqlDatabase db, LogLine* line, QString* error) {
        return BookWrite::Read(db, QStringLiteral("SELECT personnel_number, cost_centre FROM payroll_persons WHERE ident = :ident"),
                               {{":ident", ident}}, [&](const QSqlQuery& q) {
                                   line->oldValue = personText({q.value(0).toString(), q.value(1).toString()});
                                   return true;
                               }, error);
    });
}

// One entry per ident, from the table's rows.
bool PayrollSettings::persons(std::map<std::int32_t, PayrollPerson>* persons, QString* error)
{
    persons->clear();
    return BookWrite::Read(archive_, QStringLiteral("SELECT ident, personnel_number, cost_centre FROM payroll_persons"), {},
                           [&](const QSqlQuery& q) {
                               (*persons)[static_cast<std::int32_t>(q.value(0).toLongLong())] = {q.value(1).toString(),
                                                                                                   q.value(2).toString()};
                               return true;
                           }, error);
}

bool PayrollSettings::setOffice(const PayrollOffice& office, QString* error)
{
    const PayrollOffice o{office.adviser.trimmed(), office.client.trimmed()};
    // Both are checked before either is written, so one bad number leaves both settings as they
    // were.
    if (!CheckAdviser(o.adviser, error) || !CheckClient(o.client, error))
        return false;
    PayrollOffice now;
    if (!this->office(&now, error))
        return false;
    WorktimeBook book(archive_);
    // Only a value that differs is written. The && stops at a failed adviser write, so the client
    // is then not written either.
    return (now.adviser == o.adviser || book.setSetting(kAdviser, o.adviser, error)) &&
           (now.client == o.client || book.setSetting(kClient, o.client, error));
}

bool PayrollSettings::office(PayrollOffice* office, QString* error)
{
    WorktimeBook book(archive_);
    return book.setting(kAdviser, &office->adviser, error) && book.setting(kClient, &office->client, error);
}

bool PayrollSettings::setWageType(const QString& key, const QString& number, QString* error)
{
    const QString trimmed = number.trimmed();
    // The key is taken as given. An empty number passes the check and goes to setSetting as the
    // empty text.
    return CheckWageType(trimmed, error) && WorktimeBook(archive_).setSetting(kWageType + key, trimmed, error);
}

bool PayrollSettings::wageTypes(std::map<QString, QString>* types, QString* error)
{
    types->clear();
    // The prefix is cut off by its length, so "wage_type:KEY" is stored in the map under KEY.
    return BookWrite::Read(archive_, QStringLiteral("SELECT name, value FROM settings WHERE name LIKE 'wage_type:%'"), {},
                           [&](const QSqlQuery& q) {
                               (*types)[q.value(0).toString().mid(kWageType.size())] = q.value(1).toString();
                               return true;
                           }, error);
}

} // namespace archive
