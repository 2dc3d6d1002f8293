// The three payroll files of a month of four persons, line by line and field by field: the
// sections and record descriptions of LODAS, the eleven fields of Lohn und Gehalt, the CSV's
// header; the encodings, the line ends and the number format.
#include "payroll/LodasFile.h"
#include "payroll/LugFile.h"
#include "payroll/PayrollCsv.h"
#include "payroll/PayrollHandover.h"
#include "payroll/PayrollMonth.h"

#include "PayrollFileScenario.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace hltest;

namespace {

payroll::PayrollMonth scenario()
{
    return payroll::PayrollMonth::Make(PayrollFileMonth(), PayrollFileBuckets(), PayrollFileSetup(), PayrollFileNames());
}

// The default builds the four-person scenario. If Bytes fails, the failure is recorded and the
// returned array may be empty.
QByteArray bytes(payroll::PayrollFormat format, const payroll::PayrollMonth& month = scenario())
{
    QByteArray made;
    QString error;
    EXPECT_TRUE(payroll::PayrollHandover::Bytes(month, format, &made, &error)) << error.toStdString();
    return made;
}

// The lines of a file whose every line ends in CR LF (checked), without their ends.
QStringList crlfLines(const QByteArray& file, bool utf8)
{
    // Every LF must be the end of a CR LF and so must every CR, so no bare LF or bare CR passes.
    EXPECT_TRUE(file.endsWith("\r\n"));
    EXPECT_EQ(file.count('\n'), file.count("\r\n"));
    EXPECT_EQ(file.count('\r'), file.count("\r\n"));
    QStringList lines;
    // Latin-1 maps each byte to one character, so splitting keeps bytes intact. Dropping the last
    // CR LF first avoids an empty last line. A UTF-8 file is decoded again line by line
    // afterwards.
    for (const QString& line : QString::fromLatin1(file.chopped(2)).split(QStringLiteral("\r\n")))
        lines << (utf8 ? QString::fromUtf8(line.toLatin1()) : line);
    return lines;
}

// Persons by personnel number as numbers (42 before 1001), each with its buckets in their
// order; zero values (Bernd's Krank) left out.
const char* const kMovements[][4] = {
    // personnel number, wage type, value, cost centre
    {"42", "100", "133,00", ""},   {"42", "120", "7,00", ""},     {"42", "121", "1,00", ""},
    {"42", "130", "7,00", ""},     {"1001", "100", "160,50", ""}, {"1001", "110", "16,00", ""},
    {"1001", "111", "2,00", ""},   {"1002", "100", "150,00", "200"}, {"1002", "200", "120,00", "200"},
    {"1002", "201", "40,00", "200"}, {"1002", "202", "32,00", "200"}, {"1002", "203", "8,00", "200"},
    {"1004", "100", "127,35", ""}, {"1004", "140", "10,00", ""},
};

} // namespace

TEST(PayrollFilesTest, LodasSectionsRecordsAndMovements)
{
    const QStringList lines = crlfLines(bytes(payroll::PayrollFormat::Lodas), false);
    // The head runs through the [Bewegungsdaten] line. Record 11 adds only kostenstelle#bwd to
    // record 10's description.
    const QStringList head{"[Allgemein]",
                           "Ziel=LODAS",
                           "Version_SST=1.0",
                           "BeraterNr=1234567",
                           "MandantenNr=12345",
                           "Datumsformat=TT/MM/JJJJ",
                           "Feldtrennzeichen=;",
                           "Zahlenkomma=,",
                           "Satztrennzeichen=W",
                           "Kommentarzeichen=*",
                           "",
                           "[Satzbeschreibung]",
                           "10;u_lod_bwd_buchung_standard;abrechnung_zeitraum#bwd;pnr#bwd;la_eigene#bwd;bs_nr#bwd;"
                           "bs_wert_butab#bwd;",
                           "11;u_lod_bwd_buchung_standard;abrechnung_zeitraum#bwd;pnr#bwd;la_eigene#bwd;bs_nr#bwd;"
                           "bs_wert_butab#bwd;kostenstelle#bwd;",
                           "",
                           "[Bewegungsdaten]"};
    // The line count is the head plus exactly one line per movement. Zero buckets, which
    // kMovements leaves out, must not produce lines.
    ASSERT_EQ(lines.size(), head.size() + static_cast<qsizetype>(std::size(kMovements)));
    EXPECT_EQ(lines.mid(0, head.size()), head);
    // Each movement has as many fields as its record's description names, plus the number.
    const int described[] = {0, 5, 6}; // by record 10, 11
    for (std::size_t i = 0; i < std::size(kMovements); ++i) {
        const auto& m = kMovements[i];
        const QString line = lines[head.size() + static_cast<qsizetype>(i)];
        SCOPED_TRACE(line.toStdString());
        // Each movement ends in a ';'. Chopping it before splitting avoids an empty last field.
        ASSERT_TRUE(line.endsWith(';'));
        const QStringList fields = line.chopped(1).split(';');
        // An empty cost-centre string in kMovements means the line uses record 10.
        const bool centre = *m[3] != 0;
        EXPECT_EQ(fields.value(0), centre ? "11" : "10");
        EXPECT_EQ(fields.size(), 1 + described[centre ? 2 : 1]);
        EXPECT_EQ(fields.value(1), "01/11/2026");
        EXPECT_EQ(fields.value(2), m[0]);
        EXPECT_EQ(fields.value(3), m[1]);
        // The bs_nr field is "1" on every movement line.
        EXPECT_EQ(fields.value(4), "1");
        EXPECT_EQ(fields.value(5), m[2]);
        // value(6) of a 6-field line returns an empty string, so record 10 lines pass without a
        // seventh field.
        EXPECT_EQ(fields.value(6), centre ? QString(m[3]) : QString());
    }
}

TEST(PayrollFilesTest, LohnUndGehaltElevenFieldsPerLine)
{
    const QStringList lines = crlfLines(bytes(payroll::PayrollFormat::Lug), false);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(kMovements)));
    for (std::size_t i = 0; i < std::size(kMovements); ++i) {
        const auto& m = kMovements[i];
        const QStringList fields = lines[static_cast<qsizetype>(i)].split(';');
        SCOPED_TRACE(lines[static_cast<qsizetype>(i)].toStdString());
        // kFields is the fixed count of fields; every line has all of them, empty or not.
        ASSERT_EQ(fields.size(), payroll::LugFile::kFields);
        // Wage types 111 and 121 are the day buckets, whose value goes into the sixth field
        // instead of the fifth.
        const bool days = QString(m[1]) == "111" || QString(m[1]) == "121";
        EXPECT_EQ(fields, (QStringList{m[0], "", "", m[1], days ? "" : m[2], days ? m[2] : "", "", "", "", m[3], ""}));
    }
}

TEST(PayrollFilesTest, CsvHeaderAndOneLinePerPersonWageTypeAndMonth)
{
    const QByteArray file = bytes(payroll::PayrollFormat::Csv);
    // The CSV starts with the UTF-8 byte order mark, which is skipped before splitting.
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = crlfLines(file.mid(3), true);
    ASSERT_EQ(lines.size(), 1 + static_cast<qsizetype>(std::size(kMovements)));
    EXPECT_EQ(lines[0], "Personalnummer;Ident-Nummer;Name;Monat;Lohnart;Bezeichnung;Wert;Einheit;Kostenstelle");
    EXPECT_EQ(lines[1], "42;103;Carla Claus;11.2026;100;Arbeitszeit;133,00;Stunden;");
    EXPECT_EQ(lines[3], "42;103;Carla Claus;11.2026;121;Krankheitstage;1,00;Tage;");
    EXPECT_EQ(lines[10], "1002;102;Bernd Brandt;11.2026;201;Nachtarbeit 0-4 Uhr;40,00;Stunden;200");
    EXPECT_EQ(lines[14], "1004;104;Dieter Dorn;11.2026;140;Ausgezahlt;10,00;Stunden;");
    for (std::size_t i = 0; i < std::size(kMovements); ++i) {
        const QStringList fields = lines[1 + static_cast<qsizetype>(i)].split(';');
        // The CSV has nine fields on every line, with an empty cost centre as a trailing empty
        // field.
        ASSERT_EQ(fields.size(), 9);
        EXPECT_EQ(fields[0], kMovements[i][0]);
        EXPECT_EQ(fields[4], kMovements[i][1]);
        EXPECT_EQ(fields[6], kMovements[i][2]);
        EXPECT_EQ(fields[8], kMovements[i][3]);
    }
}

// Hours from the month's shown minutes (seconds rounded once to the minute), in hundredths,
// half away from zero.
TEST(PayrollFilesTest, ValuesWithTwoDecimalsAndADecimalComma)
{
    using B = worktime::PayrollBucket;
    // Hour buckets take seconds and day buckets take days. For example, 29 s rounds to 0 minutes
    // and gives 0,00, while 30 s rounds to 1 minute, 0,0167 h, and gives 0,02. Likewise 458442 s
    // is 7640,7 minutes, rounds to 7641, and gives 127,35. And -17 s rounds to 0 minutes, so it
    // shows as 0,00 with no minus sign.
    const struct {
        B bucket;
        std::int64_t value;
        const char* text;
    } cases[] = {
        {B::Worked, 0, "0,00"},           {B::Night, 29, "0,00"},         {B::Night, 30, "0,02"},
        {B::Worked, 60, "0,02"},          {B::Worked, 30 * 60, "0,50"},   {B::Night, 20 * 60 + 29, "0,33"},
        {B::Worked, 3600, "1,00"},        {B::Worked, 28860, "8,02"},
        {B::Worked, 458442, "127,35"},    {B::Payout, -36000, "-10,00"},  {B::Payout, -17, "0,00"},
        {B::UrlaubDays, 3, "3,00"},       {B::Worked, 360000 * 10, "1000,00"},
    };
    for (const auto& c : cases) {
        // A default line with only bucket and value set is enough for valueText.
        payroll::PayrollLine line;
        line.bucket = c.bucket;
        line.value = c.value;
        EXPECT_EQ(line.valueText(), c.text) << c.value;
    }
}

// The DATEV files are Windows-1252: a cost centre's "ü" is one byte; a character that has
// none there refuses the file instead of writing a question mark.
TEST(PayrollFilesTest, WindowsCodePageOrARefusal)
{
    payroll::PayrollSetup setup = PayrollFileSetup();
    // The cost centre of ident 102 now holds a character outside ASCII.
    setup.costCentres[102] = QStringLiteral("Küche");
    const payroll::PayrollMonth month =
        payroll::PayrollMonth::Make(PayrollFileMonth(), PayrollFileBuckets(), setup, PayrollFileNames());
    for (const auto format : {payroll::PayrollFormat::Lodas, payroll::PayrollFormat::Lug}) {
        const QByteArray file = bytes(format, month);
        // In Windows-1252, ü is the single byte 0xFC.
        EXPECT_TRUE(file.contains("K\xFC" "che")) << file.toStdString();
        // 0xC3 0xBC is ü in UTF-8, which must not appear in the DATEV files.
        EXPECT_FALSE(file.contains("\xC3\xBC"));
    }
    // The CSV keeps UTF-8, so the same name is two bytes there.
    EXPECT_TRUE(bytes(payroll::PayrollFormat::Csv, month).contains("K\xC3\xBC" "che"));

    // Ł has no byte in Windows-1252, so both DATEV formats must refuse.
    setup.costCentres[102] = QStringLiteral("Łódź");
    const payroll::PayrollMonth polish =
        payroll::PayrollMonth::Make(PayrollFileMonth(), PayrollFileBuckets(), setup, PayrollFileNames());
    for (const auto format : {payroll::PayrollFormat::Lodas, payroll::PayrollFormat::Lug}) {
        // The array is filled in advance to show that a refusal leaves the output untouched.
        QByteArray made = "untouched";
        QString error;
        EXPECT_FALSE(payroll::PayrollHandover::Bytes(polish, format, &made, &error));
        EXPECT_EQ(made, "untouched");
        EXPECT_TRUE(error.contains("Windows-1252")) << error.toStdString();
    }
}

// Without a cost centre anywhere, LODAS describes only the record it uses.
TEST(PayrollFilesTest, LodasDescribesTheCostCentreRecordOnlyWhenUsed)
{
    payroll::PayrollSetup setup = PayrollFileSetup();
    // With no cost centres, 1002's lines fall back to record 10.
    setup.costCentres.clear();
    const QByteArray file = bytes(payroll::PayrollFormat::Lodas,
                                  payroll::PayrollMonth::Make(PayrollFileMonth(), PayrollFileBuckets(), setup, {}));
    EXPECT_FALSE(file.contains("kostenstelle#bwd"));
    EXPECT_FALSE(file.contains("\r\n11;"));
    // This is 1002's holiday line (wage type 203), written as record 10 with no trailing
    // cost-centre field.
    EXPECT_TRUE(file.contains("\r\n10;01/11/2026;1002;203;1;8,00;\r\n"));
}
