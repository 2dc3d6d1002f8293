#include "setup/core/SetupFile.h"

#include "setup/core/SetupImage.h"
#include "terminal/ImageFile.h"

namespace hlmini {

bool SetupFile::LoadSetupFile(const QString& path, SetupImage* image, QString* error)
{
    // Into a separate image, so that a refused file changes nothing.
    SetupImage loaded;
    if (!terminal::ImageFile::Load(path, loaded.data(), SetupImage::kSize, error))
        return false;
    loaded.fixMarker();
    *image = loaded;
    return true;
}

bool SetupFile::SaveSetupFile(const QString& path, SetupImage& image, QString* error)
{
    image.fixMarker();
    return terminal::ImageFile::Save(path, image.data(), SetupImage::kSize, error);
}

} // namespace hlmini
