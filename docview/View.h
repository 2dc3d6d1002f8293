#pragma once
// A view of a document: a window whose subclass draws its content with one routine on every
// device, the window, the print preview, paper and PDF. It takes the commands that belong to
// the document window (the subclass adds its own) and prints its content, on as many pages
// as the subclass lays it out on. It does not scroll: ScrollView adds that.
#include "base/TextCell.h"
#include "docview/Document.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace docview {

class View : public QWidget {
    Q_OBJECT
public:
    explicit View(Document* document, QWidget* parent = nullptr);
    ~View() override;

    Document* document() const { return document_; }

    // Draws the content with the painter's current font in the device's own units (screen
    // pixels or printer dots), origin at the content's top left. Used for every device. When
    // the painter clips, only what meets its clip needs drawing: on the screen the clip is
    // the exposed area, on paper the band of one page.
    virtual void draw(QPainter& painter) = 0;

    // One page on paper: the band of the content from `top` to `bottom` (device units),
    // drawn at the top of the page.
    struct PageBand {
        int top = 0;
        int bottom = 0;
        bool operator==(const PageBand&) const = default;
    };

    // The size of a text as drawn by `painter` with its current font, trailing blanks
    // included: the measure a view lays out its columns with. It keeps the font's metrics,
    // so it serves only while the painter keeps its font.
    static base::TextMeasure FontMeasure(const QPainter& painter);

    // Commands of the document window. The view answers the print commands itself.
    void addCommand(int id, std::function<void()> handler);
    bool handlesCommand(int id) const;
    // Runs the handler of `id`; false when the view has none.
    bool runCommand(int id);

    // Draws the content onto a printer or PDF device (it must not be painting yet), page by
    // page as paginate() lays it out (above the foot, when the view has one), only the pages
    // of the device's page ranges when it has any, with text drawn letter by letter, without
    // ligatures, so a PDF's text can be searched and copied. Returns false when the device
    // cannot be painted on.
    bool printPages(QPagedPaintDevice& device);
    // The same for several views onto one device: each view's pages follow the previous
    // view's, every view starting on a page of its own; the device's page ranges count
    // the pages of all views together.
    static bool PrintViews(QPagedPaintDevice& device, const std::vector<View*>& views);

    // What a printed page names at its foot, left of "Seite n von N" and the print date: the
    // document and whose it is. Empty (the default): pages without a foot. Printing several
    // views together counts their pages together.
    virtual QString pageFooter() const;

    // The printer that the print, preview and printer-setup commands of the program share.
    static QPrinter& SharedPrinter();

    // "Drucken...": the print dialog, then the page on the chosen printer.
    void filePrint();
    // Prints on the shared printer without a dialog.
    void filePrintDirect();
    // "Seitenansicht": the page as the shared printer would print it.
    void filePrintPreview();

protected:
    // The content cut into pages `pageHeight` device units high, measured with `painter` as
    // draw() measures. By default one page: the content's top, as far as the page reaches.
    virtual std::vector<PageBand> paginate(QPainter& painter, int pageHeight);

    // True while draw() is painting a printer or PDF page.
    bool printing() const { return printing_; }

    // Draws the content at the window's top left, only what the window exposes.
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Document> document_;
    bool printing_ = false;
    std::map<int, std::function<void()>> commands_;
};

} // namespace docview
