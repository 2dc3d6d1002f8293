/*
 * Lays the summary out in the Minutes style and writes it through TableCsv, which turns durations
 * into decimal hours.
 */
#include "reports/SummaryCsv.h"

#include "reports/TableCsv.h"

namespace reports {

QByteArray SummaryCsv(const records::TimeSummary& summary, const std::vector<records::KeyColumn>& keys,
                      records::StateColumns states)
{
    return TableCsv::Lines(SummaryTable(summary, keys, records::DurationStyle::Minutes, states).table());
}

} // namespace reports
