#include "timesheet/TimesheetPdf.h"

#include "archive/PersonLabel.h"
#include "base/AtomicFile.h"
#include "timesheet/SheetPages.h"
#include "timesheet/SheetTable.h"
#include "worktime/SheetText.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <memory>

namespace timesheet {

namespace {

constexpr int kResolution = 1200; // device units per inch
// Below this size a portrait page is too small to read: the sheet turns to landscape.
constexpr double kPortraitLeast = 7.5;

// A sheet a little longer than its page is set smaller, down to this size, to fit on one.
constexpr double kLeastOnOnePage = 6.5;

QPageLayout PageLayout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(15, 12, 15, 10), QPageLayout::Millimeter);
}

// The height of a page's foot ("Seite n von N") in `font`.
int FooterHeight(const QFont& font, const QPaintDevice* device) { return QFontMetrics(font, device).height() * 2; }

// `sheet` laid out on pages of `paint`'s size in `font` (at the size at which its table
// fits the width): on one page where a size down to kLeastOnOnePage brings it there, else
// at `font`'s size over as many pages as it takes. *font is the size chosen.
std::unique_ptr<SheetPages> LaidOut(const worktime::MonthSheet& sheet, const SheetTable& table, QFont* font,
                                    const QPaintDevice* device, const QRect& paint)
{
    auto pages = std::make_unique<SheetPages>(sheet, table, *font, device, paint.width(),
                                              paint.height() - FooterHeight(*font, device));
    QFont smaller = *font;
    int needed = pages->height();
    // Heights follow the size closely (whole device units apart): a few proportional steps.
    for (int attempt = 0; attempt < 4 && pages->pages() > 1; ++attempt) {
        const int body = paint.height() - FooterHeight(smaller, device);
        const double points = std::min(smaller.pointSizeF() * body / needed, smaller.pointSizeF() * 0.99);
        if (points < kLeastOnOnePage)
            break;
        smaller.setPointSizeF(points);
        auto tried = std::make_unique<SheetPages>(sheet, table, smaller, device, paint.width(),
                                                  paint.height() - FooterHeight(smaller, device));
        if (tried->pages() == 1) {
            *font = smaller;
            return tried;
        }
        needed = tried->height();
    }
    return pages;
}

// Draws every sheet; false when the PDF could not be made.
bool Draw(const std::vector<worktime::MonthSheet>& sheets, QIODevice* out)
{
    QPdfWriter writer(out);
    writer.setResolution(kResolution);
    writer.setTitle(QStringLiteral("Stundenzettel"));
    writer.setCreator(QStringLiteral("hlminid"));
    QFont base(QStringLiteral("DejaVu Sans"));
    // Without ligatures ("ff" as one glyph) the text reads back as written.
    base.setStyleStrategy(QFont::PreferNoShaping);
    std::vector<SheetTable> tables;
    for (const worktime::MonthSheet& sheet : sheets)
        tables.push_back(SheetTable::Of(sheet));
    // Portrait while every sheet's table is readable on it; else the whole file landscape.
    const int portraitWidth = PageLayout(QPageLayout::Portrait).paintRectPixels(kResolution).width();
    bool portrait = true;
    for (const SheetTable& t : tables)
        portrait = portrait && SheetPages::FittingPoints(t, base, &writer, portraitWidth) >= kPortraitLeast;
    const QPageLayout layout = PageLayout(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    if (!writer.setPageLayout(layout))
        return false;
    const QRect paint = layout.paintRectPixels(kResolution);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QFontMetrics footerMetrics(base, &writer);
    bool firstPage = true;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        QFont font = base;
        font.setPointSizeF(SheetPages::FittingPoints(tables[s], base, &writer, paint.width()));
        const std::unique_ptr<SheetPages> laid = LaidOut(sheets[s], tables[s], &font, &writer, paint);
        const SheetPages& pages = *laid;
        painter.setFont(font);
        for (int page = 0; page < pages.pages(); ++page) {
            if (!firstPage && !writer.newPage())
                return false;
            firstPage = false;
            bool top = true;
            for (const SheetPages::PlacedBlock& placed : pages.placed()) {
                if (placed.page != page)
                    continue;
                // A table going on from the page before: its header again.
                if (top && page > 0 && placed.block->tableRow)
                    pages.header().draw(painter, 0);
                top = false;
                placed.block->draw(painter, placed.y);
            }
            // "Seite n von N": the pages of this person's sheet, so that each sheet stands
            // alone when handed out.
            const QFontMetrics metrics(font, &writer);
            const QString number = QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages.pages());
            const QString who = QStringLiteral("Stundenzettel %1, %2")
                                    .arg(archive::PersonLabel::WithIdentNumber(sheets[s].personName, sheets[s].ident), worktime::MonthTitle(sheets[s].year, sheets[s].month));
            const int baseline = paint.height() - metrics.descent();
            painter.drawText(QPoint(0, baseline), who);
            painter.drawText(QPoint(paint.width() - metrics.horizontalAdvance(number), baseline), number);
        }
    }
    return painter.end();
}

} // namespace

bool WriteTimesheetPdf(const std::vector<worktime::MonthSheet>& sheets, const QString& path, QString* error)
{
    QString reason;
    if (sheets.empty()) {
        reason = QStringLiteral("Es gibt keinen Stundenzettel zu schreiben.");
    } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        reason = QStringLiteral("Der Stundenzettel braucht eine Anwendung mit Qt Gui.");
    } else {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !Draw(sheets, &buffer) || bytes.isEmpty())
            reason = QStringLiteral("Der Stundenzettel konnte nicht gezeichnet werden.");
        else if (base::AtomicFile::Write(path, bytes, &reason))
            return true;
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

} // namespace timesheet
