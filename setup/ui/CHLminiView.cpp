/*
 * Carries out the setup window's commands. The constructor binds each command id to a handler. The
 * read, write and delete commands run modal progress dialogs on the shared worker, while the two
 * clock commands go straight to the worker through requestClockJob. A read image reaches the
 * document only when its dialog is accepted. The clock job reports back through onTransfer, which
 * reads the area last handed to the worker and shows the outcome in a message box; draw paints the
 * document's image as laid-out report cells.
 */
#include "setup/ui/CHLminiView.h"

#include "docview/MessageBox.h"
#include "link/TransferTexts.h"
#include "protocol/TerminalTime.h"
#include "setup/core/CHLminiDoc.h"
#include "setup/core/SetupReport.h"
#include "setup/core/SetupTexts.h"
#include "setup/ui/CComDlg.h"
#include "setup/ui/CDatenLoeschenDlg.h"
#include "setup/ui/CEditKonf.h"
#include "setup/ui/CSetupLesenDlg.h"
#include "setup/ui/CSetupSchreibenDlg.h"
#include "setup/ui/CUhrStellenDlg.h"

#include <QPainter>

#include <ctime>

namespace hlmini {

namespace {

// A fresh 4-byte area per clock job: a job still running for a closed view writes only
// into its own area.
hl::TransferAreaPtr clockArea(hl::TerminalTime value)
{
    // The area is a copy of the encoded bytes, so a read job overwrites only its own buffer; the
    // value passed in is just its starting content, 0 for a clock read.
    const auto bytes = hl::TerminalTimeBytes(value);
    return std::make_shared<hl::TransferArea>(bytes.begin(), bytes.end());
}

} // namespace

CHLminiView::CHLminiView(CHLminiDoc* document, hl::TransferWorker& worker, PortChoiceStore storePortChoice,
                         QWidget* parent)
    : docview::ScrollView(document, parent),
      worker_(worker), storePortChoice_(std::move(storePortChoice)), clockValue_(clockArea(0))
{
    // The report's scroll extent is 530 by 190 pixels; a smaller window scrolls.
    setScrollSize(QSize(530, 190));
    // These ids are the ones CMainFrame puts in its menus; each lambda captures this, so it calls
    // the handler of this view.
    addCommand(ID_SETUP_LESEN, [this] { OnSetupLesen(); });
    addCommand(ID_SETUP_EDITIEREN, [this] { OnSetupEditieren(); });
    addCommand(ID_SETUP_SCHREIBEN, [this] { OnSetupSchreiben(); });
    addCommand(ID_DATEN_LOESCHEN, [this] { OnDatenLoeschen(); });
    addCommand(ID_UHR_LESEN, [this] { OnUhrLesen(); });
    addCommand(ID_UHR_STELLEN, [this] { OnUhrStellen(); });
    addCommand(ID_COM_EINSTELLEN, [this] { OnComEinstellen(); });
}

CHLminiView::~CHLminiView() = default;

// The constructor only accepts a CHLminiDoc, so the downcast holds; a null document stays null,
// which draw checks.
CHLminiDoc* CHLminiView::doc() const { return static_cast<CHLminiDoc*>(document()); }

void CHLminiView::draw(QPainter& painter)
{
    const CHLminiDoc* document = doc();
    if (!document)
        return;
    // Cells carry their top edge, drawText wants the baseline: a cell at y 20 with an ascent of 12
    // is drawn at baseline 32.
    const TextMeasure measure = FontMeasure(painter);
    const int ascent = painter.fontMetrics().ascent();
    for (const ReportCell& cell : LayoutSetupReport(document->image(), measure))
        painter.drawText(QPoint(cell.x, cell.y + ascent), cell.text);
}

void CHLminiView::OnSetupLesen()
{
    CSetupLesenDlg dlg(worker_, this);
    // Only an accepted dialog replaces the document's image; a dialog closed any other way leaves
    // the document unchanged.
    if (dlg.exec() == QDialog::Accepted)
        doc()->takeReadImage(dlg.image());
}

void CHLminiView::OnSetupEditieren() { CEditKonf::EditDocument(*doc(), this); }

void CHLminiView::OnSetupSchreiben()
{
    // The dialog takes its own copy of the image, and writing never changes the document.
    CSetupSchreibenDlg dlg(worker_, doc()->image(), this);
    dlg.exec();
}

void CHLminiView::OnDatenLoeschen()
{
    CDatenLoeschenDlg dlg(worker_, this);
    dlg.exec();
}

void CHLminiView::requestClockJob(std::uint32_t job, hl::TransferAreaPtr area)
{
    // A null reply means the worker took no job; then neither the area nor the reply is replaced,
    // and a running job's report still reads the area it was given.
    if (hl::TransferReply* reply = worker_.request(job, area, this)) {
        // Kept only once the job is accepted, so onTransfer reads the area of the job that
        // reports.
        clockValue_ = std::move(area);
        clockReply_ = reply;
        connect(reply, &hl::TransferReply::report, this, &CHLminiView::onTransfer);
    }
}

void CHLminiView::OnUhrLesen() { requestClockJob(hl::JOB_READ_CLOCK, clockArea(0)); }

void CHLminiView::OnUhrStellen()
{
    CUhrStellenDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    requestClockJob(hl::JOB_SET_CLOCK, clockArea(hl::TimeToTerminalTime(dlg.localTime())));
}

void CHLminiView::OnComEinstellen()
{
    // The worker counts ports from 0, the dialog from 1 as COM numbers: port 0 shows as COM1, and
    // COM3 chosen is stored as 2.
    CComDlg dlg(worker_.comPort() + 1, worker_.ports(), this);
    // With no store given, a confirmed choice is dropped.
    if (dlg.exec() == QDialog::Accepted && storePortChoice_)
        storePortChoice_(dlg.comNumber() - 1, dlg.ports());
}

void CHLminiView::onTransfer(int code, int)
{
    switch (code) {
    case hl::TR_DONE:
        // On success the area holds the four bytes the read job received; they are turned back
        // into a time_t for the message.
        docview::ShowMessage(this, ClockReadText(hl::TerminalTimeToTime(hl::TerminalTimeFromBytes(clockValue_->data()))));
        break;
    case hl::TR_LINE_ERROR:
    case hl::TR_PORT_ERROR:
    case hl::TR_CHECK_ERROR:
        // The reply gives the reason while it lives; the QPointer turns null once it is deleted,
        // and then the generic text for the code is shown.
        docview::ShowMessage(this, clockReply_ ? clockReply_->failureText(code) : hl::TransferFailureText(code));
        break;
    case hl::TR_CLOCK_SET:
        docview::ShowMessage(this, ClockSetText());
        break;
    // Any other code shows nothing.
    default:
        break;
    }
}

// A left click anywhere in the view opens the editor, like the edit command.
void CHLminiView::onLeftButtonDown(const QPoint&) { OnSetupEditieren(); }

} // namespace hlmini
