/*
 * Builds a workbook with one worksheet per person and saves it through XlsxWorkbook::save. Write
 * walks the archive's persons with PersonSummaries::Each and turns each summary into a
 * SummaryTable laid out by SummaryXlsx. WriteTargets lays out tables that are already made, with
 * TargetSummaryXlsx. Both end in Save, which adds the single "Auswertung" sheet when no person
 * came, so the save never meets an empty book.
 */
#include "spreadsheet/SummaryWorkbook.h"

#include "archive/PersonLabel.h"
#include "archive/PersonSummaries.h"
#include "reports/SummaryTable.h"
#include "spreadsheet/SummaryXlsx.h"
#include "spreadsheet/TargetSummaryXlsx.h"
#include "spreadsheet/XlsxWorkbook.h"

namespace spreadsheet {

namespace {

// Saves `book`; a book without a person's sheet gets the one that says so.
bool Save(XlsxWorkbook& book, bool any, const QString& path, QString* error)
{
    // Without this sheet, save would refuse a book that has no sheets.
    if (!any)
        book.set(book.addSheet(QStringLiteral("Auswertung")), 0, 0, XlsxCell::Text(SummaryWorkbook::NothingText()));
    return book.save(path, error);
}

} // namespace

QString SummaryWorkbook::NothingText() { return QStringLiteral("Keine Arbeitszeit in der Auswahl."); }

bool SummaryWorkbook::WriteTargets(const std::vector<TargetTable>& persons, const QString& path, QString* error)
{
    XlsxWorkbook book;
    for (const TargetTable& p : persons)
        TargetSummaryXlsx::Add(book, archive::PersonLabel::SheetName(p.name, p.ident), p.heading, p.table);
    return Save(book, !persons.empty(), path, error);
}

bool SummaryWorkbook::Write(archive::Archive& archive, const archive::ArchiveFilter& filter,
                            const std::map<std::int32_t, QString>& names, records::SummaryPeriod period,
                            const QString& path, QString* error)
{
    XlsxWorkbook book;
    bool any = false;
    // Each calls this once per person, and returning true lets the walk go on; `any` records that
    // at least one call came.
    const auto person = [&](std::int32_t ident, const archive::PersonSummary& summary) {
        any = true;
        const QString label = archive::PersonLabel::Of(names, ident);
        const auto [from, to] = archive::PersonSummaries::Span(filter, summary);
        const reports::SummaryTable table(summary.summary(period), summary.keys(), records::DurationStyle::HoursMinutes,
                                          summary.states());
        const auto name = names.find(ident);
        // The sheet name takes the bare name, or an empty one for an ident missing from `names`,
        // while the heading takes the full label.
        const QString sheet = archive::PersonLabel::SheetName(name != names.end() ? name->second : QString(), ident);
        SummaryXlsx::Add(book, sheet, archive::PersonSummaries::Heading(label, ident, from, to), table.table());
        return true;
    };
    // When the archive cannot be read, this returns before any save, so no file is touched.
    if (!archive::PersonSummaries::Each(archive, filter, person, error))
        return false;
    return Save(book, any, path, error);
}

} // namespace spreadsheet
