// hlctl archive payroll: its usage, the check's list and exit status, the file and its line
// in the log.
#include "tools/HlctlCommand.h"
#include "tools/WorktimeCommands.h"

#include "ArchiveCommandFixture.h"
#include "CommandOutput.h"
#include "FileBytes.h"
#include "PayrollFileScenario.h"
#include "archive/Actor.h"
#include "payroll/BookPayrollSource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hltest;

namespace {

class PayrollCommandTest : public ArchiveCommandFixture {
protected:
    void SetUp() override
    {
        ArchiveCommandFixture::SetUp();
        archive::Actor::SetOverride(QStringLiteral("clerk@office"));
        // Swaps the payroll source that the worktime commands read for one built from the
        // scenario's buckets and setup. This is static state, so TearDown has to put
        // BookPayrollSource::Read back, or later tests would still see the scenario.
        hlctl::WorktimeCommands::SetPayrollSource(PayrollFileSource(PayrollFileBuckets(), PayrollFileSetup()));
        archive::Archive a;
        QString error;
        // A fatal assertion here ends SetUp, and gtest then skips the test body, so no test runs
        // against a half-filled archive.
        ASSERT_TRUE(a.open(dir_.path(), {}, &error)) << error.toStdString();
        // Stores the payroll scenario's rows, which the payroll check reads. The archive object is
        // local and only lives until SetUp returns.
        ASSERT_TRUE(StorePayrollFileRows(a, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        hlctl::WorktimeCommands::SetPayrollSource(payroll::BookPayrollSource::Read);
        archive::Actor::SetOverride({});
    }
    // First acknowledges the day the check flags as neither corrected nor acknowledged, then
    // closes the month. After both steps the test expects `--check` to pass with exit 0.
    void closeMonth()
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error)) << error.toStdString();
        ASSERT_TRUE(AcknowledgePayrollFileDay(a, &error)) << error.toStdString();
        ASSERT_TRUE(ClosePayrollFileMonth(a, dir_.path(), &error)) << error.toStdString();
    }
    // Gives an absolute path inside the fixture's directory. The test compares the output and the
    // log against its native-separator form.
    QString file(const char* name) const { return QDir(dir_.path()).filePath(name); }

};

} // namespace

TEST_F(PayrollCommandTest, Usage)
{
    // Each bad argument list is paired with a piece of the message expected on stderr. A month of
    // 13.2026 gets the same message as no month at all.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"payroll", "--format", "csv", "--output", "x.csv"}, "payroll braucht --month MM.JJJJ"},
        {{"payroll", "--month", "13.2026", "--format", "csv", "--output", "x.csv"}, "payroll braucht --month MM.JJJJ"},
        {{"payroll", "--month", "11.2026", "--output", "x.csv"}, "payroll braucht --format lodas, lug oder csv"},
        {{"payroll", "--month", "11.2026", "--format", "xlsx", "--output", "x"},
         "payroll braucht --format lodas, lug oder csv"},
        {{"payroll", "--month", "11.2026", "--format", "csv"}, "payroll braucht --output DATEI"},
        {{"payroll", "--month", "11.2026", "--check", "--output", "x.csv"}, "--output gilt nur ohne --check"},
        {{"payroll", "extra", "--month", "11.2026", "--check"}, "payroll erwartet keine weiteren Wörter"},
    };
    // Every usage error must exit with status 2 and leave stdout empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandResult r = archive(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The relative "x.csv" from the cases must not exist, so no rejected call wrote its file.
    EXPECT_FALSE(QFile::exists("x.csv"));
}

// Before the close the check lists what is missing (exit 1) and no file is written; after
// it, --check passes and the file is written with its SHA-256 in the output and in the log.
TEST_F(PayrollCommandTest, RefusedThenWrittenAndLogged)
{
    // Before closeMonth the check finds open items, so the command exits with 1 and lists them on
    // stdout instead of writing.
    const CommandResult refused = archive({"payroll", "--month", "11.2026", "--format", "lug", "--output", file("lug.txt")});
    EXPECT_EQ(refused.status, 1) << refused.err;
    // rfind with position 0 works as a starts-with test on the header line.
    EXPECT_EQ(refused.out.rfind("Der Monat 11.2026 kann nicht an die Lohnabrechnung übergeben werden; es fehlt:\n", 0), 0u)
        << refused.out;
    EXPECT_NE(refused.out.find("\n  Carla Claus (Ident-Nummer 103): Der Monat 11.2026 ist nicht abgeschlossen.\n"),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("\n  Anna Arnold (Ident-Nummer 101), 03.11.2026: weder korrigiert noch bestätigt: "),
              std::string::npos)
        << refused.out;
    EXPECT_FALSE(QFile::exists(file("lug.txt")));
    // `--check` alone reports the same refusal as a write attempt.
    EXPECT_EQ(archive({"payroll", "--month", "11.2026", "--check"}).status, 1);

    closeMonth();
    const CommandResult checked = archive({"payroll", "--month", "11.2026", "--check"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_EQ(checked.out, "Der Monat 11.2026 kann an die Lohnabrechnung übergeben werden.\n");

    const CommandResult written =
        archive({"payroll", "--month", "11.2026", "--format", "lug", "--output", file("lug.txt")});
    ASSERT_EQ(written.status, 0) << written.err;
    // The file's first line uses ';' separators and CRLF endings.
    const QByteArray bytes = hltest::ReadFile(file("lug.txt"));
    EXPECT_TRUE(bytes.startsWith("42;;;100;133,00;;;;;;\r\n")) << bytes.toStdString();
    // The digest is taken from the bytes on disk and hex-encoded in lowercase. The output line and
    // the log row must both carry exactly this value.
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(QString::fromStdString(written.out),
              QStringLiteral("11.2026 an die Lohnabrechnung übergeben: %1 (lug), SHA-256 %2\n")
                  .arg(QDir::toNativeSeparators(file("lug.txt")), sum));
    const std::string log = archive({"log"}).out;
    // The log row is tab-separated, with empty fields around the month and the format, path and
    // digest in the last field.
    EXPECT_NE(log.find(QStringLiteral("payroll\t\t11.2026\t\tlug %1 SHA-256 %2")
                           .arg(QDir::toNativeSeparators(file("lug.txt")), sum)
                           .toStdString()),
              std::string::npos)
        << log;
}
