#pragma once
// What the archive keeps besides the rows for measuring working time against target time:
// weekly plans per ident, the archive's settings (Bundesland, office name), company
// holidays, absences per ident and day, opening overtime balances, and what each collected
// readout held. Tables of schema version 6 (ArchiveSchema), in the archive's own database.
//
// Every change is one transaction; a refused value changes nothing and says why in *error
// (German, for the user). Every day stored is one of the archive's (SupportedDays): one
// outside them is refused, and read back it is damage, said as such.
#include "archive/Archive.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace archive {

// A person's target per weekday (Monday first), valid from `validFrom` until the next plan.
struct WeekPlan {
    QDate validFrom;
    std::array<std::int64_t, 7> seconds{};
    bool operator==(const WeekPlan&) const = default;
};

struct OpeningBalance {
    QDate day; // the balance holds at the start of this day
    std::int64_t seconds = 0;
};

// What one collected readout held when it was read.
struct ReadoutNote {
    QString readout;  // as ArchiveRecord::readout
    std::int32_t ident = 0;
    QDateTime readAt; // local time; the terminal's clock when the PC's time is not known
    QDate firstDay;   // the day of its first row; null when it held none
    QDate lastDay;    // the day it was read
    int entries = 0;    // log entries (event recording)
    int dayRecords = 0; // day records (daily statistics)
    bool full = false;  // the memory was full: what came after its last entry, up to the
                        // read, was never recorded
    // The start of the last row of the ident up to the read, for a full memory its last
    // entry (lastEntries); null when not looked up or none. A day total's start is its day.
    QDateTime lastEntry;
};

class WorktimeBook {
public:
    explicit WorktimeBook(Archive& archive) : archive_(archive) {}

    // The absence kinds, as the user writes and sees them.
    static QString Vacation() { return QStringLiteral("Urlaub"); }
    static QString Sick() { return QStringLiteral("Krank"); }

    // Sets the plan of `ident` from plan.validFrom on, replacing one from the same day; a
    // target per day from 0 to 24 hours.
    bool setPlan(std::int32_t ident, const WeekPlan& plan, QString* error);
    // Removes the plan from `from`; false with *error when there is none.
    bool removePlan(std::int32_t ident, QDate from, QString* error);
    // Every plan, per ident, in the order of their first days.
    bool plans(std::map<std::int32_t, std::vector<WeekPlan>>* plans, QString* error);

    // "land", "office", "region" (the part of the Land whose holidays count) and "eve" (the
    // target on 24 and 31 December); an empty value removes the setting. A change of land,
    // region or eve is refused while a month is closed.
    bool setSetting(const QString& name, const QString& value, QString* error);
    bool setting(const QString& name, QString* value, QString* error);

    // A company holiday (Betriebsferien ...) with its name; `name` empty removes the day,
    // false with *error when it is none.
    bool setCompanyHoliday(QDate day, const QString& name, QString* error);
    bool companyHolidays(std::map<QDate, QString>* days, QString* error);

    // Marks the days from `from` to `to` of `ident` as Vacation() or Sick(), replacing a mark
    // there; `kind` empty removes the marks.
    bool setAbsence(std::int32_t ident, QDate from, QDate to, const QString& kind, QString* error);
    // The marked days of `ident` (every ident when none given).
    bool absences(std::optional<std::int32_t> ident, std::map<std::pair<std::int32_t, QDate>, QString>* days,
                  QString* error);

    bool setOpeningBalance(std::int32_t ident, const OpeningBalance& balance, QString* error);
    bool openingBalances(std::map<std::int32_t, OpeningBalance>* balances, QString* error);

    // The first and last day with a row of `ident`; both null when it has none.
    bool span(std::int32_t ident, QDate* first, QDate* last, QString* error);
    // The idents with rows from `from` to `to` (null: no bound), in order.
    bool idents(QDate from, QDate to, std::vector<std::int32_t>* idents, QString* error);

    // Whether a work period of `ident` is open at the start of `day` (WorkPeriods): its last
    // key event before then came after its last "Aus". One look-up in the index, backwards
    // from `day` to the nearest key event or "Aus".
    bool workOpenAt(std::int32_t ident, QDate day, bool* open, QString* error);

    // Notes a readout once (a second note of the same readout changes nothing).
    bool noteReadout(const ReadoutNote& note, QString* error);
    // The notes of the readouts (of `ident` alone when given), by ident and read time.
    bool readouts(std::vector<ReadoutNote>* notes, QString* error, std::optional<std::int32_t> ident = {});
    // The notes of `ident` that the checks of its days from `from` on look at, in the order of
    // readouts(): every note read on or after `from`, and of those before it the ones whose
    // figures reach into those days (the one read last, the one whose last day lies furthest,
    // the last full memory, and every one read after the earliest of these) and the note
    // holding the ident's earliest day. A look-up in the index instead of every note.
    bool readoutsFrom(std::int32_t ident, QDate from, std::vector<ReadoutNote>* notes, QString* error);
    // Sets lastEntry of each note whose memory was full, a look-up in the index each.
    bool lastEntries(std::vector<ReadoutNote>* notes, QString* error);

private:
    // The notes of readouts() that `where` (" WHERE ...") selects.
    bool readNotes(const QString& where, const std::vector<std::pair<QString, QVariant>>& bindings,
                   std::vector<ReadoutNote>* notes, QString* error);

    Archive& archive_;
};

} // namespace archive
