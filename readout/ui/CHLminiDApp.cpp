/*
 * Wires the readout program into the transfer application framework. The constructor gives it its
 * name, the readout link profile, the readout jobs and its switch table. createDocTemplate and
 * createMainFrame build views and a main frame that share the one worker and pass confirmed port
 * choices back through storePortChoice. onStarted and createPrintViews react to the summary and
 * last-month switches. ProgramIcon paints the icon with QPainter instead of loading a file.
 */
#include "readout/ui/CHLminiDApp.h"

#include "docview/DocTemplate.h"
#include "docview/MainFrame.h"
#include "docview/PaintedIcon.h"
#include "link/LinkProfile.h"
#include "readout/core/CHLminiDDoc.h"
#include "readout/core/ReadoutSwitches.h"
#include "readout/core/ReadoutTransactions.h"
#include "archivewindow/ArchiveDocument.h"
#include "readout/ui/CChildFrame.h"
#include "readout/ui/CHLminiDView.h"
#include "readout/ui/CMainFrame.h"
#include "readout/ui/SummaryView.h"

#include <QPainter>

namespace hlminid {

namespace {
const QString kName = QStringLiteral("HLminiD");
} // namespace

CHLminiDApp::CHLminiDApp(QObject* parent)
    : transferui::TransferApplication(kName, hl::LinkProfile::Readout(), ReadoutJobs(), parent)
{
    setCommandLineSwitches(ReadoutSwitches::Table());
}

void CHLminiDApp::onStarted()
{
    // The base start-up runs first. mainFrame() is checked before each use, since a switch can
    // find no main frame.
    TransferApplication::onStarted();
    if (commandLine().hasSwitch(ReadoutSwitches::Summary()) && mainFrame())
        mainFrame()->runCommand(CMainFrame::ID_AUSWERTUNG);
    // With the last-month switch, an active archive document gets last month's range, computed by
    // QuickDays from today's date, summed per week. The rest of its selection is kept, and without
    // an active archive nothing changes.
    if (commandLine().hasSwitch(ReadoutSwitches::LastMonth()) && mainFrame())
        if (auto* archive = qobject_cast<archivewindow::ArchiveDocument*>(mainFrame()->activeDocument())) {
            archivewindow::ArchiveDocument::Selection selection = archive->selection();
            std::tie(selection.from, selection.to) =
                archivewindow::ArchiveDocument::QuickDays(archivewindow::QuickPeriod::LastMonth, QDate::currentDate());
            selection.period = records::SummaryPeriod::Week;
            archive->setSelection(selection);
        }
}

std::vector<std::unique_ptr<docview::View>> CHLminiDApp::createPrintViews(docview::Document* document)
{
    std::vector<std::unique_ptr<docview::View>> views = TransferApplication::createPrintViews(document);
    // The summary view is appended after the base views, so it prints after the listing. The cast
    // requires the printed document to be a CHLminiDDoc.
    if (commandLine().hasSwitch(ReadoutSwitches::Summary()))
        views.push_back(std::make_unique<SummaryView>(static_cast<CHLminiDDoc*>(document)));
    return views;
}

CHLminiDApp::~CHLminiDApp() = default;

std::unique_ptr<docview::DocTemplate> CHLminiDApp::createDocTemplate()
{
    // Untitled readout documents are named "HLmini1", "HLmini2", ... as the setup program's.
    return std::make_unique<docview::DocTemplate>(
        QStringLiteral("HLmini"), QStringLiteral("Dateityp HLmini (*.hld)"), QStringLiteral("hld"),
        [] { return new CHLminiDDoc; },
        [this](docview::Document* document) {
            // Each view gets the shared worker and a callback into storePortChoice, so a port
            // confirmed in any window reaches the same store as the main frame's.
            return new CHLminiDView(static_cast<CHLminiDDoc*>(document), worker(),
                                    [this](int comPort, const hl::PortTable& ports) { storePortChoice(comPort, ports); });
        },
        [] { return new CChildFrame; });
}

docview::MainFrame* CHLminiDApp::createMainFrame(docview::DocTemplate& docTemplate)
{
    return new CMainFrame(docTemplate, worker(),
                          [this](int comPort, const hl::PortTable& ports) { storePortChoice(comPort, ports); });
}

QIcon CHLminiDApp::ProgramIcon()
{
    // A sheet of listing lines with the terminal's clock dial over its corner: what the
    // program makes of the terminal's data. Green, where the setup program's is blue.
    return docview::PaintedIcon([](QPainter& p) {
        // Coordinates lie on a 64-unit square: a green rounded tile, a white sheet, five lines, a
        // yellow dial and two hands.
        const QColor ink(20, 60, 40);
        p.setPen(QPen(ink, 2));
        p.setBrush(QColor(45, 130, 85));
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 9, 9);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(11, 10, 34, 44), 3, 3);
        p.setPen(QPen(QColor(90, 110, 100), 3, Qt::SolidLine, Qt::RoundCap));
        // The lines alternate in length: even i ends at x 40, odd i at 34, spaced 7 apart from y
        // 18.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(16, 18 + i * 7), QPointF(i % 2 ? 34 : 40, 18 + i * 7));
        p.setPen(QPen(ink, 2));
        p.setBrush(QColor(250, 200, 60));
        // The dial spans 34..56 on both axes, so its centre is (45, 43), where both hands start.
        p.drawEllipse(QRectF(34, 32, 22, 22));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(45, 43), QPointF(45, 36));
        p.drawLine(QPointF(45, 43), QPointF(50, 45));
    });
}

} // namespace hlminid
