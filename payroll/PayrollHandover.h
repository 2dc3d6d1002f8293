#pragma once
// Handing a closed month to payroll: the month's buckets and the office's payroll settings
// (from a PayrollSource), the check before the file (PayrollCheck), then the file, written
// whole or not at all, and its line in the book's log (action "payroll": the month as
// subject; format, file and the file's SHA-256 as the new value), in one transaction of the
// book, so that a file that could not be written leaves no line and a line that could not
// be added leaves the file as it was before.
#include "archive/Archive.h"
#include "payroll/PayrollFormat.h"
#include "payroll/PayrollMonth.h"
#include "payroll/PayrollSetup.h"
#include "worktime/PayrollBuckets.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace payroll {

class PayrollHandover {
public:
    // Where the month's figures and the settings come from: the buckets of every person with
    // figures in `month` (its first day), and what the office set. False with *error.
    using Source = std::function<bool(archive::Archive& archive, QDate month,
                                      std::vector<worktime::PersonMonthBuckets>* buckets, PayrollSetup* setup,
                                      QString* error)>;

    PayrollHandover(archive::Archive& archive, Source source, std::map<std::int32_t, QString> names);

    // The check alone: *findings empty when the month may go. False with *error when the
    // archive could not be read.
    bool check(QDate month, PayrollFormat format, QStringList* findings, QString* error);
    // The check, and when it finds nothing the file at `path` and its log line; *hash the
    // file's SHA-256 (hex). False with *error: the archive could not be read, the check found
    // something (then *findings holds it, and nothing is written), or the file or the log
    // line could not be written (nothing written either).
    bool write(QDate month, PayrollFormat format, const QString& path, QStringList* findings, QString* hash,
               QString* error);

    // The bytes of a month's file in `format`; false with *error.
    static bool Bytes(const PayrollMonth& month, PayrollFormat format, QByteArray* bytes, QString* error);
    // The log line's action.
    static QString LogAction() { return QStringLiteral("payroll"); }

private:
    bool prepare(QDate month, PayrollFormat format, PayrollMonth* made, QStringList* findings, QString* error);

    archive::Archive& archive_;
    Source source_;
    std::map<std::int32_t, QString> names_;
};

} // namespace payroll
