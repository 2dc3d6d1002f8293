/*
 * Sets up the HLmini application. The base class receives the name, the setup link profile and the
 * setup jobs, and the overrides supply the document template and the main frame. The template's
 * factories create each document, its view and its child frame. The views and the main frame share
 * the base class's worker, and the program icon is painted in code.
 */
#include "setup/ui/CHLminiApp.h"

#include "docview/DocTemplate.h"
#include "docview/PaintedIcon.h"
#include "link/LinkProfile.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupTransactions.h"
#include "setup/ui/CChildFrame.h"
#include "setup/ui/CHLminiView.h"
#include "setup/ui/CMainFrame.h"

#include <QPainter>

namespace hlmini {

namespace {
// Serves both as the application name and as the document template's name.
const QString kName = QStringLiteral("HLmini");
} // namespace

CHLminiApp::CHLminiApp(QObject* parent)
    : transferui::TransferApplication(kName, hl::LinkProfile::Setup(), SetupJobs(), parent)
{
}

CHLminiApp::~CHLminiApp() = default;

std::unique_ptr<docview::DocTemplate> CHLminiApp::createDocTemplate()
{
    return std::make_unique<docview::DocTemplate>(
        kName, QStringLiteral("Dateityp HLmini (*.hlm)"), QStringLiteral("hlm"),
        [] { return new CHLminiDoc; },
        [this](docview::Document* document) {
            // The cast holds because this template's document factory creates only CHLminiDoc; the
            // callback hands a COM port chosen in the view to storePortChoice.
            return new CHLminiView(static_cast<CHLminiDoc*>(document), worker(),
                                   [this](int comPort, const hl::PortTable& ports) { storePortChoice(comPort, ports); });
        },
        [] { return new CChildFrame; });
}

docview::MainFrame* CHLminiApp::createMainFrame(docview::DocTemplate& docTemplate)
{
    return new CMainFrame(docTemplate, worker());
}

QIcon CHLminiApp::ProgramIcon()
{
    // A terminal face: a dark case with a clock dial and a key row.
    return docview::PaintedIcon([](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 70), 2));
        p.setBrush(QColor(40, 90, 150));
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 9, 9);
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(20, 40, 70), 2));
        p.drawEllipse(QRectF(14, 9, 36, 36));
        p.setPen(QPen(QColor(20, 40, 70), 3.5, Qt::SolidLine, Qt::RoundCap));
        // The hands start at (32, 27), the dial's centre (14 + 36/2, 9 + 36/2); the four keys
        // below sit at x = 11, 22, 33 and 44, starting under the dial's bottom at y = 45.
        p.drawLine(QPointF(32, 27), QPointF(32, 15));
        p.drawLine(QPointF(32, 27), QPointF(41, 31));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 200, 60));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(11 + i * 11, 49, 8, 6), 1.5, 1.5);
    });
}

} // namespace hlmini
