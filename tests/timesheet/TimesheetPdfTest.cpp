// The timesheet read back as text (pdftotext, poppler-utils): the hand-summed figures of the
// fixtures in their rows, the pages of each person, every word on its page, the hour buckets
// of a month summed by hand; a refused target.
#include "timesheet/TimesheetPdf.h"

#include "FileBytes.h"
#include "MonthSheets.h"
#include "PayrollMonthScenario.h"
#include "ProgramRun.h"

#include "timesheet/MonthTimesheet.h"
#include "worktime/PayrollBuckets.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Failures show the words as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using hltest::ErikaNovember;
using hltest::MaxNovember;

QString Run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " (poppler-utils) is needed";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages' text as pdftotext -layout reads it.
QStringList Pages(const QString& pdf)
{
    QStringList pages = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList Words(const QString& line) { return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts); }

// The words of the first line that begins with `start` (words), without those; a line of
// just `start` is preferred.
QStringList RowAfter(const QString& text, const QStringList& start)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (Words(line) == start)
            return {};
    for (const QString& line : lines) {
        const QStringList words = Words(line);
        if (words.mid(0, start.size()) == start)
            return words.mid(start.size());
    }
    return {QStringLiteral("<no row>")};
}

class TimesheetPdfTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(TimesheetPdfTest, TwoPersonsEachOnPagesOfTheirOwnWithTheirFigures)
{
    const QString pdf = path(QStringLiteral("november.pdf"));
    QString error;
    ASSERT_TRUE(timesheet::WriteTimesheetPdf({ErikaNovember(), MaxNovember()}, pdf, &error)) << error.toStdString();
    const QStringList pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 2) << pages.join(QStringLiteral("\n=====\n")).toStdString();
    struct PageCase {
        int page;
        const char* person;
        const char* other;
    };
    for (const PageCase& c : {PageCase{0, "Erika Muster (Ident-Nummer 12)", "Max Beispiel"},
                              PageCase{1, "Max Beispiel (Ident-Nummer 7)", "Erika"}}) {
        SCOPED_TRACE(c.page);
        const QString& text = pages[c.page];
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.person))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.other))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von 1"))) << text.toStdString();
    }
    const QString& erika = pages[0];
    const QString& max = pages[1];
    for (const char* heading : {"Schreinerei Holzwurm GmbH", "Stundenzettel", "November 2026"}) {
        EXPECT_TRUE(erika.contains(QString::fromUtf8(heading))) << heading;
        EXPECT_TRUE(max.contains(QString::fromUtf8(heading))) << heading;
    }

    // Day rows: weekday and date, then the filled cells in column order (Beginn, Ende,
    // Pause, Büro, Montage, Ist, Soll, Gutschrift, Differenz, Vermerk).
    struct RowCase {
        const QString* text;
        QStringList start;
        QStringList cells;
    };
    const auto w = [](const char* s) { return Words(QString::fromUtf8(s)); };
    const std::vector<RowCase> rows = {
        {&erika, w("Mo 02.11."), w("07:30 16:15 0:45 5:00 3:00 8:00 8:00 0:00")},
        {&erika, w("Di 03.11."), w("07:00 17:30 0:30 9:00 1:00 10:00 8:00 +2:00")},
        {&erika, w("Mi 04.11."), w("08:00 12:00 4:00 4:00 8:00 -4:00")},
        {&erika, w("Do 05.11."), w("8:00 8:00 0:00 Urlaub")},
        {&erika, w("Fr 06.11."), w("07:00 2:15 2:15 6:00 -3:45 prüfen (1)")},
        {&erika, w("Sa 07.11."), {}},
        {&erika, w("Mi 18.11."), w("Feiertag: Buß- und Bettag")},
        {&erika, w("Fr 20.11."), w("6:00 6:00 0:00 Krank")},
        {&erika, w("Di 24.11."), w("06:00 18:30 0:30 6:00 6:00 12:00 8:00 +4:00 prüfen (2, 3)")},
        {&erika, w("Mo 30.11."), w("07:30 16:00 0:30 8:00 8:00 8:00 0:00")},
        // The month: Pause, Büro, Montage, Ist, Soll, Gutschrift, Differenz.
        {&erika, w("Summe"), w("8:15 126:15 10:00 136:15 152:00 14:00 -1:45")},
        {&erika, w("Saldo Vormonat"), w("+10:00")},
        {&erika, w("Saldo +8:15"), {}},
        {&max, w("Mo 16.11."), w("07:00 15:15 0:30 7:45 7:45 8:00 -0:15")},
        {&max, w("Summe"), w("2:30 40:15 40:15 40:00 +0:15")},
        {&max, w("Saldo Vormonat"), w("-2:30")},
        {&max, w("Saldo -2:15"), {}},
    };
    for (const RowCase& r : rows) {
        SCOPED_TRACE(r.start.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(RowAfter(*r.text, r.start), r.cells);
    }
    // The header: a key's name under its number, a key without a name by its number; the
    // credit column only where a day has one.
    EXPECT_EQ(RowAfter(erika, w("F01")), w("F03"));
    EXPECT_EQ(RowAfter(erika, w("Tag Datum")), w("Beginn Ende Pause Büro Montage Ist Soll Gutschrift Differenz Vermerk"));
    EXPECT_EQ(RowAfter(max, w("Tag Datum")), w("Beginn Ende Pause F02 Ist Soll Differenz Vermerk"));
    // The reasons of the flagged days as numbered notes, and the signature lines.
    for (const char* note : {"(1) 06.11.2026: Der Tag hat kein „Aus“.", "(2) 24.11.2026: Mehr als 10 Stunden Arbeit.",
                             "(3) 24.11.2026: Ruhezeit unter 11 Stunden."})
        EXPECT_TRUE(erika.contains(QString::fromUtf8(note))) << note;
    for (const QString* text : {&erika, &max}) {
        EXPECT_EQ(RowAfter(*text, w("Datum")), w("Mitarbeiter Datum Vorgesetzter"));
        EXPECT_FALSE(text->contains(QStringLiteral("gerundet"))) << "whole minutes need no rounding note";
    }
}

// Overtime paid out stands between the balance carried in and the Saldo, which it lowers; a
// month without a payout has no such line (above).
TEST_F(TimesheetPdfTest, APayoutStandsBetweenTheBalancesAndLowersTheSaldo)
{
    worktime::MonthSheet erika = ErikaNovember();
    erika.payoutSeconds = 2 * 3600;
    const QString pdf = path(QStringLiteral("payout.pdf"));
    QString error;
    ASSERT_TRUE(timesheet::WriteTimesheetPdf({erika}, pdf, &error)) << error.toStdString();
    const QStringList pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    QStringList balances;
    for (const QString& line : lines)
        for (const char* label : {"Saldo", "Ausgezahlt"})
            if (Words(line).value(0) == QLatin1String(label))
                balances << Words(line).join(QLatin1Char(' '));
    EXPECT_EQ(balances, (QStringList{QStringLiteral("Saldo Vormonat +10:00"), QStringLiteral("Ausgezahlt -2:00"),
                                     QStringLiteral("Saldo +6:15")}));
}

// Every word's box (pdftotext -bbox) inside its page: nothing cut at an edge.
void ExpectEveryWordOnItsPage(const QString& pdf)
{
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    double width = 0;
    double height = 0;
    int words = 0;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (const auto p = page.match(line); p.hasMatch()) {
            width = p.captured(1).toDouble();
            height = p.captured(2).toDouble();
        } else if (const auto m = word.match(line); m.hasMatch()) {
            ++words;
            SCOPED_TRACE(m.captured(5).toStdString());
            EXPECT_GE(m.captured(1).toDouble(), 0.0);
            EXPECT_GE(m.captured(2).toDouble(), 0.0);
            EXPECT_LE(m.captured(3).toDouble(), width);
            EXPECT_LE(m.captured(4).toDouble(), height);
        }
    }
    EXPECT_GT(words, 0) << html.toStdString();
}

TEST_F(TimesheetPdfTest, ThirtyOneDaysOfEightActivitiesFitThePage)
{
    const QString pdf = path(QStringLiteral("wide.pdf"));
    QString error;
    ASSERT_TRUE(timesheet::WriteTimesheetPdf({hltest::WideDecember()}, pdf, &error)) << error.toStdString();
    const QString text = Pages(pdf).join(QLatin1Char('\n'));
    // The header: the keys, a long name in two lines split at a blank, a short one or one
    // without a blank in one.
    EXPECT_EQ(RowAfter(text, Words(QStringLiteral("F01"))), Words(QStringLiteral("F02 F04 F05 F07 F09 F12 F20")));
    EXPECT_EQ(RowAfter(text, Words(QStringLiteral("Qualitätssicherung"))), Words(QStringLiteral("Kundendienst Schulung und")));
    EXPECT_EQ(RowAfter(text, Words(QStringLiteral("Tag Datum"))),
              Words(QStringLiteral("Beginn Ende Pause Büro Endmontage Werkstatt Außentermine Fahrt Weiterbildung Lager "
                                   "Reparaturannahme Ist Soll Differenz Vermerk")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bartholomäus Langname-Mustermann (Ident-Nummer 1234)")));
    // Activity k takes k x 0:07 on each of 31 days; Pause 31 x 0:03; Ist 31 x 4:12, Soll 31 x 4:00.
    EXPECT_EQ(RowAfter(text, Words(QStringLiteral("Summe"))),
              Words(QStringLiteral("1:33 3:37 7:14 10:51 14:28 18:05 21:42 25:19 28:56 130:12 124:00 +6:12")));
    EXPECT_EQ(RowAfter(text, Words(QStringLiteral("Do 31.12."))),
              Words(QStringLiteral("07:00 12:15 0:03 0:07 0:14 0:21 0:28 0:35 0:42 0:49 0:56 4:12 4:00 +0:12")));
    ExpectEveryWordOnItsPage(pdf);
}

// A sheet longer than a page goes on over pages numbered for that person; the next person
// begins on a new page, numbered from 1.
TEST_F(TimesheetPdfTest, ALongSheetGoesOnOverPagesNumberedPerPerson)
{
    worktime::MonthSheet long_ = hltest::WideDecember();
    for (worktime::SheetDay& day : long_.days) {
        day.marks |= worktime::Flagged;
        day.flags = QStringList{QStringLiteral("Der Tag hat kein „Aus“."), QStringLiteral("Ruhezeit unter 11 Stunden.")};
    }
    const QString pdf = path(QStringLiteral("long.pdf"));
    QString error;
    ASSERT_TRUE(timesheet::WriteTimesheetPdf({long_, MaxNovember()}, pdf, &error)) << error.toStdString();
    const QStringList pages = Pages(pdf);
    // The long sheet's pages: "Seite n von N" on each, N the count of this sheet's pages.
    const QRegularExpressionMatch first = QRegularExpression(QStringLiteral("Seite 1 von (\\d+)")).match(pages.value(0));
    ASSERT_TRUE(first.hasMatch()) << pages.value(0).toStdString();
    const int n = first.captured(1).toInt();
    ASSERT_GE(n, 2);
    ASSERT_EQ(pages.size(), n + 1) << pages.join(QStringLiteral("\n=====\n")).toStdString();
    for (int page = 0; page < n; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Seite %1 von %2").arg(page + 1).arg(n)));
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Bartholomäus")));
        EXPECT_FALSE(pages[page].contains(QStringLiteral("Max Beispiel")));
    }
    EXPECT_TRUE(pages.front().contains(QStringLiteral("(1) 01.12.2026: Der Tag hat kein „Aus“.")));
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("(62) 31.12.2026: Ruhezeit unter 11 Stunden.")));
    // The signatures close the sheet, on its last page; the next person begins anew.
    EXPECT_EQ(RowAfter(pages[n - 1], Words(QStringLiteral("Datum"))), Words(QStringLiteral("Mitarbeiter Datum Vorgesetzter")));
    EXPECT_TRUE(pages[n].contains(QStringLiteral("Max Beispiel (Ident-Nummer 7)")));
    EXPECT_TRUE(pages[n].contains(QStringLiteral("Seite 1 von 1")));
    ExpectEveryWordOnItsPage(pdf);
}

// The text of page `n` (from 1) alone, as pdftotext -f n -l n -layout reads it.
QString PageText(const QString& pdf, int n)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                                             QStringLiteral("-l"), QString::number(n), pdf, QStringLiteral("-")});
}

// Six persons' Decembers of 31 days and eight activities, with from two to twenty notes of
// flagged days: the signatures stand on the page of the month's Summe and Saldo, never on a
// page of their own; every page holds figures; a sheet with a few notes is one page.
TEST_F(TimesheetPdfTest, TheSignaturesStandWithTheMonthsFigures)
{
    const int notes[] = {2, 4, 6, 9, 14, 20};
    std::vector<worktime::MonthSheet> sheets;
    for (int p = 0; p < 6; ++p) {
        worktime::MonthSheet m = hltest::WideDecember();
        m.personName = QStringLiteral("Person %1").arg(p + 1);
        m.ident = p + 1;
        for (int d = 0; d < notes[p]; ++d) {
            worktime::SheetDay& day = m.days[static_cast<std::size_t>(d)];
            day.marks |= worktime::Flagged;
            day.flags = QStringList{QStringLiteral("Ruhezeit unter 11 Stunden.")};
        }
        sheets.push_back(std::move(m));
    }
    const QString pdf = path(QStringLiteral("six.pdf"));
    QString error;
    ASSERT_TRUE(timesheet::WriteTimesheetPdf(sheets, pdf, &error)) << error.toStdString();
    const int count = static_cast<int>(Pages(pdf).size());
    ASSERT_GE(count, 6);
    // The month of each (see WideDecember): Pause, the eight activities, Ist, Soll, Differenz.
    const QStringList sums = Words(QStringLiteral("1:33 3:37 7:14 10:51 14:28 18:05 21:42 25:19 28:56 130:12 124:00 +6:12"));
    const QRegularExpression day(QStringLiteral("(^|\\n)\\s*(Mo|Di|Mi|Do|Fr|Sa|So)\\s+\\d\\d\\.12\\."));
    const QRegularExpression person(QStringLiteral("Stundenzettel Person (\\d) \\(Ident-Nummer \\d\\)"));
    std::map<int, int> signed_, pages;
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        const QString text = PageText(pdf, n);
        const QRegularExpressionMatch who = person.match(text);
        ASSERT_TRUE(who.hasMatch()) << text.toStdString();
        const int p = who.captured(1).toInt();
        ++pages[p];
        EXPECT_TRUE(day.match(text).hasMatch() || text.contains(QStringLiteral("Summe"))) << "no figures:\n"
                                                                                          << text.toStdString();
        if (!text.contains(QStringLiteral("Mitarbeiter")))
            continue;
        ++signed_[p];
        EXPECT_EQ(RowAfter(text, Words(QStringLiteral("Summe"))), sums) << text.toStdString();
        EXPECT_EQ(RowAfter(text, Words(QStringLiteral("Saldo Vormonat"))), Words(QStringLiteral("0:00")));
        EXPECT_EQ(RowAfter(text, Words(QStringLiteral("Datum"))), Words(QStringLiteral("Mitarbeiter Datum Vorgesetzter")));
        EXPECT_TRUE(text.contains(QStringLiteral("(%1) ").arg(notes[p - 1]))) << "the last note before the signatures";
    }
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(signed_[p], 1);
        if (notes[p - 1] <= 6) {
            EXPECT_EQ(pages[p], 1);
        }
    }
}

// Seconds that round: every row, the Summe and the Saldo read as they add up (see the
// fixture), and the page says that the sums are those of the rounded figures.
TEST_F(TimesheetPdfTest, SecondsThatRoundAddUpAsShownAndAreSaidSo)
{
    const QString pdf = path(QStringLiteral("seconds.pdf"));
    QString error;
    ASSERT_TRUE(timesheet::WriteTimesheetPdf({hltest::RoundingNovember()}, pdf, &error)) << error.toStdString();
    const QString text = Pages(pdf).join(QString());
    const auto w = [](const char* s) { return Words(QString::fromUtf8(s)); };
    // Beginn, Ende, Pause, Büro, Montage, Ist, Soll, Differenz.
    const struct {
        QStringList start;
        QStringList cells;
    } rows[] = {
        {w("Mo 02.11."), w("07:00 15:31 0:31 8:00 8:00 8:00 0:00")},
        {w("Mo 09.11."), w("07:00 15:31 0:30 4:01 4:00 8:01 8:00 +0:01")},
        {w("Mo 16.11."), w("07:00 15:30 0:30 8:00 8:00 8:00 0:00")},
        {w("Mo 23.11."), w("07:00 12:56 0:30 5:26 5:26 8:00 -2:34")},
        {w("Mo 30.11."), w("07:00 12:56 0:30 5:26 5:26 8:00 -2:34")},
        {w("Summe"), w("2:31 30:53 4:00 34:53 40:00 -5:07")},
        {w("Saldo Vormonat"), w("+1:00")},
        {w("Saldo -4:07"), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.start.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(RowAfter(text, r.start), r.cells);
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Summen der gerundeten Werte"))) << text.toStdString();
}

// The rows of the block "Lohnarten" in `page`, each a bucket's name and its value as words;
// the block ends at the first line that is no bucket's row.
QStringList BucketRows(const QString& page)
{
    QStringList names;
    for (const worktime::PayrollBucket bucket : worktime::PayrollBuckets::All())
        names << worktime::PayrollBuckets::Name(bucket);
    const QStringList lines = page.split(QLatin1Char('\n'));
    qsizetype line = 0;
    while (line < lines.size() && Words(lines[line]) != QStringList{QStringLiteral("Lohnarten")})
        ++line;
    if (line == lines.size())
        return {QStringLiteral("<no Lohnarten>")};
    QStringList rows;
    for (++line; line < lines.size(); ++line) {
        const QStringList words = Words(lines[line]);
        if (words.size() < 2 || !names.contains(words.mid(0, words.size() - 1).join(QLatin1Char(' '))))
            break;
        rows << words.join(QLatin1Char(' '));
    }
    return rows;
}

// Each person's December of four (PayrollMonthScenario, summed by hand) written as hlctl and
// the window write it: under the sums a block "Lohnarten" with a row for each bucket that has
// a value, in the buckets' order, hours as H:MM and days as their count, none for an empty
// one; on the page of the Summe and the signatures.
TEST_F(TimesheetPdfTest, EachPersonsHourBucketsStandUnderTheSums)
{
    archive::Archive archive;
    QString error;
    ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
    ASSERT_TRUE(hltest::MakePayrollMonthScenario(archive, &error)) << error.toStdString();
    std::map<std::int32_t, QString> names;
    ASSERT_TRUE(archive.names(&names, &error)) << error.toStdString();
    const QString pdf = path(QStringLiteral("dezember.pdf"));
    ASSERT_TRUE(timesheet::MonthTimesheet::Write(archive, names, hltest::PayrollMonth(), {}, pdf,
                                                 hltest::PayrollMonthToday(), &error))
        << error.toStdString();
    const QStringList pages = Pages(pdf);
    for (const hltest::PayrollMonthPerson& person : hltest::PayrollMonthPersons()) {
        SCOPED_TRACE(person.name);
        QStringList expected;
        for (const worktime::PayrollBucket bucket : worktime::PayrollBuckets::All())
            for (const hltest::PayrollMonthBucket& b : hltest::PayrollMonthExpected())
                if (b.ident == person.ident && b.bucket == bucket)
                    expected << worktime::PayrollBuckets::Name(bucket) + QLatin1Char(' ') +
                                    (worktime::PayrollBuckets::CountsDays(bucket)
                                         ? QString::number(b.shown)
                                         : QStringLiteral("%1:%2").arg(b.shown / 60).arg(b.shown % 60, 2, 10, QLatin1Char('0')));
        // The person's pages (Nina's days without a booking and her night shifts' notes take
        // three); the block on the page of the Summe; the signatures on the last page, with
        // the Summe where the notes leave room, else with the last note, never alone.
        const QString foot = QStringLiteral("Stundenzettel %1 (Ident-Nummer %2)").arg(QString::fromUtf8(person.name)).arg(person.ident);
        QStringList own;
        for (const QString& page : pages)
            if (page.contains(foot))
                own << page;
        ASSERT_FALSE(own.isEmpty());
        const QString pagesText = own.join(QStringLiteral("\n----page----\n"));
        const auto sums = std::find_if(own.begin(), own.end(), [](const QString& page) {
            return page.contains(QRegularExpression(QStringLiteral("^\\s*Summe\\s"), QRegularExpression::MultilineOption));
        });
        ASSERT_NE(sums, own.end()) << pagesText.toStdString();
        EXPECT_EQ(BucketRows(*sums), expected) << pagesText.toStdString();
        EXPECT_LT(sums->indexOf(QStringLiteral("Saldo Vormonat")), sums->indexOf(QStringLiteral("Lohnarten")));
        for (const QString& page : own)
            if (&page != &*sums)
                EXPECT_FALSE(page.contains(QStringLiteral("Lohnarten"))) << pagesText.toStdString();
        const QString& last = own.back();
        EXPECT_TRUE(last.contains(QStringLiteral("Mitarbeiter")) &&
                    (&last == &*sums || last.contains(QRegularExpression(QStringLiteral("^\\s*\\(\\d+\\) "),
                                                                         QRegularExpression::MultilineOption))))
            << pagesText.toStdString();
    }
    ExpectEveryWordOnItsPage(pdf);
}

// A sheet over two pages: its hour buckets stand with the Summe, the Saldo and the
// signatures on the last. A sheet without buckets (made by hand here) has no block.
TEST_F(TimesheetPdfTest, TheHourBucketsStandWithTheMonthsFiguresAndSignatures)
{
    worktime::MonthSheet m = hltest::WideDecember();
    for (int d = 0; d < 16; ++d) {
        worktime::SheetDay& day = m.days[static_cast<std::size_t>(d)];
        day.marks |= worktime::Flagged;
        day.flags = QStringList{QStringLiteral("Ruhezeit unter 11 Stunden.")};
    }
    // Every bucket: the hours from 1:00 a minute more each, Urlaubstage 1, Krankheitstage 2.
    std::int64_t minutes = 60;
    for (const worktime::PayrollBucket bucket : worktime::PayrollBuckets::All())
        m.buckets[bucket] = !worktime::PayrollBuckets::CountsDays(bucket)      ? 60 * minutes++
                            : bucket == worktime::PayrollBucket::UrlaubDays ? 1
                                                                             : 2;
    const QString pdf = path(QStringLiteral("zwei.pdf"));
    QString error;
    ASSERT_TRUE(timesheet::WriteTimesheetPdf({m, MaxNovember()}, pdf, &error)) << error.toStdString();
    const QStringList pages = Pages(pdf);
    ASSERT_GE(pages.size(), 3) << "the long sheet over two pages, then Max's";
    const QString& last = pages[pages.size() - 2];
    EXPECT_TRUE(last.contains(QStringLiteral("Mitarbeiter")) && last.contains(QStringLiteral("Summe"))) << last.toStdString();
    const QStringList rows = BucketRows(last);
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(worktime::PayrollBuckets::All().size())) << last.toStdString();
    EXPECT_EQ(rows.front(), QStringLiteral("Arbeitszeit 1:00"));
    EXPECT_EQ(rows[2], QStringLiteral("Urlaubstage 1"));
    EXPECT_EQ(rows[4], QStringLiteral("Krankheitstage 2"));
    EXPECT_EQ(rows.back(), QStringLiteral("25./26.12. und 1.5. 1:10"));
    for (qsizetype p = 0; p + 2 < pages.size(); ++p)
        EXPECT_FALSE(pages[p].contains(QStringLiteral("Lohnarten"))) << p;
    EXPECT_EQ(BucketRows(pages.back()), QStringList{QStringLiteral("<no Lohnarten>")});
    ExpectEveryWordOnItsPage(pdf);
}

TEST_F(TimesheetPdfTest, ARefusedTargetIsLeftAsItWas)
{
    const hltest::ByteNamedFolder folder;
    for (const hltest::SpecialFile& special : hltest::SpecialFiles(folder.path("nowhere/x"))) {
        SCOPED_TRACE(special.name);
        const std::string p = folder.path(std::string("t-") + special.name);
        if (!special.make(p))
            continue; // a device node only root can make
        QString error;
        EXPECT_FALSE(timesheet::WriteTimesheetPdf({MaxNovember()}, QString::fromStdString(p), &error));
        EXPECT_FALSE(error.isEmpty());
        hltest::ExpectUntouched(special, p);
    }
    // A regular file is replaced whole; nothing at all to write leaves it.
    const QString old = path(QStringLiteral("old.pdf"));
    ASSERT_TRUE(hltest::WriteFile(old, "the previous file\n"));
    QString error;
    EXPECT_FALSE(timesheet::WriteTimesheetPdf({}, old, &error));
    EXPECT_EQ(hltest::ReadFile(old), QByteArray("the previous file\n"));
    ASSERT_TRUE(timesheet::WriteTimesheetPdf({MaxNovember()}, old, &error)) << error.toStdString();
    EXPECT_TRUE(hltest::ReadFile(old).startsWith("%PDF-"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old.pdf")});
}

} // namespace
