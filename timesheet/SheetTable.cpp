/*
 * Builds one month sheet's table as strings: the columns (fixed ones, one per activity, and
 * Gutschrift only when anything is credited), a header of up to three lines, a row per day, the
 * totals row, the balance texts and the hour buckets. Every figure comes from
 * ShownFigures::OfMonth, so each row and the sums agree as shown. The same credited test decides
 * the Gutschrift cell in the titles, each row and the totals, so all of them have as many cells as
 * there are titles. Flagged days get numbered notes that their Vermerk cell points to.
 */
#include "timesheet/SheetTable.h"

#include "worktime/Hours.h"
#include "worktime/PayrollBuckets.h"
#include "worktime/SheetText.h"
#include "worktime/ShownFigures.h"
#include "worktime/Weekdays.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace timesheet {

namespace {

// A name of several words, longer than a duration's cell, in two lines split at the blank
// nearest its middle; else in one (the first line empty).
std::pair<QString, QString> TwoLines(const QString& name)
{
    // Names of up to 12 characters stay on one line. A longer one splits at the blank nearest its
    // middle, and on a tie the earlier blank wins. Example: "Bereitschaft Nacht" has 18
    // characters, so its middle is 9; the only blank is at 12, which gives "Bereitschaft" over
    // "Nacht".
    constexpr qsizetype kOneLine = 12;
    if (name.size() <= kOneLine)
        return {QString(), name};
    qsizetype best = -1;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == QLatin1Char(' ') && (best < 0 || std::abs(name.size() / 2 - i) < std::abs(name.size() / 2 - best)))
            best = i;
    if (best < 0)
        return {QString(), name};
    return {name.left(best), name.mid(best + 1)};
}

// A day's duration cell of whole minutes: empty for none.
QString cell(std::int64_t minutes) { return minutes == 0 ? QString() : worktime::Hours::Magnitude(minutes * 60); }
// Unlike a day's cell, a total shows zero as a duration rather than leaving the cell empty.
QString total(std::int64_t minutes) { return worktime::Hours::Magnitude(minutes * 60); }
QString signedTotal(std::int64_t minutes) { return worktime::Hours::Signed(minutes * 60); }

} // namespace

SheetTable SheetTable::Of(const worktime::MonthSheet& sheet)
{
    SheetTable t;
    // The Gutschrift column appears when the month or any one of its days has credited seconds.
    const bool credited =
        sheet.creditedSeconds != 0 || std::any_of(sheet.days.begin(), sheet.days.end(),
                                                  [](const worktime::SheetDay& d) { return d.creditedSeconds != 0; });
    QStringList keys;
    QStringList firstLines;
    const auto column = [&](const QString& key, const QString& title, bool left) {
        const auto [first, second] = TwoLines(title);
        keys << key;
        firstLines << first;
        t.titles << second;
        t.left.push_back(left);
    };
    column({}, QStringLiteral("Tag"), true);
    column({}, QStringLiteral("Datum"), true);
    column({}, QStringLiteral("Beginn"), false);
    column({}, QStringLiteral("Ende"), false);
    column({}, QStringLiteral("Pause"), false);
    // An activity's key line reads "F" and its key in two digits, for example "F03" for key 3. An
    // activity without a name gets an empty key.
    for (const worktime::ActivityColumn& a : sheet.activities)
        column(a.name.isEmpty() ? QString() : QStringLiteral("F%1").arg(a.key, 2, 10, QLatin1Char('0')),
               worktime::ActivityTitle(a), false);
    column({}, QStringLiteral("Ist"), false);
    column({}, QStringLiteral("Soll"), false);
    if (credited)
        column({}, QStringLiteral("Gutschrift"), false);
    column({}, QStringLiteral("Differenz"), false);
    column({}, QStringLiteral("Vermerk"), true);

    // The key line is always pushed. The line of first halves is pushed only when some title was
    // split. The titles come last, as SheetPages expects.
    t.header.push_back(keys);
    if (std::any_of(firstLines.begin(), firstLines.end(), [](const QString& l) { return !l.isEmpty(); }))
        t.header.push_back(firstLines);
    t.header.push_back(t.titles);

    // The figures as ShownFigures shows them, so that each row and the sums add up.
    const worktime::ShownMonth shown = worktime::ShownFigures::OfMonth(sheet);
    for (std::size_t d = 0; d < sheet.days.size(); ++d) {
        const worktime::SheetDay& day = sheet.days[d];
        const worktime::ShownDay& figures = shown.days[d];
        const worktime::ShownAmounts& a = figures.amounts;
        QStringList row;
        row << worktime::Weekdays::Of(day.date) << day.date.toString(QStringLiteral("dd.MM."));
        row << (day.firstStart ? day.firstStart->toString(QStringLiteral("HH:mm")) : QString());
        row << (day.lastEnd ? day.lastEnd->toString(QStringLiteral("HH:mm")) : QString());
        row << cell(figures.breaks);
        for (const std::int64_t minutes : figures.activities)
            row << cell(minutes);
        row << cell(a.worked) << cell(a.target);
        if (credited)
            row << cell(a.credited);
        // A day with nothing worked, due or credited leaves its Differenz cell empty instead of
        // showing a zero.
        const bool counts = a.worked != 0 || a.target != 0 || a.credited != 0;
        row << (counts ? signedTotal(a.difference) : QString());
        // The note number passed here is the number that this day's first note will get. Notes are
        // numbered from 1 across the whole month: each day's flags first, then its corrections.
        row << worktime::MarkText(day, static_cast<int>(t.notes.size()) + 1);
        for (const QString& reason : day.flags + day.corrections)
            t.notes << QStringLiteral("(%1) %2: %3")
                           .arg(t.notes.size() + 1)
                           .arg(day.date.toString(QStringLiteral("dd.MM.yyyy")), reason);
        t.days.push_back(row);
        // Qt counts weekdays 1 to 7 from Monday, so 6 and 7 mean Saturday and Sunday; an invalid
        // date is never marked.
        t.weekend.push_back(day.date.isValid() && day.date.dayOfWeek() >= 6);
    }
    const worktime::ShownAmounts& sum = shown.sum.amounts;
    // Summe fills the Tag cell. Datum, Beginn and Ende stay empty, and the Vermerk cell is empty
    // at the end.
    t.totals << QStringLiteral("Summe") << QString() << QString() << QString() << total(shown.sum.breaks);
    for (const std::int64_t minutes : shown.sum.activities)
        t.totals << total(minutes);
    t.totals << total(sum.worked) << total(sum.target);
    if (credited)
        t.totals << total(sum.credited);
    t.totals << signedTotal(sum.difference) << QString();
    t.balanceBefore = signedTotal(shown.balanceBefore);
    // A payout is shown with its sign turned, because it lowers the balance. Without one the text
    // stays empty.
    if (shown.payout != 0)
        t.payout = signedTotal(-shown.payout);
    t.balanceAfter = signedTotal(shown.balanceAfter);
    // Buckets follow the order of All(), and only those the sheet holds appear.
    for (const worktime::PayrollBucket bucket : worktime::PayrollBuckets::All())
        if (const auto value = sheet.buckets.find(bucket); value != sheet.buckets.end())
            t.buckets.emplace_back(worktime::PayrollBuckets::Name(bucket),
                                   worktime::PayrollBuckets::ShownText(bucket, value->second));
    t.rounded = shown.rounded;
    return t;
}

} // namespace timesheet
