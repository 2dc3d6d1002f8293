// The two months of four persons in hlminid's archive window: per person and month the
// window's Ist, Gutschrift, Soll, Differenz and Saldo are the figures summed by hand in
// PayrollScenario.h, which the timesheet and hlctl show too.
#include "PayrollScenario.h"

#include "archivewindow/ArchiveDocument.h"
#include "worktime/Hours.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using archivewindow::ArchiveDocument;
using archivewindow::ArchiveEvaluation;

// A leading '+' is dropped before parsing. The parsed seconds are divided by 60, cutting off any
// remainder. Text that does not parse gives nullopt, which then differs from the wanted figure.
std::optional<std::int64_t> Minutes(QString text)
{
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    std::int64_t seconds = 0;
    if (!worktime::Hours::Parse(text, &seconds))
        return std::nullopt;
    return seconds / 60;
}

TEST(PayrollScenarioWindowTest, EachPersonsMonthsAsSummedByHand)
{
    QTemporaryDir dir;
    QString error;
    {
        archive::Archive archive;
        ASSERT_TRUE(archive.open(dir.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(hltest::MakePayrollScenario(archive, &error)) << error.toStdString();
    }
    ArchiveDocument doc;
    archivewindow::ArchiveLocation location;
    location.folder = dir.path();
    ASSERT_TRUE(doc.open(location, &error)) << error.toStdString();
    for (const hltest::PayrollPerson& person : hltest::PayrollPersons()) {
        SCOPED_TRACE(person.name);
        // One person, summed by month from 01.10. to 30.11., so the rows are labelled "10.2026"
        // and "11.2026".
        doc.setSelection({person.ident, records::SummaryPeriod::Month, QDate(2026, 10, 1), QDate(2026, 11, 30)});
        ArchiveEvaluation evaluation;
        ASSERT_TRUE(doc.evaluate(&evaluation, &error)) << error.toStdString();
        ASSERT_FALSE(evaluation.cells.empty());
        // The first row holds the headings; each figure is taken from the column whose heading
        // matches.
        const QStringList& heading = evaluation.cells.front();
        const auto figure = [&](const QStringList& row, const char* name) -> std::optional<std::int64_t> {
            const qsizetype at = heading.indexOf(QLatin1String(name));
            // A missing heading or a row too short for it gives nullopt instead of an out-of-range
            // access.
            if (at < 0 || at >= row.size())
                return std::nullopt;
            return Minutes(row[at]);
        };
        for (const hltest::PayrollMonth& want : hltest::PayrollScenarioExpected()) {
            // The expected months of all persons come in one list; only this person's are checked
            // here.
            if (want.ident != person.ident)
                continue;
            // Built as the month number then ".2026", for example "11.2026", and matched against
            // the row's first cell.
            const QString label = QStringLiteral("%1.2026").arg(want.month);
            const auto row = std::find_if(evaluation.cells.begin(), evaluation.cells.end(),
                                          [&](const QStringList& r) { return r.front() == label; });
            ASSERT_NE(row, evaluation.cells.end()) << label.toStdString() << " in " << heading.join('|').toStdString();
            SCOPED_TRACE(label.toStdString());
            EXPECT_EQ(figure(*row, "Ist"), want.worked);
            EXPECT_EQ(figure(*row, "Gutschrift"), want.credited);
            EXPECT_EQ(figure(*row, "Soll"), want.target);
            EXPECT_EQ(figure(*row, "Differenz"), want.difference);
            EXPECT_EQ(figure(*row, "Saldo"), want.balance);
        }
    }
}

} // namespace
