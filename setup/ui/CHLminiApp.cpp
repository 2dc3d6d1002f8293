#include "setup/ui/CHLminiApp.h"

#include "docview/DocTemplate.h"
#include "link/LinkProfile.h"
#include "link/PortChoice.h"
#include "link/DeviceAddress.h"
#include "link/TransferTexts.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupTransactions.h"
#include "setup/ui/CChildFrame.h"
#include "setup/ui/CHLminiView.h"
#include "setup/ui/CMainFrame.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace hlmini {

namespace {
const QString kName = QStringLiteral("HLmini");
} // namespace

CHLminiApp::CHLminiApp(QObject* parent) : docview::Application(hl::PortChoice::Organisation(), kName, parent) {}

CHLminiApp::~CHLminiApp()
{
    if (worker_)
        worker_->stop();
}

hl::TransferWorker& CHLminiApp::worker()
{
    if (!worker_)
        worker_ = std::make_unique<hl::TransferWorker>(hl::LinkProfile::Setup(), SetupJobs());
    return *worker_;
}

void CHLminiApp::storePortChoice(int comPort, const hl::PortTable& ports)
{
    worker().setComPort(comPort);
    worker().setPorts(ports);
    if (!portChoice_)
        portChoice_.emplace(hl::PortChoice::SetupGroup());
    portChoice_->store(comPort, ports);
}

std::unique_ptr<docview::DocTemplate> CHLminiApp::createDocTemplate()
{
    return std::make_unique<docview::DocTemplate>(
        kName, QStringLiteral("Dateityp HLmini (*.hlm)"), QStringLiteral("hlm"),
        [] { return new CHLminiDoc; },
        [this](docview::Document* document) {
            return new CHLminiView(static_cast<CHLminiDoc*>(document), worker(),
                                   [this](int comPort, const hl::PortTable& ports) { storePortChoice(comPort, ports); });
        },
        [] { return new CChildFrame; });
}

docview::MainFrame* CHLminiApp::createMainFrame(docview::DocTemplate& docTemplate)
{
    auto* frame = new CMainFrame(docTemplate, worker());
    connect(&worker(), &hl::TransferWorker::slowEcho, frame, [this, frame](qint64 echoMicros) {
        const auto address = hl::DeviceAddress::Parse(worker().ports().device(worker().comPort()));
        const bool network = address && address->network();
        const QString text = hl::SlowEchoText(std::chrono::microseconds(echoMicros), network);
        frame->showStatusNote(text, text + QLatin1Char('\n') + hl::SlowEchoHowTo(network));
    });
    return frame;
}

void CHLminiApp::onStarted()
{
    portChoice_.emplace(hl::PortChoice::SetupGroup());
    if (!commandLine().device.isEmpty())
        portChoice_->overrideDevice(commandLine().device.toStdString());
    worker().setPorts(portChoice_->ports());
    worker().setComPort(portChoice_->comPort());
}

QIcon CHLminiApp::ProgramIcon()
{
    // A terminal face: a dark case with a clock dial and a key row.
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 64.0, size / 64.0);
        p.setPen(QPen(QColor(20, 40, 70), 2));
        p.setBrush(QColor(40, 90, 150));
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 9, 9);
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(20, 40, 70), 2));
        p.drawEllipse(QRectF(14, 9, 36, 36));
        p.setPen(QPen(QColor(20, 40, 70), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 27), QPointF(32, 15));
        p.drawLine(QPointF(32, 27), QPointF(41, 31));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 200, 60));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(11 + i * 11, 49, 8, 6), 1.5, 1.5);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace hlmini
