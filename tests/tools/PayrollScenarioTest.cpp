// Two months of four persons (night shifts, a partial sick day, days without records, a plan
// that owes before the first readout, a full memory) through every output a clerk signs:
// `archive summary --soll`, `archive check`, the timesheet as PDF and as workbook (read back
// by openpyxl), each from a whole hlctl process, against the figures summed by hand in
// PayrollScenario.h.
#include "PayrollScenario.h"
#include "XlsxCells.h"

#include "worktime/Hours.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using hltest::PayrollMonth;

// The status stays -1 when the process times out or does not exit normally.
struct HlctlRun {
    int status = -1;
    QString out, err;
};

// Reads a figure such as "+2:30" or "−1:15": the typographic minus becomes '-' and a leading '+'
// is dropped before worktime::Hours::Parse. The seconds are then divided by 60 with integer
// division, so a Parse result of 9000 gives 150. Text that Parse rejects gives nullopt.
std::optional<std::int64_t> Minutes(const QString& text)
{
    std::int64_t seconds = 0;
    QString t = text.trimmed();
    t.replace(QChar(0x2212), QLatin1Char('-')); // a typographic minus
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (!worktime::Hours::Parse(t, &seconds))
        return std::nullopt;
    return seconds / 60;
}

// Formats minutes back into a signed hours string, used only in failure messages.
QString Hm(std::int64_t minutes) { return worktime::Hours::Signed(minutes * 60); }

// One archive is built for the whole suite and shared through the static dir_. Each test runs a
// separate hlctl process against it, and the timesheet tests write their files into the same
// directory.
class PayrollScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        // Setting HL_KEEP_SCENARIO to a non-empty value keeps the directory after the run.
        dir_->setAutoRemove(qEnvironmentVariableIsEmpty("HL_KEEP_SCENARIO"));
        archive::Archive archive;
        QString error;
        ASSERT_TRUE(archive.open(dir_->path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(hltest::MakePayrollScenario(archive, &error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // Runs the hlctl binary at HL_HLCTL with "archive --archive <dir>" in front of the arguments.
    // TZ is pinned to Europe/Berlin and QT_QPA_PLATFORM to offscreen. After 120 s without
    // finishing it returns a default HlctlRun with status -1.
    static HlctlRun hlctl(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral(HL_HLCTL), QStringList{"archive", "--archive", dir_->path()} + args);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static QTemporaryDir* dir_;
};

QTemporaryDir* PayrollScenarioTest::dir_ = nullptr;

// Searches the hand-summed figures one by one. When none match it records a failure and returns a
// static empty month, so the caller keeps running and its comparisons fail visibly.
const PayrollMonth& Expected(std::int32_t ident, int month)
{
    for (const PayrollMonth& m : hltest::PayrollScenarioExpected())
        if (m.ident == ident && m.month == month)
            return m;
    static const PayrollMonth none{};
    ADD_FAILURE() << "no expected figures for " << ident << " " << month;
    return none;
}

TEST_F(PayrollScenarioTest, TheSummaryWithTargetTimeShowsTheHandSummedMonths)
{
    for (const hltest::PayrollPerson& person : hltest::PayrollPersons()) {
        SCOPED_TRACE(person.name);
        const HlctlRun r = hlctl({"summary", "--soll", "--by", "month", "--format", "tsv", "--ident",
                             QString::number(person.ident), "--from", "01.10.2026", "--to", "30.11.2026"});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        // The header is the line that starts with "Zeitraum". Figures are found by column name, so
        // the column order in the output does not matter.
        const qsizetype head = lines.indexOf(QRegularExpression(QStringLiteral("^Zeitraum\t.*")));
        ASSERT_GE(head, 0) << r.out.toStdString();
        const QStringList columns = lines[head].split(QLatin1Char('\t'));
        for (const char* name : {"Ist", "Gutschrift", "Soll", "Differenz", "Saldo"})
            ASSERT_TRUE(columns.contains(QLatin1String(name))) << name << " in " << lines[head].toStdString();
        // Returns -999999 when the cell is missing or does not parse, so the EXPECT_EQ against the
        // hand-summed value fails as well.
        const auto figure = [&](const QStringList& cells, const char* name) {
            const qsizetype at = columns.indexOf(QLatin1String(name));
            const auto m = at < cells.size() ? Minutes(cells[at]) : std::nullopt;
            EXPECT_TRUE(m.has_value()) << name << ": " << cells.join(QLatin1Char('|')).toStdString();
            return m.value_or(-999999);
        };
        for (const int month : {10, 11}) {
            const PayrollMonth& want = Expected(person.ident, month);
            const QString label = QStringLiteral("%1.2026").arg(month);
            // The row label is "10.2026" or "11.2026". Escaping keeps the dot from matching any
            // character.
            const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^%1\t.*").arg(QRegularExpression::escape(label))));
            ASSERT_GE(at, 0) << label.toStdString() << " in " << r.out.toStdString();
            const QStringList cells = lines[at].split(QLatin1Char('\t'));
            SCOPED_TRACE(label.toStdString());
            EXPECT_EQ(figure(cells, "Ist"), want.worked);
            EXPECT_EQ(figure(cells, "Gutschrift"), want.credited);
            EXPECT_EQ(figure(cells, "Soll"), want.target);
            EXPECT_EQ(figure(cells, "Differenz"), want.difference);
            EXPECT_EQ(figure(cells, "Saldo"), want.balance);
        }
    }
}

TEST_F(PayrollScenarioTest, CheckNamesEachDayToLookAtAndNoOther)
{
    const HlctlRun r = hlctl({"check", "--from", "01.10.2026", "--to", "30.11.2026"});
    // The scenario has days to look at, so check exits with 1.
    ASSERT_EQ(r.status, 1) << r.out.toStdString() << r.err.toStdString();
    std::vector<hltest::PayrollFlag> expected = hltest::PayrollScenarioFlags();
    std::vector<bool> seen(expected.size(), false);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 4) << lines[i].toStdString();
        const std::int32_t ident = cells[0].toInt();
        const QDate date = QDate::fromString(cells[2], QStringLiteral("dd.MM.yyyy"));
        bool known = false;
        // One line may mark several expected flags as seen. It counts as known if it matches at
        // least one.
        for (std::size_t e = 0; e < expected.size(); ++e)
            if (expected[e].ident == ident && expected[e].date == date && cells[3].contains(QString::fromUtf8(expected[e].word))) {
                seen[e] = true;
                known = true;
            }
        if (ident == 104 && date == QDate(2026, 10, 20))
            known = true; // the day of the full memory's last entry
        EXPECT_TRUE(known) << "not a day to look at: " << lines[i].toStdString();
    }
    // Every expected flag must appear in at least one line.
    for (std::size_t e = 0; e < expected.size(); ++e)
        EXPECT_TRUE(seen[e]) << expected[e].ident << " " << expected[e].date.toString("dd.MM.yyyy").toStdString() << " ("
                             << expected[e].word << ") not flagged in\n"
                             << r.out.toStdString();
}

// The PDF's pages of one person, as pdftotext -layout reads them.
QString PersonPages(const QString& text, const char* name)
{
    QString pages;
    for (const QString& page : text.split(QLatin1Char('\f')))
        if (page.contains(QString::fromUtf8(name)))
            pages += page;
    return pages;
}

// Matches a line holding only the label and one token. "Saldo" therefore does not match "Saldo
// Vormonat 1:00": \S+ takes "Vormonat", and the rest of the line breaks the end anchor.
std::optional<std::int64_t> LineFigure(const QString& text, const QString& label)
{
    const QRegularExpression line(QStringLiteral("^\\s*%1\\s+(\\S+)\\s*$").arg(QRegularExpression::escape(label)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(text);
    return m.hasMatch() ? Minutes(m.captured(1)) : std::nullopt;
}

TEST_F(PayrollScenarioTest, TheTimesheetPdfCarriesTheSameSumsAndBalances)
{
    for (const int month : {10, 11}) {
        SCOPED_TRACE(month);
        const QString pdf = dir_->filePath(QStringLiteral("stundenzettel-%1.pdf").arg(month));
        const HlctlRun r = hlctl({"timesheet", "--month", QStringLiteral("%1.2026").arg(month), pdf});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
        const QString all = QString::fromUtf8(text.readAllStandardOutput());
        for (const hltest::PayrollPerson& person : hltest::PayrollPersons()) {
            SCOPED_TRACE(person.name);
            const PayrollMonth& want = Expected(person.ident, month);
            const QString pages = PersonPages(all, person.name);
            ASSERT_FALSE(pages.isEmpty()) << all.toStdString();
            // The previous month's balance is the month's Saldo minus its Differenz. For example,
            // Saldo 2:00 with Differenz 5:00 gives −3:00.
            const std::int64_t before = want.balance - want.difference;
            EXPECT_EQ(LineFigure(pages, QStringLiteral("Saldo Vormonat")), before) << pages.toStdString();
            EXPECT_EQ(LineFigure(pages, QStringLiteral("Saldo")), want.balance) << pages.toStdString();
            // The "Summe" line holds the month's Ist, Soll, Gutschrift (when any) and Differenz.
            const QRegularExpressionMatch sum =
                QRegularExpression(QStringLiteral("^Summe\\s.*$"), QRegularExpression::MultilineOption).match(pages);
            ASSERT_TRUE(sum.hasMatch()) << pages.toStdString();
            std::vector<std::int64_t> figures;
            // Every token of the Summe line that parses as a time is collected. The checks test
            // only membership, so the order of the figures is free.
            for (const QString& token : sum.captured(0).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (const auto m = Minutes(token))
                    figures.push_back(*m);
            const auto holds = [&](std::int64_t m) { return std::find(figures.begin(), figures.end(), m) != figures.end(); };
            EXPECT_TRUE(holds(want.worked)) << "Ist " << Hm(want.worked).toStdString() << " in " << sum.captured(0).toStdString();
            EXPECT_TRUE(holds(want.target)) << "Soll " << Hm(want.target).toStdString() << " in " << sum.captured(0).toStdString();
            EXPECT_TRUE(holds(want.difference)) << "Differenz " << Hm(want.difference).toStdString() << " in "
                                                << sum.captured(0).toStdString();
            if (want.credited != 0) {
                EXPECT_TRUE(holds(want.credited)) << "Gutschrift " << Hm(want.credited).toStdString() << " in "
                                                  << sum.captured(0).toStdString();
            }
        }
    }
}

// A cell's time in minutes as a spreadsheet holds it: a formula by its stored result, a
// duration as openpyxl reads it (seconds), a plain number as days.
std::optional<std::int64_t> CellMinutes(const hltest::XlsxRead& cell)
{
    // For a formula cell, the type and value stored with its last result are used. A duration of
    // 9000 seconds gives 150 minutes, and a number of 0.5 days gives 720 minutes. llround absorbs
    // floating-point error.
    const bool formula = cell.type == QLatin1String("formula");
    const QString type = formula ? cell.cachedType : cell.type;
    const QJsonValue value = formula ? cell.cachedValue : cell.value;
    if (!value.isDouble())
        return std::nullopt;
    if (type == QLatin1String("duration"))
        return std::llround(value.toDouble() / 60);
    if (type == QLatin1String("number"))
        return std::llround(value.toDouble() * 1440);
    return std::nullopt;
}

TEST_F(PayrollScenarioTest, TheTimesheetWorkbookCarriesTheSameSumsAndBalances)
{
    for (const int month : {10, 11}) {
        SCOPED_TRACE(month);
        const QString xlsx = dir_->filePath(QStringLiteral("stundenzettel-%1.xlsx").arg(month));
        const HlctlRun r = hlctl({"timesheet", "--month", QStringLiteral("%1.2026").arg(month), xlsx});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const hltest::XlsxBook book = hltest::ReadXlsx(xlsx);
        ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
        for (const hltest::PayrollPerson& person : hltest::PayrollPersons()) {
            SCOPED_TRACE(person.name);
            const PayrollMonth& want = Expected(person.ident, month);
            // The sheet is chosen by the person's name appearing in its title; cells maps
            // addresses such as "C12" to values.
            const auto sheet = std::find_if(book.cells.begin(), book.cells.end(), [&](const auto& s) {
                return s.first.contains(QString::fromUtf8(person.name));
            });
            ASSERT_NE(sheet, book.cells.end()) << book.sheets.join(QLatin1Char('|')).toStdString();
            // The row of a label in column A, and the column of a heading in the row "Tag".
            const auto rowOf = [&](const QString& label) {
                for (const auto& [at, cell] : sheet->second)
                    if (at.startsWith(QLatin1Char('A')) && cell.value.toString() == label)
                        return at.mid(1);
                return QString();
            };
            const QString headings = rowOf(QStringLiteral("Tag"));
            ASSERT_FALSE(headings.isEmpty());
            // Only addresses of a single letter followed by the heading row count. With "Tag" in
            // A5, "D5" matches but "AA5" does not.
            const auto column = [&](const char* heading) {
                for (const auto& [at, cell] : sheet->second)
                    if (at.endsWith(headings) && at.size() == headings.size() + 1 && cell.value.toString() == QLatin1String(heading))
                        return at.left(1);
                return QString();
            };
            // Returns nullopt when the label, the heading or the cell is missing, so the
            // comparison with the expected minutes fails.
            const auto figure = [&](const QString& row, const char* heading) -> std::optional<std::int64_t> {
                const QString col = column(heading);
                const auto cell = sheet->second.find(col + row);
                if (col.isEmpty() || row.isEmpty() || cell == sheet->second.end())
                    return std::nullopt;
                return CellMinutes(cell->second);
            };
            const QString sum = rowOf(QStringLiteral("Summe"));
            EXPECT_EQ(figure(sum, "Ist"), want.worked);
            EXPECT_EQ(figure(sum, "Soll"), want.target);
            EXPECT_EQ(figure(sum, "Differenz"), want.difference);
            if (want.credited != 0) {
                EXPECT_EQ(figure(sum, "Gutschrift"), want.credited);
            }
            // Saldo Vormonat and Saldo are both read from the Differenz column of their own rows.
            EXPECT_EQ(figure(rowOf(QStringLiteral("Saldo Vormonat")), "Differenz"), want.balance - want.difference);
            EXPECT_EQ(figure(rowOf(QStringLiteral("Saldo")), "Differenz"), want.balance);
        }
    }
}

} // namespace
