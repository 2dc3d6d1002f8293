#include "spreadsheet/SummaryWorkbook.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "reports/SummaryTable.h"
#include "spreadsheet/SummaryXlsx.h"
#include "spreadsheet/XlsxWorkbook.h"

namespace spreadsheet {

QString SummaryWorkbook::NothingText() { return QStringLiteral("Keine Arbeitszeit in der Auswahl."); }

bool SummaryWorkbook::Write(archive::Archive& archive, const archive::ArchiveFilter& filter,
                            const std::map<std::int32_t, QString>& names, records::SummaryPeriod period,
                            const QString& path, QString* error)
{
    XlsxWorkbook book;
    bool any = false;
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        any = true;
        const QString label = archive::PersonLabel::Of(names, ident);
        const auto [from, to] = archive::PersonSummaries::Span(filter, summary);
        const reports::SummaryTable table(summary.summary(period), summary.keys(), records::DurationStyle::HoursMinutes,
                                          summary.states());
        const auto name = names.find(ident);
        const QString sheet = archive::PersonLabel::SheetName(name != names.end() ? name->second : QString(), ident);
        SummaryXlsx::Add(book, sheet, archive::PersonSummaries::Heading(label, ident, from, to), table.table());
        return true;
    };
    if (!archive::PersonSummaries::Each(archive, filter, person, error))
        return false;
    if (!any)
        book.set(book.addSheet(QStringLiteral("Auswertung")), 0, 0, XlsxCell::Text(NothingText()));
    return book.save(path, error);
}

} // namespace spreadsheet
