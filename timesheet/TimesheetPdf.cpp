#include "timesheet/TimesheetPdf.h"

#include "terminal/AtomicFile.h"
#include "timesheet/SheetText.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace timesheet {

namespace {

constexpr int kResolution = 1200; // device units per inch
constexpr double kLargestPoints = 8.5;
constexpr double kSmallestPoints = 4.0;
// Below this size a portrait page is too small to read: the sheet turns to landscape.
constexpr double kPortraitLeast = 7.5;

// One sheet's table as text: the header in lines (a key above its name, a long name in two
// lines), a row per day, the totals; which columns are left-aligned; the notes of the
// flagged days.
struct SheetTable {
    std::vector<QStringList> header; // the column titles last
    QStringList titles;
    std::vector<bool> left;
    std::vector<QStringList> days;
    std::vector<bool> weekend;
    QStringList totals;
    QStringList notes;
    bool rounded = false; // a duration shown differs from its exact seconds
};

// A name of several words, longer than a duration's cell, in two lines split at the blank
// nearest its middle; else in one (the first line empty).
std::pair<QString, QString> TwoLines(const QString& name)
{
    constexpr qsizetype kOneLine = 12;
    if (name.size() <= kOneLine)
        return {QString(), name};
    qsizetype best = -1;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == QLatin1Char(' ') && (best < 0 || std::abs(name.size() / 2 - i) < std::abs(name.size() / 2 - best)))
            best = i;
    if (best < 0)
        return {QString(), name};
    return {name.left(best), name.mid(best + 1)};
}

// A day's duration cell: empty for none.
QString cell(std::int64_t seconds) { return seconds == 0 ? QString() : HoursMinutes(seconds); }

SheetTable TableOf(const worktime::MonthSheet& sheet)
{
    SheetTable t;
    const bool credited =
        sheet.creditedSeconds != 0 || std::any_of(sheet.days.begin(), sheet.days.end(),
                                                  [](const worktime::SheetDay& d) { return d.creditedSeconds != 0; });
    QStringList keys;
    QStringList firstLines;
    const auto column = [&](const QString& key, const QString& title, bool left) {
        const auto [first, second] = TwoLines(title);
        keys << key;
        firstLines << first;
        t.titles << second;
        t.left.push_back(left);
    };
    column({}, QStringLiteral("Tag"), true);
    column({}, QStringLiteral("Datum"), true);
    column({}, QStringLiteral("Beginn"), false);
    column({}, QStringLiteral("Ende"), false);
    column({}, QStringLiteral("Pause"), false);
    for (const worktime::ActivityColumn& a : sheet.activities)
        column(a.name.isEmpty() ? QString() : QStringLiteral("F%1").arg(a.key, 2, 10, QLatin1Char('0')),
               ActivityTitle(a), false);
    column({}, QStringLiteral("Ist"), false);
    column({}, QStringLiteral("Soll"), false);
    if (credited)
        column({}, QStringLiteral("Gutschrift"), false);
    column({}, QStringLiteral("Differenz"), false);
    column({}, QStringLiteral("Vermerk"), true);

    t.header.push_back(keys);
    if (std::any_of(firstLines.begin(), firstLines.end(), [](const QString& l) { return !l.isEmpty(); }))
        t.header.push_back(firstLines);
    t.header.push_back(t.titles);

    const std::size_t activities = sheet.activities.size();
    std::int64_t breaks = 0;
    std::vector<std::int64_t> perActivity(activities, 0);
    const auto note = [&](std::int64_t seconds) { t.rounded = t.rounded || RoundedToMinute(seconds); };
    for (const worktime::SheetDay& day : sheet.days) {
        QStringList row;
        row << WeekdayShort(day.date) << day.date.toString(QStringLiteral("dd.MM."));
        row << (day.firstStart ? day.firstStart->toString(QStringLiteral("HH:mm")) : QString());
        row << (day.lastEnd ? day.lastEnd->toString(QStringLiteral("HH:mm")) : QString());
        row << cell(day.breakSeconds);
        breaks += day.breakSeconds;
        note(day.breakSeconds);
        for (std::size_t a = 0; a < activities; ++a) {
            const std::int64_t s = a < day.activitySeconds.size() ? day.activitySeconds[a] : 0;
            row << cell(s);
            perActivity[a] += s;
            note(s);
        }
        row << cell(day.workedSeconds) << cell(day.targetSeconds);
        if (credited)
            row << cell(day.creditedSeconds);
        const bool counts = day.workedSeconds != 0 || day.targetSeconds != 0 || day.creditedSeconds != 0;
        row << (counts ? SignedHoursMinutes(day.differenceSeconds) : QString());
        for (const std::int64_t s : {day.workedSeconds, day.targetSeconds, day.creditedSeconds, day.differenceSeconds})
            note(s);
        row << MarkText(day, static_cast<int>(t.notes.size()) + 1);
        for (const QString& reason : day.flags)
            t.notes << QStringLiteral("(%1) %2: %3")
                           .arg(t.notes.size() + 1)
                           .arg(day.date.toString(QStringLiteral("dd.MM.yyyy")), reason);
        t.days.push_back(row);
        t.weekend.push_back(day.date.isValid() && day.date.dayOfWeek() >= 6);
    }
    t.totals << QStringLiteral("Summe") << QString() << QString() << QString() << HoursMinutes(breaks);
    for (const std::int64_t s : perActivity)
        t.totals << HoursMinutes(s);
    t.totals << HoursMinutes(sheet.workedSeconds) << HoursMinutes(sheet.targetSeconds);
    if (credited)
        t.totals << HoursMinutes(sheet.creditedSeconds);
    t.totals << SignedHoursMinutes(sheet.differenceSeconds) << QString();
    for (const std::int64_t s : {sheet.workedSeconds, sheet.targetSeconds, sheet.creditedSeconds,
                                 sheet.differenceSeconds, sheet.balanceBeforeSeconds, sheet.balanceAfterSeconds})
        note(s);
    return t;
}

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

// The width of each column in `font` on `device` (the totals in bold).
std::vector<int> ColumnWidths(const SheetTable& t, const QFont& font, const QPaintDevice* device)
{
    std::vector<int> widths(static_cast<std::size_t>(t.titles.size()), 0);
    const auto widen = [&](const QStringList& row, const QFontMetrics& metrics) {
        for (qsizetype c = 0; c < row.size() && c < t.titles.size(); ++c)
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(row[c]));
    };
    const QFontMetrics metrics(font, device);
    for (const QStringList& row : t.header)
        widen(row, metrics);
    for (const QStringList& row : t.days)
        widen(row, metrics);
    widen(t.totals, QFontMetrics(Bold(font), device));
    return widths;
}

int Gap(const QFont& font, const QPaintDevice* device)
{
    return QFontMetrics(font, device).horizontalAdvance(QStringLiteral("   "));
}

int TableWidth(const SheetTable& t, const QFont& font, const QPaintDevice* device)
{
    const std::vector<int> widths = ColumnWidths(t, font, device);
    int total = 0;
    for (const int w : widths)
        total += w;
    return total + Gap(font, device) * static_cast<int>(std::max<std::size_t>(widths.size(), 1) - 1);
}

// The largest size up to kLargestPoints at which the table fits `width`; text widths follow
// the size closely, so a few proportional steps find it.
double FittingPoints(const SheetTable& t, QFont font, const QPaintDevice* device, int width)
{
    double points = kLargestPoints;
    for (int attempt = 0; attempt < 5; ++attempt) {
        font.setPointSizeF(points);
        const int needed = TableWidth(t, font, device);
        if (needed <= width || points <= kSmallestPoints)
            break;
        points = std::max(kSmallestPoints, points * width / needed * 0.98);
    }
    return points;
}

// Something drawn on a page: its height and how to draw it with its top at `y`.
struct Block {
    int height = 0;
    bool tableRow = false; // a continuation page begins with the table's header again
    std::function<void(QPainter&, int y)> draw;
};

struct PlacedBlock {
    const Block* block;
    int page; // within its sheet
    int y;
};

// One sheet laid out for pages of `width` by `bodyHeight` (the footer's line kept free).
class SheetPages {
public:
    SheetPages(const worktime::MonthSheet& sheet, const QFont& font, const QPaintDevice* device, int width,
               int bodyHeight)
        : sheet_(sheet), table_(TableOf(sheet)), font_(font), device_(device), width_(width)
    {
        const QFontMetrics metrics(font_, device_);
        line_ = metrics.height() * 11 / 10;
        ascent_ = metrics.ascent() + (line_ - metrics.height()) / 2;
        gap_ = Gap(font_, device_);
        const std::vector<int> widths = ColumnWidths(table_, font_, device_);
        int x = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const int left = x;
            x += widths[c];
            columns_.push_back({left, x});
            x += gap_;
        }
        tableRight_ = columns_.empty() ? 0 : columns_.back().second;
        build();
        place(bodyHeight);
    }

    int pages() const { return pages_; }
    const std::vector<PlacedBlock>& placed() const { return placed_; }
    // The table's header at the top of a continuation page.
    int headerHeight() const { return header_.height; }
    const Block& header() const { return header_; }
    const QFont& font() const { return font_; }

private:
    void text(QPainter& p, int x, int y, const QString& s) const { p.drawText(QPoint(x, y + ascent_), s); }

    void row(QPainter& p, int y, const QStringList& cells) const
    {
        const QFontMetrics metrics(p.font(), p.device());
        for (qsizetype c = 0; c < cells.size() && c < static_cast<qsizetype>(columns_.size()); ++c) {
            const auto [left, right] = columns_[static_cast<std::size_t>(c)];
            const bool alignLeft = table_.left[static_cast<std::size_t>(c)];
            text(p, alignLeft ? left : right - metrics.horizontalAdvance(cells[c]), y, cells[c]);
        }
    }

    void build()
    {
        const int lh = line_;
        QFont large = font_;
        large.setPointSizeF(font_.pointSizeF() * 1.5);
        large.setBold(true);
        const int largeLine = QFontMetrics(large, device_).height() * 11 / 10;
        const int largeAscent = QFontMetrics(large, device_).ascent();
        blocks_.push_back({lh, false, [this](QPainter& p, int y) { text(p, 0, y, sheet_.officeName); }});
        blocks_.push_back({largeLine, false, [this, large, largeAscent](QPainter& p, int y) {
                               p.save();
                               p.setFont(large);
                               const QString title = QStringLiteral("Stundenzettel");
                               p.drawText(QPoint(0, y + largeAscent), title);
                               const QString month = MonthTitle(sheet_.year, sheet_.month);
                               p.drawText(QPoint(width_ - QFontMetrics(large, p.device()).horizontalAdvance(month),
                                                 y + largeAscent),
                                          month);
                               p.restore();
                           }});
        blocks_.push_back({lh * 2, false, [this](QPainter& p, int y) { text(p, 0, y, PersonTitle(sheet_)); }});
        const int headerLines = static_cast<int>(table_.header.size());
        header_ = {lh * headerLines + lh / 4, false, [this, lh, headerLines](QPainter& p, int y) {
                       for (int l = 0; l < headerLines; ++l)
                           row(p, y + l * lh, table_.header[static_cast<std::size_t>(l)]);
                       p.drawLine(0, y + headerLines * lh + lh / 8, tableRight_, y + headerLines * lh + lh / 8);
                   }};
        blocks_.push_back(header_);
        for (std::size_t d = 0; d < table_.days.size(); ++d)
            blocks_.push_back({lh, true, [this, d, lh](QPainter& p, int y) {
                                   if (table_.weekend[d])
                                       p.fillRect(QRect(0, y, tableRight_, lh), QColor(235, 235, 235));
                                   row(p, y, table_.days[d]);
                               }});
        blocks_.push_back({lh + lh / 3, true, [this, lh](QPainter& p, int y) {
                               p.drawLine(0, y + lh / 6, tableRight_, y + lh / 6);
                               p.save();
                               p.setFont(Bold(font_));
                               row(p, y + lh / 3, table_.totals);
                               p.restore();
                           }});
        // The balance: carried in, and after this month.
        const QString before = SignedHoursMinutes(sheet_.balanceBeforeSeconds);
        const QString after = SignedHoursMinutes(sheet_.balanceAfterSeconds);
        blocks_.push_back({lh * 3, false, [this, before, after, lh](QPainter& p, int y) {
                               const QFontMetrics metrics(p.font(), p.device());
                               const int labelWidth =
                                   metrics.horizontalAdvance(QStringLiteral("Saldo Vormonat")) + gap_ * 2;
                               const int valueWidth = std::max(metrics.horizontalAdvance(before),
                                                               metrics.horizontalAdvance(after));
                               text(p, 0, y + lh, QStringLiteral("Saldo Vormonat"));
                               text(p, labelWidth + valueWidth - metrics.horizontalAdvance(before), y + lh, before);
                               QFont bold = font_;
                               bold.setBold(true);
                               p.save();
                               p.setFont(bold);
                               text(p, 0, y + 2 * lh, QStringLiteral("Saldo"));
                               text(p, labelWidth + valueWidth - QFontMetrics(bold, p.device()).horizontalAdvance(after),
                                    y + 2 * lh, after);
                               p.restore();
                           }});
        if (table_.rounded)
            blocks_.push_back({lh, false, [this](QPainter& p, int y) {
                                   text(p, 0, y,
                                        QStringLiteral("Zeiten auf Minuten gerundet; die Summen aus den genauen Zeiten."));
                               }});
        // A note as long as it is: wrapped at the page's width, never cut.
        const QFontMetrics metrics(font_, device_);
        for (qsizetype n = 0; n < table_.notes.size(); ++n) {
            const QRect bounds = metrics.boundingRect(QRect(0, 0, width_, 1 << 20), Qt::TextWordWrap, table_.notes[n]);
            const int height = std::max(lh, bounds.height() + (lh - metrics.height()));
            blocks_.push_back({height, false, [this, n](QPainter& p, int y) {
                                   p.drawText(QRect(0, y, width_, 1 << 20), Qt::TextWordWrap, table_.notes[n]);
                               }});
        }
        // The signatures: a line for the date and one for the signature, for each side.
        blocks_.push_back({lh * 5, false, [this, lh](QPainter& p, int y) {
                               const int half = width_ / 2;
                               const int dateWidth = std::min(half / 3, QFontMetrics(p.font(), p.device())
                                                                                .horizontalAdvance(QStringLiteral("00.00.0000")) * 2);
                               const int lineY = y + lh * 3;
                               for (const auto& [x, who] : {std::pair{0, QStringLiteral("Mitarbeiter")},
                                                            std::pair{half, QStringLiteral("Vorgesetzter")}}) {
                                   const int signLeft = x + dateWidth + gap_ * 2;
                                   const int signRight = x + half - gap_ * 4;
                                   p.drawLine(x, lineY, x + dateWidth, lineY);
                                   p.drawLine(signLeft, lineY, signRight, lineY);
                                   text(p, x, lineY + lh / 6, QStringLiteral("Datum"));
                                   text(p, signLeft, lineY + lh / 6, who);
                               }
                           }});
    }

    // Blocks go down the page; one that the page's end would cut begins the next page, a
    // table row there below the header drawn again.
    void place(int bodyHeight)
    {
        int page = 0;
        int y = 0;
        for (const Block& b : blocks_) {
            if (y > 0 && y + b.height > bodyHeight) {
                ++page;
                y = b.tableRow ? header_.height : 0;
            }
            placed_.push_back({&b, page, y});
            y += b.height;
        }
        pages_ = page + 1;
    }

    const worktime::MonthSheet& sheet_;
    SheetTable table_;
    QFont font_;
    const QPaintDevice* device_;
    int width_;
    int line_ = 0;
    int ascent_ = 0;
    int gap_ = 0;
    std::vector<std::pair<int, int>> columns_; // left and right edge of each
    int tableRight_ = 0;
    Block header_;
    std::vector<Block> blocks_;
    std::vector<PlacedBlock> placed_;
    int pages_ = 1;
};

QPageLayout PageLayout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(15, 12, 15, 10), QPageLayout::Millimeter);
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
        tables.push_back(TableOf(sheet));
    // Portrait while every sheet's table is readable on it; else the whole file landscape.
    const int portraitWidth = PageLayout(QPageLayout::Portrait).paintRectPixels(kResolution).width();
    bool portrait = true;
    for (const SheetTable& t : tables)
        portrait = portrait && FittingPoints(t, base, &writer, portraitWidth) >= kPortraitLeast;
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
        font.setPointSizeF(FittingPoints(tables[s], base, &writer, paint.width()));
        const int footer = QFontMetrics(font, &writer).height() * 2;
        const SheetPages pages(sheets[s], font, &writer, paint.width(), paint.height() - footer);
        painter.setFont(font);
        for (int page = 0; page < pages.pages(); ++page) {
            if (!firstPage && !writer.newPage())
                return false;
            firstPage = false;
            bool top = true;
            for (const PlacedBlock& placed : pages.placed()) {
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
                                    .arg(PersonTitle(sheets[s]), MonthTitle(sheets[s].year, sheets[s].month));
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
        buffer.open(QIODevice::WriteOnly);
        if (!Draw(sheets, &buffer) || bytes.isEmpty())
            reason = QStringLiteral("Der Stundenzettel konnte nicht gezeichnet werden.");
        else if (terminal::AtomicFile::Write(path, bytes, &reason))
            return true;
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

} // namespace timesheet
