// Handing a month to payroll over a real archive: written only when the check finds nothing,
// the file whole with its SHA-256 in the book's log; refused or failed, nothing written and
// nothing logged.
#include "payroll/PayrollHandover.h"

#include "PayrollFileScenario.h"
#include "archive/Actor.h"
#include "archive/Archive.h"
#include "archive/BookLog.h"
#include "payroll/BookPayrollSource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hltest;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a new temporary directory and archive holding the fixture rows. dir_ is declared
// before archive_, so the directory is made first and removed only after the archive is destroyed.
class PayrollHandoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The actor override fixes who log lines name. TearDown clears it so other tests do not
        // inherit it.
        archive::Actor::SetOverride(QStringLiteral("clerk@office"));
        QString error;
        ASSERT_TRUE(archive_.open(dir_.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(StorePayrollFileRows(archive_, &error)) << error.toStdString();
    }
    void TearDown() override { archive::Actor::SetOverride({}); }

    // This acknowledges the fixture's flagged day, which the check otherwise reports.
    void acknowledge()
    {
        QString error;
        ASSERT_TRUE(AcknowledgePayrollFileDay(archive_, &error)) << error.toStdString();
    }
    // The close is stored using the temporary directory.
    void close()
    {
        QString error;
        ASSERT_TRUE(ClosePayrollFileMonth(archive_, dir_.path(), &error)) << error.toStdString();
    }
    std::vector<archive::LogLine> payrollLines()
    {
        std::vector<archive::LogLine> lines, payroll;
        QString error;
        // The whole log is read with no filters, then only the handover's own action is kept.
        EXPECT_TRUE(archive::BookLog::Read(archive_, {}, {}, std::nullopt, &lines, &error)) << error.toStdString();
        for (const archive::LogLine& line : lines)
            if (line.action == payroll::PayrollHandover::LogAction())
                payroll.push_back(line);
        return payroll;
    }
    // A fresh handover is built from the fixture's source each call, so no state carries between
    // calls.
    payroll::PayrollHandover handover()
    {
        return payroll::PayrollHandover(archive_, PayrollFileSource(PayrollFileBuckets(), PayrollFileSetup()),
                                        PayrollFileNames());
    }

    QTemporaryDir dir_;
    archive::Archive archive_;
};

} // namespace

// Not closed and a flagged day: refused with both, the old file left as it was; the day
// acknowledged and the month closed, the file is written and logged with its hash.
TEST_F(PayrollHandoverTest, RefusedUntilClosedThenWrittenAndLogged)
{
    // An existing file at the target shows whether a refused write leaves it as it was.
    const QString path = QDir(dir_.path()).filePath("lodas.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vorher");
    }
    QStringList findings;
    QString hash, error;
    EXPECT_FALSE(handover().write(PayrollFileMonth(), payroll::PayrollFormat::Lodas, path, &findings, &hash, &error));
    // There are five findings: Anna's flagged day and the four months not yet closed.
    EXPECT_EQ(findings.size(), 5) << findings.join('\n').toStdString();
    EXPECT_EQ(findings.filter("Anna Arnold (Ident-Nummer 101), 03.11.2026: weder korrigiert noch bestätigt: ").size(), 1)
        << findings.join('\n').toStdString();
    EXPECT_EQ(findings.filter("ist nicht abgeschlossen").size(), 4);
    EXPECT_EQ(fileBytes(path), "vorher");
    EXPECT_TRUE(payrollLines().empty());

    acknowledge();
    close();
    // check is run alone first to show the findings are empty before write is tried.
    ASSERT_TRUE(handover().check(PayrollFileMonth(), payroll::PayrollFormat::Lodas, &findings, &error))
        << error.toStdString();
    EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();
    ASSERT_TRUE(handover().write(PayrollFileMonth(), payroll::PayrollFormat::Lodas, path, &findings, &hash, &error))
        << error.toStdString();

    const QByteArray written = fileBytes(path);
    QByteArray expected;
    // The expected bytes are made from the same fixture data, so the written file must match them
    // byte for byte.
    ASSERT_TRUE(payroll::PayrollHandover::Bytes(
        payroll::PayrollMonth::Make(PayrollFileMonth(), PayrollFileBuckets(), PayrollFileSetup(), PayrollFileNames()),
        payroll::PayrollFormat::Lodas, &expected, &error));
    EXPECT_EQ(written, expected);
    // The hash is compared as hex text of the file's SHA-256.
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(written, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(hash, sum);
    const std::vector<archive::LogLine> lines = payrollLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].subject, "11.2026");
    EXPECT_EQ(lines[0].actor, "clerk@office");
    // The log's new value carries the format, the path in native separators, and the hash.
    EXPECT_EQ(lines[0].newValue, QStringLiteral("lodas %1 SHA-256 %2").arg(QDir::toNativeSeparators(path), sum));
}

// A target that cannot be written: no file, no line in the log, what was there unchanged.
TEST_F(PayrollHandoverTest, AnUnwritableTargetLeavesNothing)
{
    // The month is made ready first, so the target is the only thing that can fail.
    acknowledge();
    close();
    // The first target is an existing directory. The second lies in a directory that does not
    // exist.
    const QString folder = QDir(dir_.path()).filePath("ordner");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {folder, QDir(dir_.path()).filePath("fehlt/lohn.csv")}) {
        SCOPED_TRACE(path.toStdString());
        QStringList findings;
        QString hash, error;
        EXPECT_FALSE(handover().write(PayrollFileMonth(), payroll::PayrollFormat::Csv, path, &findings, &hash, &error));
        EXPECT_TRUE(findings.isEmpty());
        EXPECT_TRUE(error.contains("kann nicht geschrieben werden")) << error.toStdString();
        EXPECT_TRUE(hash.isEmpty());
        EXPECT_TRUE(payrollLines().empty());
    }
    // Nothing is left in the folder, and the missing parent is not created.
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_FALSE(QDir(QDir(dir_.path()).filePath("fehlt")).exists());
}

// A month without figures has nothing to hand over.
TEST_F(PayrollHandoverTest, AnEmptyMonth)
{
    QStringList findings;
    QString error;
    // December has no figures in the fixture, so check succeeds but reports that there is nothing
    // to hand over.
    ASSERT_TRUE(handover().check(QDate(2026, 12, 1), payroll::PayrollFormat::Csv, &findings, &error));
    EXPECT_EQ(findings, QStringList{"Im Monat 12.2026 hat keine Person Stunden; es gibt nichts zu übergeben."});
}

// The book's own source: every person with rows, the hours worked from the close (or, before
// it, as the evaluation makes them); without settings the check asks for them all.
TEST_F(PayrollHandoverTest, TheBooksSourceBeforeAndAfterTheClose)
{
    // The same reading is made before and after the close, in that order, because the close cannot
    // be undone within the test.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        if (closed) {
            acknowledge();
            close();
        }
        std::vector<worktime::PersonMonthBuckets> buckets;
        payroll::PayrollSetup setup;
        QString error;
        ASSERT_TRUE(payroll::BookPayrollSource::Read(archive_, PayrollFileMonth(), &buckets, &setup, &error))
            << error.toStdString();
        ASSERT_EQ(buckets.size(), 4u);
        for (const worktime::PersonMonthBuckets& person : buckets) {
            EXPECT_EQ(person.month, PayrollFileMonth());
            // Only the Worked bucket is filled: 19 hours for 101 and 16 for each other person, the
            // same before and after the close.
            EXPECT_EQ(person.values, (std::map<worktime::PayrollBucket, std::int64_t>{
                                         {worktime::PayrollBucket::Worked, (person.ident == 101 ? 19 : 16) * 3600}}))
                << person.ident;
        }
        // The archive holds no payroll settings, so the setup read back is empty.
        EXPECT_TRUE(setup.personnelNumbers.empty());
        QStringList findings;
        // BookPayrollSource::Read itself is passed as the source.
        ASSERT_TRUE(payroll::PayrollHandover(archive_, payroll::BookPayrollSource::Read, PayrollFileNames())
                        .check(PayrollFileMonth(), payroll::PayrollFormat::Csv, &findings, &error));
        EXPECT_EQ(findings.filter("Die Personalnummer fehlt.").size(), 4);
        EXPECT_EQ(findings.filter("Arbeitszeit hat ").size(), 4);
        // Only the not-closed findings depend on the close; the number and wage-type findings stay
        // at four each.
        EXPECT_EQ(findings.filter("ist nicht abgeschlossen").size(), closed ? 0 : 4);
    }
}
