#pragma once
// The ".hlm" file: the 562 bytes of a setup image, byte for byte, with no header.
#include <QString>

namespace hlmini {

class SetupImage;

class SetupFile {
public:
    // Reads the first 562 bytes of `path` into *image and forces the marker bytes. A file
    // that cannot be read or is shorter than the image is refused: returns false, sets
    // *error to the text for the user and leaves *image as it was. Longer files are
    // accepted; what follows the image is ignored.
    static bool LoadSetupFile(const QString& path, SetupImage* image, QString* error);

    // Forces the marker bytes in `image` itself, then writes exactly its 562 bytes to
    // `path`. The file is replaced only once all of it has been written, so a failure
    // leaves any previous file intact; then returns false and sets *error.
    static bool SaveSetupFile(const QString& path, SetupImage& image, QString* error);
};

} // namespace hlmini
