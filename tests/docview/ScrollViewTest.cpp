// A view that sets its scroll size from each drawing, as a listing measured with the
// painter's font does: no endless repainting, and paper never sets the screen's size.
#include "docview/Document.h"
#include "docview/ScrollView.h"

#include <QApplication>
#include <QPainter>
#include <QPageRanges>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EmptyDoc : public docview::Document {
public:
    bool onNewDocument() override { return true; }
    bool loadFile(const QString&, QString*) override { return true; }
    bool saveFile(const QString&, QString*) override { return true; }
};

class MeasuringView : public docview::ScrollView {
public:
    using ScrollView::ScrollView;
    void draw(QPainter& painter) override
    {
        ++draws;
        // 40 lines of 30 characters in the painter's own units.
        const QFontMetrics metrics = painter.fontMetrics();
        setScrollSize(QSize(metrics.horizontalAdvance(QString(30, QLatin1Char('M'))), 40 * metrics.height()));
        painter.drawText(QPoint(0, metrics.ascent()), QStringLiteral("Zeile"));
    }
    int draws = 0;
};

TEST(ScrollView, SizeSetAtEveryDrawingRepaintsOnlyWhenItChanges)
{
    EmptyDoc doc;
    MeasuringView view(&doc);
    view.resize(200, 150);
    view.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QSize screen = view.scrollSize();
    ASSERT_FALSE(screen.isEmpty());
    const int draws = view.draws;
    EXPECT_LE(draws, 3) << "the first drawing sets the size, the second finds it set";
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(view.draws, draws) << "nothing changed, nothing repainted";
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);

    // On paper the drawing has the printer's dots; the screen keeps its size.
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("p.pdf")));
    pdf.setResolution(1200);
    ASSERT_TRUE(view.printPages(pdf));
    EXPECT_EQ(view.scrollSize(), screen);
}

TEST(ScrollView, ALongContentOpensInAHandyWindowThatScrolls)
{
    EmptyDoc doc;
    MeasuringView view(&doc);
    const int frame = 2 * view.frameWidth();
    view.setScrollSize(QSize(300, 200));
    EXPECT_EQ(view.sizeHint(), QSize(300 + frame, 200 + frame)) << "a short content is shown whole";
    view.setScrollSize(QSize(500, 20000));
    const QSize hint = view.sizeHint();
    EXPECT_LT(hint.height(), 600);
    // Room for the vertical scroll bar beside the content's whole width.
    EXPECT_EQ(hint.width(), 500 + view.verticalScrollBar()->sizeHint().width() + frame);
}

// The keys a user reaches for to go to the ends of a long content: Home and End, with or
// without Ctrl, from anywhere in it.
TEST(ScrollView, HomeAndEndGoToTheTopAndTheBottom)
{
    EmptyDoc doc;
    MeasuringView view(&doc);
    view.resize(300, 200);
    view.show();
    view.setScrollSize(QSize(900, 20000));
    QScrollBar* vertical = view.verticalScrollBar();
    QScrollBar* horizontal = view.horizontalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool bottom;
    };
    const Case cases[] = {{Qt::Key_End, Qt::ControlModifier, true},
                          {Qt::Key_Home, Qt::ControlModifier, false},
                          {Qt::Key_End, Qt::NoModifier, true},
                          {Qt::Key_Home, Qt::NoModifier, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        vertical->setValue(vertical->maximum() / 2);
        horizontal->setValue(horizontal->maximum());
        QTest::keyClick(&view, c.key, c.modifiers);
        EXPECT_EQ(vertical->value(), c.bottom ? vertical->maximum() : 0);
        EXPECT_EQ(horizontal->value(), 0);
    }
}

} // namespace

namespace {

// A view of `pages` pages, each saying "<name><number>".
class PagedView : public docview::ScrollView {
public:
    PagedView(docview::Document* doc, QString name, int pages) : ScrollView(doc), name_(std::move(name)), pages_(pages) {}
    void draw(QPainter& painter) override
    {
        // Only the page the clip shows: a PDF keeps clipped-off text.
        const QRect clip = painter.clipBoundingRect().toAlignedRect();
        for (int p = 0; p < pages_; ++p)
            if (clip.top() <= p * pageHeight_ && p * pageHeight_ < clip.top() + clip.height())
                painter.drawText(QPoint(0, p * pageHeight_ + painter.fontMetrics().ascent()), name_ + QString::number(p + 1));
    }

protected:
    std::vector<PageBand> paginate(QPainter&, int pageHeight) override
    {
        pageHeight_ = pageHeight;
        std::vector<PageBand> bands;
        for (int p = 0; p < pages_; ++p)
            bands.push_back({p * pageHeight, (p + 1) * pageHeight});
        return bands;
    }

private:
    QString name_;
    int pages_;
    int pageHeight_ = 0;
};

QStringList pdfPageTexts(const QString& path)
{
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(extract.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
    QStringList pages = QString::fromUtf8(extract.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

} // namespace

// Several views onto one device: each view's pages after the previous view's, the chosen
// page numbers counting over all of them.
TEST(ScrollView, PrintViewsPutsEachViewsPagesAfterThePrevious)
{
    EmptyDoc doc;
    PagedView listing(&doc, QStringLiteral("Liste"), 2);
    PagedView summary(&doc, QStringLiteral("Auswertung"), 2);
    QTemporaryDir dir;
    struct Case {
        QPageRanges chosen;
        QStringList pages;
    };
    QPageRanges middle;
    middle.addRange(2, 3);
    for (const Case& c : {Case{{}, {"Liste1", "Liste2", "Auswertung1", "Auswertung2"}},
                          Case{middle, {"Liste2", "Auswertung1"}}}) {
        const QString path = dir.filePath(QStringLiteral("views.pdf"));
        {
            QPdfWriter writer(path);
            writer.setPageRanges(c.chosen);
            ASSERT_TRUE(docview::View::PrintViews(writer, {&listing, &summary}));
        }
        EXPECT_EQ(pdfPageTexts(path), c.pages);
    }
}
