#pragma once
// The record of working time the Arbeitszeitgesetz asks an employer to keep (§ 16 (2)
// ArbZG): per person every day on which the time worked went beyond 8 hours on a workday
// (Monday to Saturday), with the time beyond them, and every Sunday and public holiday with
// work, with all its hours; a "Summe" row per person and "Summe alle" at the end.
//
// A day's time is its Ist as the working-time book counts it (WorktimeEvaluation): a work
// period belongs whole to the day it began, so a night shift from Saturday 22:00 to Sunday
// 06:00 is Saturday's, and one from Sunday 22:00 on is all Sunday's. The public holidays
// are those of the archive's Land and region (TargetCalendar); a company holiday is a
// workday here. Beyond 8 hours is measured on the exact seconds; every cell is shown to the
// minute, so the sums are sums of the figures as they read.
#include "archive/Archive.h"
#include "reports/Table.h"
#include "worktime/TargetCalendar.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace reports {

class OvertimeRecord {
public:
    // "Person", "Datum", "Tag", "Ist", "über 8 Std.", "Sonn-/Feiertag", "Feiertag".
    static QStringList Header();
    // The line above the table: "Arbeitszeitnachweis nach § 16 Abs. 2 ArbZG, FROM bis TO".
    static QString Heading(QDate from, QDate to);

    // The record of `idents` (none: every person with rows in the days) from `from` to `to`
    // (both given), the persons labelled by `names` (PersonLabel). A person without such a day
    // has no rows; "Summe alle" stands even when none has. False with *error when the archive
    // could not be read.
    // The record as hlctl writes it and the window saves it, under its heading: in aligned
    // columns or tab-separated (`tabs`), with the rounding note where a figure was rounded;
    // or as CSV (byte order mark, CR LF, decimal hours).
    static QByteArray Text(const Table& table, QDate from, QDate to, bool tabs);
    static QByteArray Csv(const Table& table, QDate from, QDate to);

    static bool Load(archive::Archive& archive, const worktime::TargetCalendar& calendar,
                     const std::map<std::int32_t, QString>& names, std::vector<std::int32_t> idents, QDate from,
                     QDate to, Table* table, QString* error);
};

} // namespace reports
