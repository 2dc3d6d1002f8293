// A table written as lines: a key's name from a terminal's setup may hold a tab or a line
// feed, and any name may begin as a spreadsheet's formula. The text and TSV lines stay one
// line per row with their columns; the CSV file for a spreadsheet shows such a name as text.
#include "reports/TableCsv.h"
#include "reports/TableText.h"

#include <gtest/gtest.h>

namespace {

using reports::Cell;
using reports::Table;

Table named(const QString& key, const QString& person)
{
    Table table;
    table.columns = {QStringLiteral("Zeitraum"), key};
    table.rows.push_back({reports::RowKind::Period, QDate(2026, 11, 2), {Cell::Text(person), Cell::Count(3)}, {}});
    return table;
}

TEST(TableLinesTest, AControlCharacterInANameIsABlankInEveryTextLine)
{
    const Table table = named(QStringLiteral("Lager\tS\u00fcd\nNord"), QStringLiteral("An\rna"));
    EXPECT_EQ(reports::TableText::TabSeparated(table),
              (QStringList{QStringLiteral("Zeitraum\tLager S\u00fcd Nord"), QStringLiteral("An na\t3")}));
    for (const QStringList& lines : {reports::TableText::Aligned(table), reports::TableText::Fixed(table, 14, 11)}) {
        ASSERT_EQ(lines.size(), 2);
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains('\t') || line.contains('\n') || line.contains('\r')) << line.toStdString();
    }
}

TEST(TableLinesTest, ACsvFieldThatBeginsAsAFormulaIsText)
{
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+49 30", "\"'+49 30\""},
        {"-Lager", "\"'-Lager\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tTab", "\"'\tTab\""},
        {"Lager", "Lager"},
        {"Lager; Süd", "\"Lager; Süd\""},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::TableCsv::Field(QString::fromUtf8(c.text)), QString::fromUtf8(c.field)) << c.text;
    const QByteArray lines = reports::TableCsv::Lines(named(QStringLiteral("=1+1"), QStringLiteral("@Anna")));
    EXPECT_EQ(lines, "Zeitraum;\"'=1+1\"\r\n\"'@Anna\";3\r\n");
}

} // namespace
