// A view that sets its scroll size from each drawing, as a listing measured with the
// painter's font does: no endless repainting, and paper never sets the screen's size.
#include "docview/Document.h"
#include "docview/ScrollView.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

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

} // namespace
