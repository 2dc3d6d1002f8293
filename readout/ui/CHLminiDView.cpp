/*
 * Implements the readout view. It builds a MeasuredListing of the document's image, keeps it while
 * the key of image hash, font, resolution and date is unchanged, and uses it both to draw the
 * lines meeting the clip and to cut printed pages. Each command handler runs a modal dialog on the
 * shared worker. Reading hands the image to the document. Deleting consults savedReadoutHolds
 * across the main window's documents. The port dialog hands its result to storePortChoice_, and
 * the export appends to a chosen file.
 */
#include "readout/ui/CHLminiDView.h"

#include "docview/FileDialog.h"
#include "docview/MainFrame.h"
#include "docview/MessageBox.h"
#include "readout/core/CHLminiDDoc.h"
#include "records/ExportFile.h"
#include "readout/core/RecordState.h"
#include "readout/ui/CComDlg.h"
#include "readout/ui/CDatenLesenDlg.h"
#include "readout/ui/CDatenLoeschenDlg.h"
#include "readout/ui/MeasuredListing.h"

#include <QByteArrayView>
#include <QFileInfo>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <ctime>

namespace hlminid {

CHLminiDView::CHLminiDView(CHLminiDDoc* document, hl::TransferWorker& worker, PortChoiceStore storePortChoice,
                           QWidget* parent)
    : docview::ScrollView(document, parent), worker_(worker), storePortChoice_(std::move(storePortChoice))
{
    // Until the first drawing has measured the listing.
    setScrollSize(QSize(500, 2000));
    // The four readout commands are bound on the view, so they run against this view's document.
    addCommand(ID_DATEN_LESEN, [this] { OnDatenLesen(); });
    addCommand(ID_DATEN_LOESCHEN, [this] { OnDatenLoeschen(); });
    addCommand(ID_COM_EINSTELLEN, [this] { OnComEinstellen(); });
    addCommand(ID_ASCII_EXPORT, [this] { OnAsciiExport(); });
}

CHLminiDView::~CHLminiDView() = default;

CHLminiDDoc* CHLminiDView::doc() const { return static_cast<CHLminiDDoc*>(document()); }

QString CHLminiDView::DateQuestionText()
{
    return QStringLiteral("Datum im Horalux ist gestört.\nSoll Datum automatisch korrigiert werden ?");
}

const MeasuredListing& CHLminiDView::listingFor(const QPainter& painter)
{
    const records::DataImage& image = doc()->image();
    const QPaintDevice* device = painter.device();
    // The date is part of the key because the listing is built with the current time, so a new day
    // forces a new layout even for the same image.
    const ListingKey key{qHash(QByteArrayView(image.data(), records::DataImage::kSize)), painter.font().key(),
                         device->logicalDpiX(), device->logicalDpiY(), QDate::currentDate()};
    // The first call always builds, since listing_ starts null. After that, any change in hash,
    // font, dpi or day rebuilds.
    if (!listing_ || !(key == listingKey_)) {
        listing_ = std::make_unique<MeasuredListing>(image, FontMeasure(painter), std::time(nullptr));
        listingKey_ = key;
    }
    return *listing_;
}

void CHLminiDView::draw(QPainter& painter)
{
    if (!doc())
        return;
    const MeasuredListing& listing = listingFor(painter);
    // Only a listing that reports a size changes the scroll area; otherwise the last size stays.
    if (const std::optional<QSize> size = listing.scrollSize())
        setScrollSize(*size);

    // Without a clip every line is drawn. With one, linesMeeting narrows the range to the lines
    // between the clip's top and its top plus height.
    std::size_t first = 0, end = listing.lines().size();
    if (painter.hasClipping()) {
        const QRect area = painter.clipBoundingRect().toAlignedRect();
        std::tie(first, end) = listing.linesMeeting(area.top(), area.top() + area.height());
    }
    // The ascent is added to each cell's y because drawText takes the baseline.
    const int ascent = painter.fontMetrics().ascent();
    const std::vector<base::TextCell>& cells = listing.cells();
    for (std::size_t l = first; l < end; ++l) {
        const MeasuredListing::Line& line = listing.lines()[l];
        for (std::size_t c = line.firstCell; c < line.endCell; ++c)
            painter.drawText(QPoint(cells[c].x, cells[c].y + ascent), cells[c].text);
    }
}

std::vector<docview::View::PageBand> CHLminiDView::paginate(QPainter& painter, int pageHeight)
{
    // With no document, the base class paginates.
    if (!doc())
        return ScrollView::paginate(painter, pageHeight);
    return listingFor(painter).pages(pageHeight);
}

QString CHLminiDView::pageFooter() const { return doc() ? doc()->printName() : QString(); }

void CHLminiDView::OnDatenLesen()
{
    CDatenLesenDlg dlg(worker_, this);
    // takeReadImage gets null after a cancelled or failed read. It also gets a callback that shows
    // DateQuestionText and returns true only on Ja.
    const bool read = dlg.exec() == QDialog::Accepted;
    doc()->takeReadImage(read ? &dlg.image() : nullptr, [this] {
        return docview::ShowMessage(this, DateQuestionText(), docview::MessageIcon::Question,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
}

QString CHLminiDView::DeletedText() { return QStringLiteral("Die Daten im Horalux Dere sind gelöscht."); }

bool CHLminiDView::savedReadoutHolds(const std::uint8_t* memory) const
{
    // Outside a main frame only this view's own document is checked.
    QList<docview::Document*> open{document()};
    if (const auto* frame = qobject_cast<const docview::MainFrame*>(window()))
        open = frame->documents();
    for (docview::Document* d : open) {
        const auto* readout = dynamic_cast<const CHLminiDDoc*>(d);
        // Only an unmodified document with a file path counts as saved, so an untitled or edited
        // readout never excuses the question.
        if (readout && !readout->isModified() && !readout->filePath().isEmpty() &&
            ReadoutHoldsTerminalData(readout->image(), memory))
            return true;
    }
    return false;
}

void CHLminiDView::OnDatenLoeschen()
{
    CDatenLoeschenDlg dlg(worker_, [this](const std::uint8_t* memory) { return savedReadoutHolds(memory); }, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The note appears only after an accepted dialog, that is, after a deletion the dialog carried
    // through.
    if (auto* frame = qobject_cast<docview::MainFrame*>(window()))
        frame->showStatusNote(DeletedText(), DeletedText());
}

void CHLminiDView::OnComEinstellen()
{
    // The worker's port is 0-based and the dialog's number 1-based, hence +1 here and -1 on the
    // way back: port 0 is shown as COM1.
    CComDlg dlg(worker_.comPort() + 1, worker_.ports(), this);
    if (dlg.exec() == QDialog::Accepted && storePortChoice_)
        storePortChoice_(dlg.comNumber() - 1, dlg.ports());
}

void CHLminiDView::OnAsciiExport()
{
    docview::FileDialogRequest request;
    request.mode = docview::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("ASCII-Export Speichern unter ");
    request.filters = QStringList{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*)")};
    request.defaultSuffix = QStringLiteral("TXT");
    // A pattern, as a filter: the dialog never takes it for a name.
    request.suggestion = QStringLiteral("*.TXT");
    // The export appends to an existing file, after its own question.
    request.confirmOverwrite = false;
    // With a saved document, the dialog opens in its folder; otherwise it uses its own default.
    if (!doc()->filePath().isEmpty())
        request.directory = QFileInfo(doc()->filePath()).absolutePath();
    const QString path = docview::AskFileName(this, request);
    if (path.isEmpty())
        return;

    const records::ExportFile::AppendQuestion ask = [this] {
        return docview::ShowMessage(this, records::ExportFile::AppendQuestionText(), docview::MessageIcon::Question,
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    QString error;
    // Written and Declined need no message. An open failure shows the error with a Stop icon, a
    // write failure with an Exclamation icon, both using the text Append put into error.
    switch (records::ExportFile::Append(path, doc()->image(), ask, std::time(nullptr), &error)) {
    case records::ExportFile::Result::OpenFailed:
        docview::ShowMessage(this, error, docview::MessageIcon::Stop);
        break;
    case records::ExportFile::Result::WriteFailed:
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
        break;
    case records::ExportFile::Result::Written:
    case records::ExportFile::Result::Declined:
        break;
    }
}

} // namespace hlminid
