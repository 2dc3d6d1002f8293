// The December of four persons that the buckets are summed for by hand (PayrollMonthScenario),
// from the book through its settings and its close to the LODAS file, every movement line
// written out by hand: night, Sunday, holiday and Christmas hours, Urlaub and Krank in hours
// and days, the holiday credit, the payout, a cost centre.
#include "payroll/BookPayrollSource.h"
#include "payroll/PayrollHandover.h"

#include "PayrollMonthScenario.h"
#include "archive/Actor.h"
#include "archive/Corrections.h"
#include "archive/MonthCloses.h"
#include "archive/PayrollSettings.h"
#include "worktime/MonthClose.h"
#include "worktime/TargetCalendar.h"
#include "worktime/WorktimeEvaluation.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::map<std::int32_t, QString> names()
{
    std::map<std::int32_t, QString> all;
    for (const hltest::PayrollMonthPerson& p : hltest::PayrollMonthPersons())
        all[p.ident] = QString::fromUtf8(p.name);
    return all;
}

} // namespace

TEST(PayrollMonthFileTest, DecemberToLodasLineByLine)
{
    archive::Actor::SetOverride(QStringLiteral("clerk@office"));
    QTemporaryDir dir;
    archive::Archive a;
    QString error;
    ASSERT_TRUE(a.open(dir.path(), {}, &error)) << error.toStdString();
    ASSERT_TRUE(hltest::MakePayrollMonthScenario(a, &error)) << error.toStdString();

    archive::PayrollSettings settings(a);
    const QDate month = hltest::PayrollMonth();
    const std::map<std::int32_t, const char*> personnelNumbers{{201, "11"}, {202, "12"}, {203, "13"}, {204, "14"}};
    for (const auto& [ident, number] : personnelNumbers)
        ASSERT_TRUE(settings.setPerson(ident, {number, ident == 202 ? "WERK" : ""}, &error)) << error.toStdString();
    ASSERT_TRUE(settings.setOffice({"1234567", "12345"}, &error)) << error.toStdString();
    const std::pair<const char*, const char*> wageTypes[] = {
        {"worked", "100"},        {"urlaub", "110"},        {"urlaub_days", "111"},      {"krank", "120"},
        {"krank_days", "121"},    {"holiday_credit", "130"}, {"payout", "140"},          {"night", "200"},
        {"night_early", "201"},   {"sunday", "202"},        {"holiday", "203"},          {"dec24_dec31", "204"},
        {"dec25_dec26_may1", "205"}};
    for (const auto& [key, number] : wageTypes)
        ASSERT_TRUE(settings.setWageType(key, number, &error)) << error.toStdString();

    // The days the checks flag, looked at; then the month closed for each person, stored as a
    // close stores it (the close itself waits for the month to be over, a day this test
    // cannot choose).
    worktime::TargetCalendar calendar;
    ASSERT_TRUE(calendar.load(a, &error));
    worktime::WorktimeEvaluation evaluation(a, calendar);
    std::vector<worktime::FlaggedDay> open;
    ASSERT_TRUE(worktime::MonthClose::Uncovered(a, evaluation, month, month.addMonths(1).addDays(-1), {}, &open, &error));
    for (const worktime::FlaggedDay& day : open) {
        archive::Correction seen;
        seen.ident = day.ident;
        seen.kind = archive::Correction::Kind::Acknowledge;
        seen.day = day.date;
        seen.reason = QStringLiteral("geprüft");
        ASSERT_TRUE(archive::Corrections::Add(a, &seen, &error)) << error.toStdString();
    }
    qint64 lastRecord = 0;
    ASSERT_TRUE(archive::MonthCloses::LastRecord(QSqlDatabase::database(a.connectionName(), false), &lastRecord, &error));
    std::vector<archive::ClosedMonth> closes;
    for (const hltest::PayrollMonthPerson& p : hltest::PayrollMonthPersons()) {
        archive::ClosedMonth close;
        close.ident = p.ident;
        close.month = month;
        close.closedAt = QStringLiteral("2027-01-04 17:30:00");
        close.closedBy = QStringLiteral("clerk@office");
        close.rowsHash = close.pdfHash = QString(64, QLatin1Char('0'));
        close.pdf = QStringLiteral("abschluesse/2026-12.pdf");
        close.lastRecord = lastRecord; // every row of the month came before the close
        closes.push_back(close);
    }
    ASSERT_TRUE(archive::MonthCloses::Store(a, &closes, &error)) << error.toStdString();

    const QString path = QDir(dir.path()).filePath("lodas.txt");
    QStringList findings;
    QString hash;
    ASSERT_TRUE(payroll::PayrollHandover(a, payroll::BookPayrollSource::AsOf(hltest::PayrollMonthToday()), names())
                    .write(month, payroll::PayrollFormat::Lodas, path, &findings, &hash, &error))
        << error.toStdString() << findings.join('\n').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    const QStringList movements = text.section(QStringLiteral("[Bewegungsdaten]\r\n"), 1).split(QStringLiteral("\r\n"),
                                                                                              Qt::SkipEmptyParts);
    EXPECT_EQ(movements, (QStringList{
                             "10;01/12/2026;11;100;1;42,50;",  // Nina: 2550 minutes
                             "10;01/12/2026;11;200;1;20,00;",  // night 1200
                             "10;01/12/2026;11;201;1;20,00;",  // 0-4 h begun before midnight 1200
                             "10;01/12/2026;11;202;1;8,50;",   // Sunday 510
                             "10;01/12/2026;11;203;1;6,50;",   // Neujahr 390
                             "10;01/12/2026;11;204;1;4,00;",   // 24./31.12. from 14 h 240
                             "10;01/12/2026;11;205;1;12,50;",  // 25./26.12. 750
                             "11;01/12/2026;12;100;1;130,50;WERK;", // Otto: 7830
                             "11;01/12/2026;12;110;1;40,00;WERK;",  // Urlaub 2400
                             "11;01/12/2026;12;111;1;5,00;WERK;",   // 5 days
                             "11;01/12/2026;12;120;1;5,50;WERK;",   // Krank 330
                             "11;01/12/2026;12;121;1;1,00;WERK;",   // 1 day
                             "11;01/12/2026;12;130;1;8,00;WERK;",   // holiday credit 480
                             "11;01/12/2026;12;140;1;10,00;WERK;",  // paid out 600
                             "11;01/12/2026;12;204;1;5,00;WERK;",   // 24./31.12. 300
                             "10;01/12/2026;13;100;1;12,03;",  // Paula: 722 minutes
                             "10;01/12/2026;13;202;1;12,02;",  // Sunday 721
                             "10;01/12/2026;14;100;1;18,00;",  // Rudi: 1080
                             "10;01/12/2026;14;200;1;8,00;",   // night 480
                             "10;01/12/2026;14;201;1;4,00;",   // 240
                         }))
        << text.toStdString();
    archive::Actor::SetOverride({});
}
