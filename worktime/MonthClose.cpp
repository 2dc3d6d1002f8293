/*
 * Closes payroll months and later checks them against the archive. Close works in a fixed order.
 * It refuses a month not yet over, an ident already closed, uncovered flagged days and running
 * periods. Then it reserves a PDF name, lets the caller's writer fill that file, hashes it, and
 * stores one ClosedMonth per ident built by Figures. Verify goes the other way: it compares stored
 * closes with today's files, row hashes and Figures, then VerifyCheckpoints recomputes the kept
 * month-end balances without using them.
 */
#include "worktime/MonthClose.h"

#include "archive/Actor.h"
#include "archive/BalanceCheckpoints.h"
#include "archive/BookLog.h"
#include "archive/BookWrite.h"
#include "archive/WriteTransaction.h"
#include "archive/Corrections.h"
#include "archive/MonthCloses.h"
#include "worktime/Hours.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <set>

namespace worktime {

namespace {

// The date forms every German message here uses.
QString dotted(QDate day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }
QString monthText(QDate month) { return month.toString(QStringLiteral("MM.yyyy")); }

// The days of `ident` in the month with a period still running at its read.
bool runningDays(archive::Archive& archive, std::int32_t ident, QDate from, QDate to, std::set<QDate>* days,
                 QString* error)
{
    // The range ends before the day after `to`, so rows starting at any time on the month's last
    // day fall inside.
    return archive::BookWrite::Read(archive,
                                    QStringLiteral("SELECT start FROM records WHERE ident = :ident AND open = 1 AND "
                                                   "start >= :from AND start < :to"),
                                    {{":ident", ident}, {":from", from.toString(Qt::ISODate)},
                                     {":to", to.addDays(1).toString(Qt::ISODate)}},
                                    [&](const QSqlQuery& q) {
                                        // Only the first ten characters, the ISO date, are kept.
                                        // The set merges several running rows of one day into one
                                        // entry.
                                        days->insert(QDate::fromString(q.value(0).toString().left(10), Qt::ISODate));
                                        return true;
                                    },
                                    error);
}

} // namespace

// Feeds the open file straight into the hash. An empty result means it could not be opened or
// read: Close treats that as an error, and Verify sees it as a changed file.
QString MonthClose::FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash sum(QCryptographicHash::Sha256);
    if (!sum.addData(&file))
        return {};
    return QString::fromLatin1(sum.result().toHex());
}

// Builds a fresh calendar and evaluation on each call, so Verify sees the archive as it is now.
// The person's name is passed empty, since only the numbers are taken.
bool MonthClose::Figures(archive::Archive& archive, std::int32_t ident, QDate month, archive::ClosedMonth* figures,
                         QString* error, bool checkpoints)
{
    TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    MonthSheet sheet;
    WorktimeEvaluation evaluation(archive, calendar);
    // With checkpoints off, the balance is rebuilt from the person's first month and does not rest
    // on the balances the archive keeps.
    evaluation.useCheckpoints(checkpoints);
    if (!evaluation.month(ident, QString(), month.year(), month.month(), &sheet, error))
        return false;
    // Only days and balance are written; ident, month and the other fields stay as the caller set
    // them, which Close relies on.
    figures->days.clear();
    // Each day's worked, target, credited and difference, in the sheet's day order.
    for (const SheetDay& d : sheet.days)
        figures->days.push_back({d.date, d.workedSeconds, d.targetSeconds, d.creditedSeconds, d.differenceSeconds});
    figures->balance = sheet.balanceAfterSeconds;
    return true;
}

bool MonthClose::Uncovered(archive::Archive& archive, WorktimeEvaluation& evaluation, QDate from, QDate to,
                           const std::vector<std::int32_t>& idents, std::vector<FlaggedDay>* open, QString* error)
{
    const archive::ArchiveFilter filter{from, to, std::nullopt, idents};
    std::vector<FlaggedDay> flagged;
    std::vector<archive::Correction> corrections;
    // Both reads must succeed before any day is judged.
    if (!evaluation.check(filter, &flagged, error) ||
        !archive::Corrections::Read(archive, std::nullopt, from, to, false, &corrections, error))
        return false;
    open->clear();
    for (const FlaggedDay& f : flagged) {
        // A flagged day counts as covered when any correction read for the range has its ident and
        // date; what the correction says is not looked at.
        const bool covered = std::any_of(corrections.begin(), corrections.end(), [&](const archive::Correction& c) {
            return c.ident == f.ident && c.day == f.date;
        });
        if (!covered)
            open->push_back(f);
    }
    return true;
}

bool MonthClose::Close(archive::Archive& archive, const QString& folder, const std::map<std::int32_t, QString>& names,
                       QDate month, std::vector<std::int32_t> idents, const TimesheetWriter& write,
                       std::vector<archive::ClosedMonth>* closed, QString* error)
{
    const QDate from(month.year(), month.month(), 1);
    // Whatever day of the month was passed, `from` is its first day and `to` its last: any day of
    // a 30-day month gives day 1 to day 30.
    const QDate to = from.addMonths(1).addDays(-1);
    // Its target counts up to today: a month not over yet would owe more tomorrow.
    if (to >= QDate::currentDate()) {
        *error = QStringLiteral("Archiv: Der Monat %1 ist noch nicht vorbei; abgeschlossen wird er frühestens am %2.")
                     .arg(monthText(from), dotted(to.addDays(1)));
        // The earliest close is the day after the last day, so on the last day itself it is still
        // refused.
        return false;
    }
    TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    WorktimeEvaluation evaluation(archive, calendar);
    // Only when the caller gave no idents are they taken from the evaluation for the month.
    if (idents.empty() && !evaluation.idents(from, to, &idents, error))
        return false;
    std::sort(idents.begin(), idents.end());
    // Sorted and made unique, so the binary_search below works and each person gets exactly one
    // ClosedMonth, stored in ascending ident order.
    idents.erase(std::unique(idents.begin(), idents.end()), idents.end());
    if (idents.empty()) {
        *error = QStringLiteral("Archiv: Im Monat %1 hat keine Person Daten; es gibt nichts abzuschließen.")
                     .arg(monthText(from));
        return false;
    }
    std::vector<archive::ClosedMonth> before;
    if (!archive::MonthCloses::Read(archive, std::nullopt, from, &before, error))
        return false;
    for (const archive::ClosedMonth& c : archive::MonthCloses::Current(before))
        if (std::binary_search(idents.begin(), idents.end(), c.ident)) {
            *error = QStringLiteral("Archiv: Der Monat %1 ist für die Ident-Nummer %2 schon abgeschlossen.")
                         .arg(monthText(from))
                         .arg(c.ident);
            // One requested ident already closed refuses the whole call, so nothing is closed for
            // the others either.
            return false;
        }
    // What stands in the way: each flagged day without a correction or an acknowledgement,
    // each period still running.
    std::vector<FlaggedDay> uncovered;
    if (!Uncovered(archive, evaluation, from, to, idents, &uncovered, error))
        return false;
    // Every obstacle is collected before refusing, so one message lists all the days at once.
    QStringList open;
    for (const FlaggedDay& f : uncovered)
        open << QStringLiteral("%1 (Ident-Nummer %2): %3").arg(dotted(f.date)).arg(f.ident).arg(f.reason);
    for (const std::int32_t ident : idents) {
        std::set<QDate> running;
        if (!runningDays(archive, ident, from, to, &running, error))
            return false;
        for (const QDate day : running)
            open << QStringLiteral("%1 (Ident-Nummer %2): Ein Zeitraum lief beim Auslesen noch; erst eine spätere "
                                   "Sammlung oder eine Korrektur beendet ihn.")
                        .arg(dotted(day))
                        .arg(ident);
    }
    if (!open.isEmpty()) {
        // Only identical lines are merged, and the count in the message is taken after that.
        open.removeDuplicates();
        *error = QStringLiteral("Archiv: Der Monat %1 wird nicht abgeschlossen: %2 Tag(e) sind weder korrigiert noch "
                                "bestätigt (hlctl archive correct ... --reason TEXT):\n  %3")
                     .arg(monthText(from))
                     .arg(open.size())
                     .arg(open.join(QStringLiteral("\n  ")));
        return false;
    }
    // The timesheet of the close, kept under a name no other close has.
    QDir dir(folder);
    // mkpath also succeeds when the folder already exists.
    if (!dir.mkpath(Folder())) {
        *error = QStringLiteral("Archiv: Der Ordner %1 kann nicht angelegt werden.")
                     .arg(QDir::toNativeSeparators(dir.filePath(Folder())));
        return false;
    }
    // A stamp to the second can repeat between closes in the same second, hence the numbered
    // suffix below.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // The name is taken by making the file, so that two PCs closing at once never share one.
    QString relative;
    // The first try has no suffix, later ones add _2, _3 and so on. NewOnly makes open fail when
    // the file exists, so a name already taken moves on to the next n.
    for (int n = 1;; ++n) {
        relative = QStringLiteral("%1/%2_%3%4.pdf")
                       .arg(Folder(), from.toString(QStringLiteral("yyyy-MM")), stamp,
                            n == 1 ? QString() : QStringLiteral("_%1").arg(n));
        QFile reserved(dir.filePath(relative));
        if (reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // A failure while no file of that name exists is some other error. The loop also gives up
        // once more than 1000 names are taken rather than running on without end.
        if (!reserved.exists() || n > 1000) {
            *error = QStringLiteral("Archiv: %1 kann nicht angelegt werden (%2).")
                         .arg(QDir::toNativeSeparators(reserved.fileName()), reserved.errorString());
            return false;
        }
    }
    // The reserved file, still empty, was closed when `reserved` went out of scope; the writer now
    // writes the timesheet to this path.
    const QString pdf = dir.filePath(relative);
    if (!write(archive, names, from, idents, pdf, error)) {
        // A failed writer leaves no reserved or half-written file behind.
        QFile::remove(pdf);
        return false;
    }
    // Hashed as written and before anything is stored, so Verify can later compare the kept file
    // against exactly these bytes.
    const QString pdfHash = FileHash(pdf);
    qint64 lastRecord = 0;
    QSqlDatabase db = QSqlDatabase::database(archive.connectionName(), false);
    std::vector<archive::ClosedMonth> closes;
    // From here on every failure goes through fail(), so no timesheet is left without a stored
    // close.
    const auto fail = [&] {
        QFile::remove(pdf);
        return false;
    };
    if (pdfHash.isEmpty()) {
        *error = QStringLiteral("Archiv: Der Stundenzettel %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(pdf));
        return fail();
    }
    // Read once; every ident's RowsHash uses it, and it is stored with each close so Verify can
    // hash with the same bound later.
    if (!archive::MonthCloses::LastRecord(db, &lastRecord, error))
        return fail();
    // One time, PDF path and hash shared by every ident, so all closes of one call point to the
    // same timesheet.
    const QString at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const std::int32_t ident : idents) {
        archive::ClosedMonth c;
        c.ident = ident;
        c.month = from;
        c.closedAt = at;
        c.closedBy = archive::Actor::Current();
        c.lastRecord = lastRecord;
        c.pdf = relative;
        c.pdfHash = pdfHash;
        // Figures runs with checkpoints on, as payroll sees them, and fills only the days and
        // Saldo onto the fields set above.
        if (!Figures(archive, ident, from, &c, error) ||
            !archive::MonthCloses::RowsHash(db, ident, from, lastRecord, &c.rowsHash, error))
            return fail();
        closes.push_back(std::move(c));
    }
    // *closed is set only after Store succeeds, so on any failure it keeps what it held before.
    if (!archive::MonthCloses::Store(archive, &closes, error))
        return fail();
    *closed = std::move(closes);
    return true;
}

// The log's chain is checked first. A failed read anywhere returns false, while a mismatch only
// adds a line and the walk goes on.
bool MonthClose::Verify(archive::Archive& archive, const QString& folder, QStringList* problems, QString* error)
{
    problems->clear();
    if (!archive::BookLog::Verify(archive, problems, error))
        return false;
    std::vector<archive::ClosedMonth> all;
    if (!archive::MonthCloses::Read(archive, std::nullopt, QDate(), &all, error, true))
        return false;
    QSqlDatabase db = QSqlDatabase::database(archive.connectionName(), false);
    std::set<QString> pdfs;
    for (const archive::ClosedMonth& c : all) {
        // The closes of one call share one timesheet, so each file is checked once; the message
        // names the first close met for it.
        if (!pdfs.insert(c.pdf).second)
            continue;
        const QString path = QDir(folder).filePath(c.pdf);
        // A missing file and a changed file are reported differently, and a missing one is never
        // hashed.
        if (!QFile::exists(path))
            *problems << QStringLiteral("Abschluss %1 (Ident-Nummer %2, Version %3): Der Stundenzettel %4 fehlt.")
                             .arg(c.monthText())
                             .arg(c.ident)
                             .arg(c.version)
                             .arg(QDir::toNativeSeparators(path));
        else if (FileHash(path) != c.pdfHash)
            *problems << QStringLiteral("Abschluss %1 (Ident-Nummer %2, Version %3): Der Stundenzettel %4 ist nicht "
                                        "mehr der beim Abschluss abgelegte (SHA-256 weicht ab).")
                             .arg(c.monthText())
                             .arg(c.ident)
                             .arg(c.version)
                             .arg(QDir::toNativeSeparators(path));
    }
    // Row hashes, figures and the Saldo are compared only for the closes MonthCloses::Current
    // returns from the full list.
    for (const archive::ClosedMonth& stored : archive::MonthCloses::Current(all)) {
        const QString which = QStringLiteral("Abschluss %1 (Ident-Nummer %2)").arg(stored.monthText()).arg(stored.ident);
        QString rows;
        // Recomputed with the ident, month and lastRecord stored at the close. Any difference
        // gives one line, however many rows changed.
        if (!archive::MonthCloses::RowsHash(db, stored.ident, stored.month, stored.lastRecord, &rows, error))
            return false;
        if (rows != stored.rowsHash)
            *problems << which + QStringLiteral(": Die Zeilen des Monats im Archiv sind nicht mehr die beim Abschluss "
                                                "(eine Zeile wurde in der Datenbank geändert, gelöscht oder eingefügt).");
        archive::ClosedMonth now;
        // Checkpoints off, so the stored balances being verified are not used to make the figures
        // they are checked against.
        if (!Figures(archive, stored.ident, stored.month, &now, error, false))
            return false;
        for (const archive::ClosedMonth::Day& then : stored.days) {
            const auto found = std::find_if(now.days.begin(), now.days.end(),
                                            [&](const archive::ClosedMonth::Day& d) { return d.day == then.day; });
            // A day missing from today's figures is reported with 0:00 on today's side of the
            // message.
            if (found == now.days.end() || !(*found == then))
                *problems << which + QStringLiteral(": Der %1 ergibt heute Ist %2, Soll %3, Gutschrift %4, Differenz %5; "
                                                    "abgeschlossen waren Ist %6, Soll %7, Gutschrift %8, Differenz %9.")
                                         .arg(dotted(then.day))
                                         .arg(Hours::Text(found != now.days.end() ? found->worked : 0),
                                              Hours::Text(found != now.days.end() ? found->target : 0),
                                              Hours::Text(found != now.days.end() ? found->credited : 0),
                                              Hours::Text(found != now.days.end() ? found->difference : 0),
                                              Hours::Text(then.worked), Hours::Text(then.target),
                                              Hours::Text(then.credited), Hours::Text(then.difference));
        }
        // The Saldo is compared on its own, so a changed balance is reported even when every day
        // still matches.
        if (now.balance != stored.balance)
            *problems << which + QStringLiteral(": Der Saldo ergibt heute %1; abgeschlossen war %2.")
                                     .arg(Hours::Text(now.balance), Hours::Text(stored.balance));
    }
    // Reached only when every read above succeeded; its problems go onto the same list.
    return VerifyCheckpoints(archive, problems, error);
}

bool MonthClose::VerifyCheckpoints(archive::Archive& archive, QStringList* problems, QString* error)
{
    TargetCalendar calendar;
    if (!calendar.load(archive, error))
        return false;
    WorktimeEvaluation evaluation(archive, calendar);
    evaluation.useCheckpoints(false);
    std::vector<std::int32_t> idents;
    // Every person the evaluation knows, since the invalid dates set no bound here.
    if (!evaluation.idents(QDate(), QDate(), &idents, error))
        return false;
    for (const std::int32_t ident : idents) {
        archive::BalanceCheckpoints::Balances kept;
        if (!archive::BalanceCheckpoints::Read(archive, ident, &kept, error))
            return false;
        // A person with no kept balance has nothing to compare.
        if (kept.empty())
            continue;
        std::vector<TargetPeriod> months;
        // The kept map is ordered by month start, so the range runs from the first kept month to
        // the last day of the last kept month: addMonths(1).addDays(-1) gives that month's end.
        if (!evaluation.periods(ident, kept.begin()->first, kept.rbegin()->first.addMonths(1).addDays(-1),
                                records::SummaryPeriod::Month, &months, error))
            return false;
        for (const TargetPeriod& month : months) {
            const auto found = kept.find(month.start);
            // Months without a kept balance are skipped, not reported.
            if (found == kept.end() || found->second == month.balanceSeconds)
                continue;
            *problems << QStringLiteral("Saldo am Ende des Monats %1 (Ident-Nummer %2): Gespeichert ist %3, die "
                                        "Rechnung ab dem ersten Monat ergibt %4; der gespeicherte Saldo wird ab diesem "
                                        "Monat verworfen und beim nächsten Lesen neu berechnet.")
                             .arg(monthText(month.start))
                             .arg(ident)
                             .arg(Hours::Text(found->second), Hours::Text(month.balanceSeconds));
            // Dropped at once, so that no reader goes on from it; one that cannot write here
            // (a read-only archive) still has the problem said.
            QString ignored;
            archive::BookWrite::Transact(archive, [&](QSqlDatabase db, archive::WriteTransaction&, QString* error) {
                return archive::BalanceCheckpoints::Invalidate(db, ident, month.start, error);
            }, &ignored);
            // Later months are not compared once one differs, so each person yields at most one
            // checkpoint problem per run.
            break;
        }
    }
    // True even when problems were found or dropping a balance failed; false comes only from a
    // failed read.
    return true;
}

} // namespace worktime
