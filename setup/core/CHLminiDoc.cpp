/*
 * Keeps one setup image as the document and moves it between file, dialogs and views. A new
 * document gets the default image, and loading and saving hand the image to SetupFile. Each of
 * these clears the modified flag only when it succeeds, so a failed load or save leaves both flag
 * and image as they were. Key names are stored as Windows-1252 bytes and converted to and from
 * text on each access.
 */
#include "setup/core/CHLminiDoc.h"

#include "setup/core/SetupFile.h"
#include "terminal/Cp1252.h"

#include <string>

namespace hlmini {

CHLminiDoc::CHLminiDoc(QObject* parent) : docview::Document(parent) {}
CHLminiDoc::~CHLminiDoc() = default;

bool CHLminiDoc::onNewDocument()
{
    image_ = SetupImage::NewImage();
    setModifiedFlag(false);
    return true;
}

bool CHLminiDoc::loadFile(const QString& path, QString* error)
{
    if (!SetupFile::LoadSetupFile(path, &image_, error))
        return false;
    setModifiedFlag(false);
    return true;
}

bool CHLminiDoc::saveFile(const QString& path, QString* error)
{
    if (!SetupFile::SaveSetupFile(path, image_, error))
        return false;
    setModifiedFlag(false);
    return true;
}

QString CHLminiDoc::GetFTastName(int index) const
{
    return terminal::FromCp1252(image_.keyNameBytes(index));
}

bool CHLminiDoc::SetFTastName(int index, const QString& name)
{
    // The index is checked before any conversion, so a bad index returns false without touching
    // the image.
    if (index < 0 || index >= SetupImage::kKeyCount)
        return false;
    std::string bytes;
    if (!terminal::ToCp1252(name, &bytes))
        return false;
    image_.setKeyNameBytes(index, bytes);
    return true;
}

void CHLminiDoc::takeReadImage(const SetupImage& dialogCopy)
{
    image_ = dialogCopy;
    updateAllViews();
    setModifiedFlag(true);
    // The marker is written after the dialog's copy has replaced the image, so it is set whatever
    // that copy held there.
    image_[SetupImage::kReadMarker] = 1;
}

} // namespace hlmini
