#include "transferui/ProgressDialog.h"

#include "link/TransferTexts.h"

#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace transferui {

ProgressDialog::ProgressDialog(hl::TransferWorker& worker, std::uint32_t job, hl::TransferAreaPtr area,
                               QWidget* parent, Qt::WindowFlags flags)
    : docview::Dialog(parent, flags),
      worker_(worker), job_(job), area_(std::move(area))
{
    // Created in tab order: start, Abbrechen, bar.
    start_ = new QPushButton(this);
    start_->setObjectName(QStringLiteral("start"));
    start_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    connect(start_, &QPushButton::clicked, this, &ProgressDialog::start);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::reject);
}

namespace {
QString busyText()
{
    return QStringLiteral("Die Schnittstelle ist noch mit einem anderen Auftrag beschäftigt. "
                          "Versuchen Sie es bitte gleich noch einmal.");
}
} // namespace

bool ProgressDialog::request(std::uint32_t job)
{
    // The worker takes one job at a time. A job refused here would otherwise be lost
    // without a word and leave the dialog waiting for a report that never comes.
    hl::TransferReply* reply = worker_.request(job, area_, this);
    if (!reply)
        return false;
    if (reply_)
        disconnect(reply_, nullptr, this, nullptr);
    connect(reply, &hl::TransferReply::report, this, &ProgressDialog::onTransfer);
    reply_ = reply;
    job_ = job;
    return true;
}

void ProgressDialog::start()
{
    if (running_)
        return;
    if (!request(job_)) {
        showBox(busyText());
        return;
    }
    running_ = true;
    start_->setEnabled(false);
    cancel_->setEnabled(false);
}

void ProgressDialog::continueWith(std::uint32_t job)
{
    // The ended job leaves the worker a moment after its final report, once its port is
    // closed; a busy PC can make that moment long. The worker says when (the reply's
    // released()), and the dialog asks for the next job then, not after some time.
    if (reply_ && !reply_->isReleased()) {
        connect(
            reply_, &hl::TransferReply::released, this, [this, job] { requestNext(job); }, Qt::SingleShotConnection);
        return;
    }
    requestNext(job);
}

void ProgressDialog::requestNext(std::uint32_t job)
{
    if (!isVisible())
        return; // closed meanwhile
    if (cancelRequested_) {
        closeRejected();
        return;
    }
    if (request(job))
        return;
    // The worker let the ended job go and took another requester's since.
    showBox(busyText());
    closeRejected();
}

void ProgressDialog::reject()
{
    // Before Start nothing of ours is pending: close at once, whatever the worker does
    // for someone else.
    if (running_ && worker_.command() != 0) {
        worker_.cancel();
        cancelRequested_ = true; // and no job of this dialog follows
        return;
    }
    closeRejected();
}

void ProgressDialog::closeRejected() { QDialog::done(QDialog::Rejected); }

void ProgressDialog::transferDone(const hl::TransferArea&) {}

QMessageBox::StandardButton ProgressDialog::showBox(const QString& text, docview::MessageIcon icon,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    ++openBoxes_;
    const QMessageBox::StandardButton answer = docview::ShowMessage(this, text, icon, buttons, defaultButton);
    --openBoxes_;
    // What arrived meanwhile, in order; a report may open the next box, which then holds
    // the rest in its turn.
    while (openBoxes_ == 0 && !heldReports_.empty()) {
        const auto [code, value] = heldReports_.front();
        heldReports_.pop_front();
        onReport(code, value);
    }
    return answer;
}

void ProgressDialog::onTransfer(int code, int value)
{
    if (openBoxes_ > 0 && code != hl::TR_PROGRESS) {
        heldReports_.emplace_back(code, value);
        return;
    }
    onReport(code, value);
}

void ProgressDialog::onReport(int code, int value)
{
    switch (code) {
    case hl::TR_DONE:
        transferDone(*area_);
        QDialog::done(QDialog::Accepted);
        break;
    case hl::TR_CLOSE:
        closeRejected();
        break;
    case hl::TR_PROGRESS:
        progress_->setValue(std::clamp(value, 0, 100));
        break;
    case hl::TR_LINE_ERROR:
    case hl::TR_PORT_ERROR:
    case hl::TR_CHECK_ERROR: {
        QString text = reply_ ? reply_->failureText(code) : hl::TransferFailureText(code);
        // Which port and device, and what to do next: a line that stays silent or a port that
        // does not open is most often a terminal switched off, a cable, or another port.
        if (code != hl::TR_CHECK_ERROR)
            text += QStringLiteral("\n\n") +
                    hl::PortAdviceText(hl::PortTable::clamp(worker_.comPort()) + 1, worker_.ports().device(worker_.comPort()));
        showBox(text);
        closeRejected();
        break;
    }
    default:
        break; // codes this dialog's job never reports
    }
}

} // namespace transferui
