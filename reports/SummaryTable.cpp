/*
 * The constructor lays a summary out as table_. It builds the header with Columns, then one Period
 * row per summary row: the key durations and their total from Durations, and the state counts
 * unless hidden. A Summe row ends the table. The column sums add the cells as they read, while
 * their exact seconds are taken from the summary's own totals. cells_ and note_ are computed once
 * at the end of construction, so Tsv and TextLines only render stored state.
 */
#include "reports/SummaryTable.h"

#include "records/DataImage.h"
#include "reports/TableText.h"
#include "terminal/Cp1252.h"

namespace reports {

namespace {

// This is the order of the count columns. Columns labels them in this order and addCounts pushes a
// row's stateCounts in array order, so the two orders must match.
constexpr std::array<int, records::kSummaryStates> kStateCodes{
    records::DataImage::kStateU, records::DataImage::kStateAutoU, records::DataImage::kStateAus,
    records::DataImage::kStateEin};

void addCounts(std::vector<Cell>& cells, const std::array<int, records::kSummaryStates>& counts,
               records::StateColumns states)
{
    // Hidden states add no cells, just as Columns adds no headers, so every row stays as wide as
    // the header.
    if (states == records::StateColumns::Shown)
        for (const int count : counts)
            cells.push_back(Cell::Count(count));
}

} // namespace

QStringList SummaryTable::Columns(const std::vector<records::KeyColumn>& keys, records::StateColumns states)
{
    QStringList header{QStringLiteral("Zeitraum")};
    for (const records::KeyColumn& key : keys) {
        // Key codes start at 1, so code 1 takes the label at index 0.
        const QString label = records::FKeyLabels(key.code - 1).trimmed();
        header << (key.name.isEmpty() ? label : label + QLatin1Char(' ') + key.name);
    }
    header << QStringLiteral("Summe");
    if (states == records::StateColumns::Shown)
        for (const int code : kStateCodes)
            header << records::StateWord(code);
    return header;
}

std::vector<Cell> SummaryTable::Durations(const records::SummaryRow& row, const std::vector<records::KeyColumn>& keys,
                                          records::DurationStyle style)
{
    std::vector<Cell> cells;
    // Each key cell is added as it reads, so the total is the sum of those cells in the chosen
    // style.
    Cell total = Cell::DurationOf(0, style);
    for (const records::KeyColumn& key : keys) {
        cells.push_back(Cell::DurationOf(
            static_cast<std::int64_t>(row.keySeconds[static_cast<std::size_t>(key.code - 1)]), style));
        total += cells.back();
    }
    cells.push_back(total);
    return cells;
}

SummaryTable::SummaryTable(const records::TimeSummary& summary, std::vector<records::KeyColumn> keys,
                           records::DurationStyle style, records::StateColumns states)
{
    table_.columns = Columns(keys, states);
    table_.period = summary.kind();
    // An empty row yields zero durations, one per key plus the total, in the same style as the
    // rows.
    std::vector<Cell> sums = Durations(records::SummaryRow{}, keys, style);
    for (const records::SummaryRow& row : summary.rows()) {
        Row shown{RowKind::Period, row.start, {Cell::Text(records::PeriodLabel(row.start, summary.kind()))}, {}};
        const std::vector<Cell> durations = Durations(row, keys, style);
        for (std::size_t c = 0; c < durations.size(); ++c) {
            sums[c] += durations[c];
            table_.rounded = table_.rounded || durations[c].rounded;
        }
        shown.cells.insert(shown.cells.end(), durations.begin(), durations.end());
        addCounts(shown.cells, row.stateCounts, states);
        table_.rows.push_back(std::move(shown));
    }
    // The sums' exact seconds are the summary's own totals.
    const std::vector<Cell> exact = Durations(summary.totals(), keys, style);
    // Only the seconds are replaced. For two periods of 100 s each in h:mm, each period reads 0:02
    // and the Summe reads 0:04, while a spreadsheet gets the summary's exact total.
    for (std::size_t c = 0; c < sums.size(); ++c)
        sums[c].seconds = exact[c].seconds;
    Row total{RowKind::Sum, QDate(), {Cell::Text(QStringLiteral("Summe"))}, {}};
    total.cells.insert(total.cells.end(), sums.begin(), sums.end());
    addCounts(total.cells, summary.totals().stateCounts, states);
    table_.rows.push_back(std::move(total));
    // These are taken once the rows are complete, so cells() and roundingNote() describe the
    // finished table.
    cells_ = table_.cells();
    note_ = table_.roundingNote();
}

QByteArray SummaryTable::Tsv() const
{
    QByteArray lines;
    for (const QString& line : TableText::TabSeparated(table_)) {
        std::string bytes;
        // Every text here comes from ASCII or from Windows-1252 key names, so it converts.
        terminal::ToCp1252(line, &bytes);
        lines += QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) + '\n';
    }
    if (!note_.isEmpty())
        lines += note_.toLatin1() + '\n';
    return lines;
}

QStringList SummaryTable::TextLines() const
{
    QStringList lines = TableText::Aligned(table_);
    if (!note_.isEmpty())
        lines << note_;
    return lines;
}

} // namespace reports
