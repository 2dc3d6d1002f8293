#pragma once
// What a payroll program needs to take the book's hours: per person the personnel number
// under which it knows the person and, where the office splits its costs, a cost centre; for
// the office the tax adviser's number (Beraternummer) and the client's (Mandantennummer) at
// the payroll service, and per hour bucket the wage type (Lohnart) its hours are paid under.
//
// The numbers are those of DATEV's payroll programs (LODAS, Lohn und Gehalt), checked here:
// a personnel number has 1 to 5 digits, a cost centre up to 8 letters or digits, an adviser's
// number 4 to 7 digits, a client's 1 to 5, a wage type 1 to 4; none of them is 0. A refused
// value changes nothing and says why in *error (German, for the user).
//
// The persons' numbers are a table of their own (payroll_persons); the office's numbers and
// the wage types are settings of the book ("payroll_adviser", "payroll_client",
// "wage_type:KEY" with a bucket's key, worktime::PayrollBuckets::Key). Every change is a
// logged write of the book (BookWrite); none of them changes a figure, so a closed month
// does not refuse them.
#include "archive/Archive.h"

#include <QString>

#include <cstdint>
#include <map>

namespace archive {

struct PayrollPerson {
    QString personnelNumber; // digits, no leading zeros kept apart: as entered, trimmed
    QString costCentre;      // empty: none
    bool operator==(const PayrollPerson&) const = default;
};

struct PayrollOffice {
    QString adviser; // Beraternummer; empty: not set
    QString client;  // Mandantennummer; empty: not set
    bool operator==(const PayrollOffice&) const = default;
};

class PayrollSettings {
public:
    explicit PayrollSettings(Archive& archive) : archive_(archive) {}

    // The checks, each false with *error naming the field; an empty value passes (it removes).
    static bool CheckPersonnelNumber(const QString& number, QString* error);
    static bool CheckCostCentre(const QString& centre, QString* error);
    static bool CheckAdviser(const QString& number, QString* error);
    static bool CheckClient(const QString& number, QString* error);
    static bool CheckWageType(const QString& number, QString* error);

    // Sets `ident`'s numbers; both empty removes them. A cost centre needs a personnel number.
    bool setPerson(std::int32_t ident, const PayrollPerson& person, QString* error);
    bool persons(std::map<std::int32_t, PayrollPerson>* persons, QString* error);

    // Sets both numbers of the office (an empty one removes it).
    bool setOffice(const PayrollOffice& office, QString* error);
    bool office(PayrollOffice* office, QString* error);

    // The wage type of the bucket with `key`; an empty `number` removes it.
    bool setWageType(const QString& key, const QString& number, QString* error);
    // Every wage type set, by bucket key.
    bool wageTypes(std::map<QString, QString>* types, QString* error);

private:
    Archive& archive_;
};

} // namespace archive
