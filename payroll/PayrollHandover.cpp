/*
 * Runs the handover of a month. prepare asks the Source for buckets and setup, builds the
 * PayrollMonth, reads the current month closes and the uncovered flagged days, and runs
 * PayrollCheck. check stops there. write refuses on any finding, renders the bytes and hashes them
 * with SHA-256. Then, in one book transaction, it appends the log line and writes the file
 * atomically. names_ labels both the lines and the findings.
 */
#include "payroll/PayrollHandover.h"

#include "archive/BookLog.h"
#include "archive/BookWrite.h"
#include "archive/MonthCloses.h"
#include "archive/WriteTransaction.h"
#include "base/AtomicFile.h"
#include "payroll/LodasFile.h"
#include "payroll/LugFile.h"
#include "payroll/PayrollCheck.h"
#include "payroll/PayrollCsv.h"
#include "worktime/MonthClose.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <set>

namespace payroll {

PayrollHandover::PayrollHandover(archive::Archive& archive, Source source, std::map<std::int32_t, QString> names)
    : archive_(archive), source_(std::move(source)), names_(std::move(names))
{
}

bool PayrollHandover::Bytes(const PayrollMonth& month, PayrollFormat format, QByteArray* bytes, QString* error)
{
    switch (format) {
    case PayrollFormat::Lodas: return LodasFile::Bytes(month, bytes, error);
    case PayrollFormat::Lug: return LugFile::Bytes(month, bytes, error);
    case PayrollFormat::Csv: return PayrollCsv::Bytes(month, bytes, error);
    }
    return false;
}

bool PayrollHandover::prepare(QDate month, PayrollFormat format, PayrollMonth* made, QStringList* findings,
                              QString* error)
{
    // Any day of the month is taken back to its first and last day; the Source, the closes and the
    // uncovered days all get this first day.
    const QDate from(month.year(), month.month(), 1);
    const QDate to = from.addMonths(1).addDays(-1);
    std::vector<worktime::PersonMonthBuckets> buckets;
    PayrollSetup setup;
    if (!source_ || !source_(archive_, from, &buckets, &setup, error))
        return false;
    *made = PayrollMonth::Make(from, buckets, setup, names_);
    std::vector<std::int32_t> idents;
    for (const worktime::PersonMonthBuckets& person : buckets)
        idents.push_back(person.ident);
    std::vector<archive::ClosedMonth> closes;
    if (!archive::MonthCloses::Read(archive_, std::nullopt, from, &closes, error))
        return false;
    std::set<std::int32_t> closed;
    // Only persons in MonthCloses::Current count as closed; the set is looked up per person by
    // PayrollCheck.
    for (const archive::ClosedMonth& c : archive::MonthCloses::Current(closes))
        closed.insert(c.ident);
    std::vector<worktime::FlaggedDay> open;
    // Calendar and evaluation are built only when some person has buckets; with none, `open` stays
    // empty, and flagged days of idents the Source did not return are never looked at.
    if (!idents.empty()) {
        worktime::TargetCalendar calendar;
        if (!calendar.load(archive_, error))
            return false;
        worktime::WorktimeEvaluation evaluation(archive_, calendar);
        if (!worktime::MonthClose::Uncovered(archive_, evaluation, from, to, idents, &open, error))
            return false;
    }
    *findings = PayrollCheck::Findings({*made, format, closed, open, names_});
    // Added only when there are no lines and nothing else was found, so write also refuses a month
    // without figures, e.g. "Im Monat 02.2024 hat keine Person Stunden; …"; buckets whose values
    // are all zero give no lines either.
    if (made->lines.empty() && findings->isEmpty())
        *findings << QStringLiteral("Im Monat %1 hat keine Person Stunden; es gibt nichts zu übergeben.")
                         .arg(from.toString(QStringLiteral("MM.yyyy")));
    return true;
}

bool PayrollHandover::check(QDate month, PayrollFormat format, QStringList* findings, QString* error)
{
    PayrollMonth made;
    return prepare(month, format, &made, findings, error);
}

bool PayrollHandover::write(QDate month, PayrollFormat format, const QString& path, QStringList* findings,
                            QString* hash, QString* error)
{
    PayrollMonth made;
    if (!prepare(month, format, &made, findings, error))
        return false;
    const QString monthText = made.month.toString(QStringLiteral("MM.yyyy"));
    // Any finding blocks the file; *findings stays filled for the caller and *error gives their
    // count.
    if (!findings->isEmpty()) {
        *error = QStringLiteral("Der Monat %1 wird nicht an die Lohnabrechnung übergeben: %2 Punkt(e) fehlen.")
                     .arg(monthText)
                     .arg(findings->size());
        return false;
    }
    QByteArray bytes;
    if (!Bytes(made, format, &bytes, error))
        return false;
    // The hash is taken over exactly the bytes about to be written, as lowercase hex from toHex.
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // Absolute path with native separators, so the log line names the file regardless of the
    // working directory.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    archive::LogLine line;
    line.action = LogAction();
    line.subject = monthText;
    // E.g. "csv <absolute path> SHA-256 <64 hex digits>", with the month "MM.yyyy" as subject.
    line.newValue = QStringLiteral("%1 %2 SHA-256 %3").arg(PayrollFormatWord(format), shown, sum);
    // The line first, inside the transaction; the file then, and the transaction commits
    // only when the file was written whole.
    const bool done = archive::BookWrite::Transact(
        archive_,
        [&](QSqlDatabase db, archive::WriteTransaction& transaction, QString* failed) {
            if (!archive::BookLog::Append(db, transaction, line, failed))
                return false;
            QString reason;
            // A failed write returns false from the lambda, so the transaction does not commit and
            // the appended log line goes with it; the message names the shown path and the reason.
            if (!base::AtomicFile::Write(path, bytes, &reason)) {
                *failed = QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(shown, reason);
                return false;
            }
            return true;
        },
        error);
    // *hash is set only when the transaction committed; otherwise it keeps what the caller had.
    if (done)
        *hash = sum;
    return done;
}

} // namespace payroll
