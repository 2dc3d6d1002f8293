// The manual pages the build assembled: every option of every program's own table is in its
// page, set so that the formatter prints it as written.
#include "docview/CommandLineInfo.h"
#include "packaging/ManPage.h"
#include "packaging/RoffText.h"
#include "readout/core/ReadoutSwitches.h"
#include "sim/CommandLine.h"
#include "tools/CommandTable.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using manpage::ManPage::Assemble;
using manpage::RoffText::Escape;

// Each case is escaped on its own. A leading dot or apostrophe gets a \& so the line cannot start
// a request. A minus becomes \- and a backslash becomes \e. A line break, together with the
// indentation after it, folds into one blank.
TEST(RoffTextTest, PrintsTheTextAsWritten)
{
    const struct {
        const char* text;
        const char* roff;
    } cases[] = {
        {"--device PFAD", "\\-\\-device PFAD"},           // a minus, not a hyphen
        {".hlm-Datei öffnen", "\\&.hlm\\-Datei öffnen"},  // a request otherwise
        {"'raw' Modus", "\\&'raw' Modus"},                // a request otherwise
        {"C:\\Daten", "C:\\eDaten"},                       // an escape otherwise
        {"\\fBfett", "\\efBfett"},                         // printed, not obeyed
        {"erste Zeile,\n                  zweite", "erste Zeile, zweite"},
        {"Ende\n.TH X", "Ende .TH X"},                     // folded into one line: no request
    };
    // The case's own text is streamed with a failure, so the message names which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(Escape(QString::fromUtf8(c.text)), QString::fromUtf8(c.roff)) << c.text;
}

// Entry starts a .TP paragraph. The tag is set in bold and the value in italics, each closed with
// \fR, with a blank between them only when both are given. The help text goes on the next line.
TEST(RoffTextTest, TagsAnOptionWithItsValue)
{
    const struct {
        const char* tag;
        const char* value;
        const char* roff;
    } cases[] = {
        {"--device", "PFAD", ".TP\n\\fB\\-\\-device\\fR \\fIPFAD\\fR\nHilfe\n"},
        {"--help", "", ".TP\n\\fB\\-\\-help\\fR\nHilfe\n"},
        {"", "DATEI", ".TP\n\\fIDATEI\\fR\nHilfe\n"}, // an argument alone: no blank before it
    };
    // The help text is the same for every case, so only the tag line differs between the
    // expectations.
    for (const auto& c : cases)
        EXPECT_EQ(manpage::RoffText::Entry(c.tag, c.value, QStringLiteral("Hilfe")), QString::fromUtf8(c.roff)) << c.roff;
}

// A marker is a roff comment line of the form .\" @NAME@. Assemble replaces each marker line with
// its section's text and succeeds only when every marker has a section and every section has a
// marker. A page is compared only on success; on failure the error must say something.
TEST(ManPageTest, AssemblesOnlyAFrameThatPlacesEverySection)
{
    // Both sections must be placed. A frame that leaves one out fails, as does a frame that names
    // one more.
    const std::map<QString, QString> sections{{"OPTIONS", ".TP\nA\n"}, {"COMMANDS", ".TP\nB\n"}};
    const struct {
        const char* frame;
        bool ok;
        const char* page;
    } cases[] = {
        {".SH O\n.\\\" @OPTIONS@\n.SH C\n.\\\" @COMMANDS@\n", true, ".SH O\n.TP\nA\n.SH C\n.TP\nB\n"},
        {".SH O\n.\\\" @OPTIONS@\n", false, ""},                                   // COMMANDS left out
        {".\\\" @OPTIONS@\n.\\\" @COMMANDS@\n.\\\" @FILES@\n", false, ""},       // no FILES section
        {".\\\" @OPTIONS@ \n.\\\" @COMMANDS@\n", false, ""},                      // no marker: a comment
    };
    // page and error are fresh for each case, so a failure cannot show text left over from an
    // earlier frame.
    for (const auto& c : cases) {
        QString page, error;
        EXPECT_EQ(Assemble(QString::fromUtf8(c.frame), sections, &page, &error), c.ok) << c.frame;
        if (c.ok)
            EXPECT_EQ(page, QString::fromUtf8(c.page));
        else
            EXPECT_FALSE(error.isEmpty()) << c.frame;
    }
}

// The page the build wrote for `program`.
QString installedPage(const char* program)
{
    // HL_MAN_DIR comes from the build, and each page is named <program>.1 there.
    QFile page(QStringLiteral(HL_MAN_DIR "/%1.1").arg(QLatin1String(program)));
    // A page that cannot be opened comes back as an empty string, which the callers'
    // ASSERT_FALSE(isEmpty()) turns into a failure.
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

// The option's first word ("--print-pdf" of "--print-pdf AUSGABE.pdf DATEI") as the page has it.
QString firstWord(const QString& words) { return Escape(words.section(QLatin1Char(' '), 0, 0)); }

// Each check looks for the escaped text as the page must contain it. A raw "--x" would never
// match, because the page has \-\-x.
TEST(ManPageTest, EveryOptionOfEveryTableIsInItsPage)
{
    const QString hlctl = installedPage("hlctl");
    ASSERT_FALSE(hlctl.isEmpty());
    // Only the first word of a tool option is looked for, so the value names after it may be set
    // in any font.
    for (const hlctl::CommandTable::ToolOption& option : hlctl::CommandTable::ToolOptions())
        EXPECT_TRUE(hlctl.contains(firstWord(option.words))) << option.words.toStdString();
    for (const hlctl::Command& command : hlctl::CommandTable::Commands()) {
        // A command's name must appear in bold, between \fB and \fR.
        EXPECT_TRUE(hlctl.contains(QStringLiteral("\\fB") + Escape(command.name) + QStringLiteral("\\fR")))
            << command.name.toStdString();
        // The command's manual text has to appear whole once escaped, so any folding Escape does
        // must match what the page was built with.
        EXPECT_TRUE(hlctl.contains(Escape(command.manual))) << command.name.toStdString();
        // A flag is checked as --name directly followed by \fR, the end of its bold tag. A value
        // after it would come only after the font is closed.
        for (const hlctl::Flag& flag : command.flags)
            EXPECT_TRUE(hlctl.contains(Escape(QStringLiteral("--") + flag.name) + QStringLiteral("\\fR")))
                << command.name.toStdString() << " --" << flag.name.toStdString();
    }

    const QString hlsim = installedPage("hlsim");
    ASSERT_FALSE(hlsim.isEmpty());
    // Only the last of an option's names is checked, with "--" put in front.
    for (const hlsim::OptionHelp& option : hlsim::OptionHelps())
        EXPECT_TRUE(hlsim.contains(Escape(QString::fromStdString("--" + option.names.back())))) << option.names.back();

    // hlmini is given an empty table, so for it only the entries UsageEntries returns for no
    // switches are checked.
    const struct {
        const char* program;
        std::vector<docview::CommandLineSwitch> switches;
    } programs[] = {{"hlmini", {}}, {"hlminid", hlminid::ReadoutSwitches::Table()}};
    for (const auto& program : programs) {
        const QString page = installedPage(program.program);
        ASSERT_FALSE(page.isEmpty()) << program.program;
        // The entries are the ones UsageEntries yields from the program's table, and only their
        // first word is looked for.
        for (const docview::CommandLineSwitch& entry : docview::CommandLineInfo::UsageEntries(program.switches))
            EXPECT_TRUE(page.contains(firstWord(entry.name))) << program.program << " " << entry.name.toStdString();
    }
}

TEST(ManPageTest, NoPageKeepsAMarker)
{
    // Any @NAME@ left in a page is a marker that Assemble did not replace.
    static const QRegularExpression marker(QStringLiteral("@[A-Z]+@"));
    for (const char* program : {"hlctl", "hlsim", "hlmini", "hlminid"}) {
        const QString page = installedPage(program);
        // Each page must begin with its .TH header. A missing file reads as an empty string, so it
        // fails here too.
        EXPECT_TRUE(page.startsWith(QStringLiteral(".TH "))) << program;
        EXPECT_FALSE(page.contains(marker)) << program;
    }
}

} // namespace
