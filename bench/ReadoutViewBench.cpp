// The readout view with a full event log (2615 entries): the first drawing, which measures
// every line; each further screen, which draws only the exposed lines of the kept listing
// (scrolling); and printing all pages into a PDF. Then the Auswertung of files whose events
// spread over ninety years (tens of thousands of days), printed per day: the time per row
// stays the same from a quarter of the rows to all of them. Run with QT_QPA_PLATFORM=offscreen.
#include "protocol/TerminalTime.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/EventListing.h"
#include "readout/ui/CHLminiDView.h"
#include "readout/ui/SummaryView.h"
#include "sim/Recording.h"
#include "CraftedImage.h"
#include "MedianTime.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::time_t now = std::time(nullptr);
    hlminid::CHLminiDDoc doc;
    doc.onNewDocument();
    hlsim::Memory memory = hlsim::DefaultMemory();
    hlsim::RecordingOptions options;
    options.days = 400;
    options.now = now;
    hlsim::RecordDays(memory, options);
    std::copy(memory.begin(), memory.end(), doc.image().data());
    const auto clock = hl::TerminalTimeBytes(hl::TimeToTerminalTime(now));
    std::copy(clock.begin(), clock.end(), doc.image().data() + records::DataImage::kReadClock);
    doc.image()[records::DataImage::kClockRead] = 1;
    doc.image().DecodeEvents();

    hl::TransferWorker worker(hl::LinkProfile::Readout(), {});
    hlminid::CHLminiDView view(&doc, worker, nullptr);
    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    int y = 0;
    // One screen at a scroll position, as the view's paint event draws it.
    auto drawScreen = [&] {
        QPainter painter(&screen);
        painter.setClipRect(screen.rect());
        painter.translate(0, -y);
        view.draw(painter);
    };
    const double first = medianMs(21, [&] {
        doc.image()[records::DataImage::kEventTable + 7] ^= 1; // a changed image is measured anew
        drawScreen();
    });
    const QFontMetrics metrics(QFont(), &screen);
    const double layout = medianMs(21, [&] {
        hlminid::LayoutListing(doc.image(), [&](const QString& t) { return QSize(metrics.horizontalAdvance(t), metrics.height()); }, now);
    });
    const double scroll = medianMs(201, [&] {
        y = (y + 97) % std::max(1, view.scrollSize().height() - 600);
        drawScreen();
    });
    QByteArray pdf;
    const double print = medianMs(5, [&] {
        pdf.clear();
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        view.printPages(writer);
    });
    std::printf("full log, %d events\n", doc.image().eventCount());
    std::printf("%-44s %8.3f ms (median of 21)\n", "first drawing (measures every line)", first);
    std::printf("%-44s %8.3f ms (median of 21)\n", "of which the core's layout", layout);
    std::printf("%-44s %8.3f ms (median of 201, goal < 16 ms)\n", "one screen while scrolling", scroll);
    std::printf("%-44s %8.1f ms (median of 5), %lld bytes\n", "all pages into a PDF", print,
                static_cast<long long>(pdf.size()));

    for (const int events : {50, 200}) {
        hlminid::CHLminiDDoc crafted;
        crafted.image() = readouttest::SpreadEventsImage(events, 7);
        hlminid::SummaryView summary(&crafted);
        const auto rows = static_cast<double>(summary.summary().rows().size());
        QByteArray out;
        const double ms = medianMs(3, [&] {
            out.clear();
            QBuffer buffer(&out);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            summary.printPages(writer);
        });
        std::printf("%-44s %8.1f ms (median of 3), %.0f rows, %.3f ms a row\n",
                    events == 50 ? "Auswertung of a crafted file, 50 events" : "Auswertung of a crafted file, 200 events",
                    ms, rows, ms / rows);
    }
    return 0;
}
