/*
 * Turns each program's option and command tables into roff tagged paragraphs, keyed by marker
 * name, and splices them into a hand-written frame. Sections picks the generators for one program.
 * Assemble then checks that every marker has a section and every section a marker before handing
 * back the page.
 */
#include "packaging/ManPage.h"

#include "docview/CommandLineInfo.h"
#include "packaging/RoffText.h"
#include "readout/core/ReadoutSwitches.h"
#include "sim/CommandLine.h"
#include "tools/CommandTable.h"

#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace manpage::ManPage {

namespace {

// An option as its usage writes it ("--print-pdf AUSGABE.pdf DATEI", "-h, --help",
// "DATEI") as a tagged paragraph: the option's words in bold, its values in italics.
QString optionEntry(const QString& words, const QString& help)
{
    // Words go to the bold tag while they start with '-' or '/' and no value word has come yet;
    // from the first other word on, everything is value. "--print-pdf AUSGABE.pdf DATEI" gives tag
    // "--print-pdf" and value "AUSGABE.pdf DATEI", while "DATEI" alone gives an empty tag, which
    // Entry leaves out.
    QStringList tag, value;
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        (value.isEmpty() && (word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('/'))) ? tag : value)
            << word;
    return RoffText::Entry(tag.join(QLatin1Char(' ')), value.join(QLatin1Char(' ')), help);
}

QString hlctlOptions()
{
    QString roff;
    for (const hlctl::CommandTable::ToolOption& option : hlctl::CommandTable::ToolOptions())
        roff += optionEntry(option.words, option.help);
    return roff;
}

// Each command with its arguments and its manual text; below it, its flags with their help.
QString hlctlCommands()
{
    QString roff;
    for (const hlctl::Command& command : hlctl::CommandTable::Commands()) {
        roff += RoffText::Entry(command.name, command.arguments, command.manual);
        if (command.flags.empty())
            continue;
        // .RS and .RE indent the flags under their command; a command without flags gets no empty
        // indented block.
        roff += QStringLiteral(".RS\n");
        for (const hlctl::Flag& flag : command.flags)
            roff += RoffText::Entry(QStringLiteral("--") + flag.name, flag.valueName, flag.help);
        roff += QStringLiteral(".RE\n");
    }
    return roff;
}

QString hlsimOptions()
{
    QString roff;
    // Starting from "-" makes the first non-empty section differ, so it gets its .SS heading. An
    // option with an empty section emits no heading but resets the current section, so the next
    // named section is headed again even if it repeats the earlier name.
    std::string section = "-";
    for (const hlsim::OptionHelp& option : hlsim::OptionHelps()) {
        if (option.section != section && !option.section.empty())
            roff += QStringLiteral(".SS ") + QString::fromStdString(option.section) + QLatin1Char('\n');
        section = option.section;
        QStringList names;
        for (const std::string& name : option.names)
            names << QString::fromStdString((name.size() == 1 ? "-" : "--") + name);
        QStringList help;
        for (const std::string& line : option.help)
            help << QString::fromStdString(line);
        // One-letter names take one dash and longer names two, so {"h", "help"} becomes "-h,
        // --help". With no value name the words end in a blank, which optionEntry's split drops,
        // and Escape folds the help lines into one paragraph.
        roff += optionEntry(names.join(QStringLiteral(", ")) + QLatin1Char(' ') + QString::fromStdString(option.valueName),
                            help.join(QLatin1Char('\n')));
    }
    return roff;
}

QString programOptions(const std::vector<docview::CommandLineSwitch>& switches)
{
    QString roff;
    for (const docview::CommandLineSwitch& entry : docview::CommandLineInfo::UsageEntries(switches))
        roff += optionEntry(entry.name, entry.help);
    return roff;
}

} // namespace

std::map<QString, QString> Sections(const QString& program)
{
    if (program == QLatin1String("hlctl"))
        return {{QStringLiteral("OPTIONS"), hlctlOptions()}, {QStringLiteral("COMMANDS"), hlctlCommands()}};
    if (program == QLatin1String("hlsim"))
        return {{QStringLiteral("OPTIONS"), hlsimOptions()}};
    if (program == QLatin1String("hlmini"))
        return {{QStringLiteral("OPTIONS"), programOptions({})}};
    if (program == QLatin1String("hlminid"))
        return {{QStringLiteral("OPTIONS"), programOptions(hlminid::ReadoutSwitches::Table())}};
    return {};
}

bool Assemble(const QString& frame, const std::map<QString, QString>& sections, QString* page, QString* error)
{
    // Only a whole line of exactly .\" @NAME@, with capital letters, is a marker; any other line,
    // including one with a lowercase name, is copied as ordinary frame text.
    static const QRegularExpression marker(QStringLiteral("^\\.\\\\\" @([A-Z]+)@$"));
    std::set<QString> used;
    QString result;
    for (const QString& line : frame.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = marker.match(line);
        if (!match.hasMatch()) {
            result += line + QLatin1Char('\n');
            continue;
        }
        const auto section = sections.find(match.captured(1));
        if (section == sections.end()) {
            *error = QStringLiteral("the frame asks for a section %1 that the program has not").arg(match.captured(1));
            return false;
        }
        used.insert(section->first);
        // The section replaces the marker line, and its entries already end in a line feed. A
        // marker that appears twice inserts its section twice.
        result += section->second;
    }
    for (const auto& [name, text] : sections) {
        if (!used.contains(name)) {
            *error = QStringLiteral("the frame has no place for the section %1").arg(name);
            return false;
        }
    }
    // Splitting "a\nb\n" leaves a trailing empty line that the loop also ends with a line feed;
    // the chop gives back "a\nb\n", and a frame without a final line feed keeps none.
    result.chop(1); // the frame's own last line feed, split off above
    *page = result;
    return true;
}

} // namespace manpage::ManPage
