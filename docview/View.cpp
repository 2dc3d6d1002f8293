#include "docview/View.h"

#include "docview/CommandIds.h"
#include "docview/MessageBox.h"

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QPageRanges>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace docview {

View::View(Document* document, QWidget* parent) : QWidget(parent), document_(document)
{
    if (document)
        connect(document, &Document::viewsNeedUpdate, this, qOverload<>(&QWidget::update));
    addCommand(ID_FILE_PRINT, [this] { filePrint(); });
    addCommand(ID_FILE_PRINT_DIRECT, [this] { filePrintDirect(); });
    addCommand(ID_FILE_PRINT_PREVIEW, [this] { filePrintPreview(); });
}

View::~View() = default;

base::TextMeasure View::FontMeasure(const QPainter& painter)
{
    // One metrics object for all texts: looking the font up again for each text would cost
    // more than measuring it.
    return [metrics = painter.fontMetrics()](const QString& text) {
        return QSize(metrics.horizontalAdvance(text), metrics.height());
    };
}

void View::addCommand(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }

bool View::handlesCommand(int id) const { return commands_.count(id) != 0; }

bool View::runCommand(int id)
{
    const auto it = commands_.find(id);
    if (it == commands_.end())
        return false;
    // The handler may close this view; keep a copy of it alive while it runs.
    const std::function<void()> handler = it->second;
    handler();
    return true;
}

bool View::printPages(QPagedPaintDevice& device) { return PrintViews(device, {this}); }

namespace {

// The foot of a printed page: the view's text at the left, "Seite n von N" in the middle,
// the print date at the right, under a thin rule; in the painter's font, at the page's bottom.
void drawPageFoot(QPainter& painter, const QSize& page, const QString& text, int number, int pages, const QDate& date)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = page.height() - metrics.descent();
    const QString middle = QStringLiteral("Seite %1 von %2").arg(number).arg(pages);
    const QString right = QStringLiteral("Gedruckt am ") + date.toString(QStringLiteral("dd.MM.yyyy"));
    const int middleWidth = metrics.horizontalAdvance(middle);
    // The left text gives way to the page number rather than run into it.
    const int leftRoom = (page.width() - middleWidth) / 2 - metrics.horizontalAdvance(QStringLiteral("  "));
    painter.save();
    QPen rule = painter.pen();
    rule.setWidth(std::max(1, metrics.height() / 20));
    painter.setPen(rule);
    const int ruleY = page.height() - metrics.height() - metrics.height() / 3;
    painter.drawLine(0, ruleY, page.width(), ruleY);
    painter.drawText(QPoint(0, baseline), metrics.elidedText(text, Qt::ElideMiddle, std::max(0, leftRoom)));
    painter.drawText(QPoint((page.width() - middleWidth) / 2, baseline), middle);
    painter.drawText(QPoint(page.width() - metrics.horizontalAdvance(right), baseline), right);
    painter.restore();
}

} // namespace

QString View::pageFooter() const { return QString(); }

bool View::PrintViews(QPagedPaintDevice& device, const std::vector<View*>& views)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Without ligatures: on paper they gain nothing, and in a PDF a ligature glyph ("ff" in
    // "Aufforderung") would keep the text from being found or copied as typed.
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    const QSize page(device.width(), device.height());
    const QDate today = QDate::currentDate();
    // Every view's pages first: each page's foot counts the pages of all.
    struct ViewPages {
        View* view;
        QString foot;
        std::vector<PageBand> pages;
    };
    std::vector<ViewPages> printed;
    int total = 0;
    for (View* view : views) {
        view->printing_ = true;
        const QString foot = view->pageFooter();
        // The foot's two lines of room are kept free of the content.
        const int footHeight = foot.isEmpty() ? 0 : 2 * painter.fontMetrics().height();
        printed.push_back({view, foot, view->paginate(painter, page.height() - footHeight)});
        total += static_cast<int>(printed.back().pages.size());
    }
    // The pages chosen in the print dialog, counted from 1; none chosen means all.
    const QPageRanges chosen = device.pageRanges();
    bool drawn = true;
    bool first = true;
    int number = 0;
    for (const ViewPages& view : printed) {
        for (std::size_t i = 0; i < view.pages.size() && drawn; ++i) {
            ++number;
            if (!chosen.isEmpty() && !chosen.contains(number))
                continue;
            if (!first)
                drawn = device.newPage();
            first = false;
            const PageBand& band = view.pages[i];
            painter.save();
            painter.translate(0, -band.top);
            painter.setClipRect(QRect(0, band.top, page.width(), band.bottom - band.top));
            view.view->draw(painter);
            painter.restore();
            if (!view.foot.isEmpty())
                drawPageFoot(painter, page, view.foot, number, total, today);
        }
    }
    for (View* view : views)
        view->printing_ = false;
    return painter.end() && drawn;
}

std::vector<View::PageBand> View::paginate(QPainter&, int pageHeight) { return {{0, pageHeight}}; }

QPrinter& View::SharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void View::filePrint()
{
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const bool printed = accepted && printPages(printer);
    // The range chosen is for this print only; the next print and the preview show all pages.
    printer.setPageRanges(QPageRanges());
    if (accepted && !printed)
        ShowMessage(this, QStringLiteral("Das Dokument konnte nicht gedruckt werden."), MessageIcon::Exclamation);
}

void View::filePrintDirect()
{
    if (!printPages(SharedPrinter()))
        ShowMessage(this, QStringLiteral("Das Dokument konnte nicht gedruckt werden."), MessageIcon::Exclamation);
}

void View::filePrintPreview()
{
    QPrintPreviewDialog dialog(&SharedPrinter(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { printPages(*printer); });
    dialog.exec();
}

void View::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    draw(painter);
}

} // namespace docview
