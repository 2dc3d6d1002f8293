// hlctl archive's book: corrections through every output, the month close and what it
// refuses or holds back, the log and its verification.
#include "tools/HlctlCommand.h"
#include "tools/HlctlProgram.h"

#include "CommandOutput.h"
#include "RawSql.h"
#include "WorktimeRows.h"
#include "archive/Actor.h"
#include "archive/Archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace worktimetest;

namespace {

// Ident 2, Mo-Fr 8:00 from November 2026: every weekday from 02.11. to 16.11. F01 08:00 to
// 16:00 and "Aus", but on Friday 13.11. F01 runs to 16:29 and F02 from then on without "Aus"
// until Monday's F01 at 08:00: 63:31 on F02, the weekend 24:00 a day.
std::vector<archive::ArchiveRecord> forgottenAus()
{
    std::vector<archive::ArchiveRecord> rows;
    for (QDate day(2026, 11, 2); day <= QDate(2026, 11, 16); day = day.addDays(1)) {
        if (day.dayOfWeek() >= 6)
            continue;
        const QByteArray d = day.toString(Qt::ISODate).toLatin1();
        if (day == QDate(2026, 11, 13)) {
            rows.push_back(Event(2, d + " 08:00:00", 1, 8 * kHour + 29 * kMinute));
            rows.push_back(Event(2, d + " 16:29:00", 2, 63 * kHour + 31 * kMinute));
            continue;
        }
        rows.push_back(Event(2, d + " 08:00:00", 1, 8 * kHour));
        rows.push_back(Event(2, d + " 16:00:00", kAus));
    }
    return rows;
}

class BookCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive::Actor::SetOverride(QStringLiteral("clerk@office"));
        hlctl::HlctlProgram::HandInTimesheet();
        store(forgottenAus());
        ok({"plan", "2", "--from", "01.11.2026", "Mo-Fr=8:00"});
    }
    void TearDown() override { archive::Actor::SetOverride({}); }

    void store(const std::vector<archive::ArchiveRecord>& rows)
    {
        archive::Archive a;
        QString error;
        ASSERT_TRUE(a.open(dir_.path(), {}, &error)) << error.toStdString();
        archive::Archive::Stored stored;
        ASSERT_TRUE(a.store(rows, &stored, &error)) << error.toStdString();
    }

    CommandResult archive(const QStringList& args)
    {
        return Capture([&](std::FILE* out, std::FILE* err) {
            return hlctl::HlctlCommand::Run(QStringList{"archive", "--archive", dir_.path()} + args, out, err);
        });
    }
    void ok(const QStringList& args)
    {
        const CommandResult r = archive(args);
        ASSERT_EQ(r.status, 0) << args.join(' ').toStdString() << ": " << r.err;
    }
    // The Saldo of summary --soll from 01.11. to 16.11.2026: 11 workdays, 88:00 owed.
    QString balance()
    {
        const CommandResult r = archive({"summary", "--soll", "--by", "month", "--from", "01.11.2026", "--to",
                                         "16.11.2026", "--format", "tsv"});
        EXPECT_EQ(r.status, 0) << r.err;
        const QStringList lines = QString::fromStdString(r.out).trimmed().split('\n');
        return lines.last().split('\t').last();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(BookCommandsTest, TheForgottenAusEndedByTheClerk)
{
    const std::string rawList = archive({"list"}).out;
    EXPECT_EQ(balance(), "+64:00");
    CommandResult check = archive({"check", "--from", "01.11.2026", "--to", "30.11.2026"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("13.11.2026\tKein \"Aus\""), std::string::npos) << check.out;

    const CommandResult refused = archive({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Begründung"), std::string::npos) << refused.err;

    ok({"correct", "end", "2", "13.11.2026", "16:29", "--at", "16:45", "--reason", "Aus vergessen, laut Anna 16:45"});
    EXPECT_EQ(balance(), "+0:45");
    check = archive({"check", "--from", "01.11.2026", "--to", "30.11.2026"});
    EXPECT_EQ(check.status, 0) << check.out;
    const std::string totals = archive({"totals", "--from", "13.11.2026", "--to", "16.11.2026"}).out;
    EXPECT_NE(totals.find("13.11.2026\tF02 \tTaste 2\t  16,00"), std::string::npos) << totals;
    const std::string raw = archive({"totals", "--raw", "--from", "13.11.2026", "--to", "16.11.2026"}).out;
    EXPECT_NE(raw.find("13.11.2026\tF02 \tTaste 2\t3811,00"), std::string::npos) << raw;
    EXPECT_EQ(archive({"list", "--raw"}).out, rawList);
    EXPECT_EQ(archive({"export", "-"}).out, archive({"list", "--raw"}).out);
    const std::string list = archive({"list", "--from", "13.11.2026", "--to", "13.11.2026"}).out;
    EXPECT_NE(list.find("F02 \tTaste 2\t13.11.2026\t16:29:00\t  16,00\n       2\tAus\t\t13.11.2026\t16:45:00"),
              std::string::npos)
        << list;
    const std::string corrections = archive({"corrections"}).out;
    EXPECT_NE(corrections.find("1\t2\t2\t13.11.2026\tEnde gesetzt\tF02 ab 13.11.2026 16:29: Ende 16:45\t"
                               "Aus vergessen, laut Anna 16:45\tclerk@office\t"),
              std::string::npos)
        << corrections;
}
