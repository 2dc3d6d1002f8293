/*
 * Keeps the readout program's single data image and moves it between a file, a finished read and
 * the printout's foot. Loading and saving pass the image bytes to terminal::ImageFile and clear
 * the modified flag only when that call succeeds.
 */
#include "readout/core/CHLminiDDoc.h"

#include "terminal/ImageFile.h"

namespace hlminid {

CHLminiDDoc::CHLminiDDoc(QObject* parent) : docview::Document(parent) {}
CHLminiDDoc::~CHLminiDDoc() = default;

bool CHLminiDDoc::onNewDocument()
{
    image_ = records::DataImage();
    setModifiedFlag(false);
    return true;
}

bool CHLminiDDoc::loadFile(const QString& path, QString* error)
{
    if (!terminal::ImageFile::Load(path, image_.data(), records::DataImage::kSize, error))
        return false;
    setModifiedFlag(false);
    return true;
}

bool CHLminiDDoc::saveFile(const QString& path, QString* error)
{
    if (!terminal::ImageFile::Save(path, image_.data(), records::DataImage::kSize, error))
        return false;
    setModifiedFlag(false);
    return true;
}

void CHLminiDDoc::takeReadImage(const records::DataImage* read, const DateQuestion& ask, std::time_t readTime)
{
    if (read) {
        image_ = *read;
        image_.setDateCorrection(false);
        image_.setReadTime(readTime);
        updateAllViews();
        setModifiedFlag(true);
        // The question comes only after the first redraw, so the uncorrected days are on screen
        // while the user decides; an empty ask counts as No.
        if (!image_.IsTerminalDatePlausible() && !image_.eventRecording() && ask && ask()) {
            image_.setDateCorrection(true);
            updateAllViews();
            setModifiedFlag(true);
        }
    }
    // This sits outside the null check, so a cancelled read still decodes the events of the image
    // already held.
    if (image_.eventRecording())
        image_.DecodeEvents();
}

QString CHLminiDDoc::printName() const
{
    return title() + QStringLiteral("   Ident-Nummer ") + QString::number(image_.GetIdentNumber());
}

} // namespace hlminid
